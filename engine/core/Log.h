#pragma once
// The log: lines of plain text that may carry the rich-text colour tags the game writes
// (<color=lime>…</color>). On a terminal the tags become ANSI colours, elsewhere they are
// stripped. Errors go to their own channel. Every line is also appended to the log file in the
// data folder once one is opened; that file is 0600 and capped at a megabyte, the older lines
// moved to "<file>.1" (one older file is kept).

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

// "{0}", "{1}"… replaced by the arguments' text, the way the game's log lines are written.
std::string Format(const std::string& pattern, std::initializer_list<std::string> args);

// A number for a log line, as short as it reads: 0.001, 1e-20, 2.5.
std::string NumberText(double value);

// Opens (appending) the log file; lines before this go to the console only.
void OpenLogFile(const std::string& path);
void CloseLogFile();

// Lets tests read what was logged. The sink sees the line as written, tags included.
using LogSink = std::function<void(LogLevel, const std::string&)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);

// Removes rich-text tags (<color=…>, </color>, <b>, </b>, <size=…>, </size>).
std::string StripRichText(const std::string& text);

}  // namespace engine
