/*
 * Turns script text into timed commands and hands them out as the clock reaches them. Parse cuts
 * the text into lines and words, and ParseLine either fills a command or gives a reason, so one
 * bad line becomes an error and the rest still load. Load adds only the file reading. InputQueue
 * relies on time order: it keeps a single index that moves forward through the sorted commands, so
 * each is handed out once.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/QuotedText.h"
#include "engine/input/KeyNames.h"

namespace engine {
namespace {

// Commands due within this much after `now` count as due (see TakeDue).
constexpr double kDueSlack = 1e-6;

// Splits on spaces and tabs; runs of them give no empty words. The results are views into `line`,
// so the text behind it must outlive them.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole word that is a finite decimal number.
bool ReadNumber(std::string_view word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') {  // from_chars takes no leading '+'
        ++begin;
        // After skipping one '+', a second sign is refused here, since from_chars would accept the
        // rest of "+-5" as -5.
        if (begin != end && (*begin == '+' || *begin == '-')) return false;
    }
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Reaching the end rejects trailing text such as "1.5x", and isfinite rejects "inf" and "nan",
    // which from_chars reads as numbers.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads one non-comment line into `command`; returns the reason it is malformed, or "" when good.
std::string ParseLine(const std::vector<std::string_view>& words, InputCommand& command) {
    // Needs at least one word; Parse skips blank lines before calling. On failure `command` may be
    // partly filled, and Parse drops it.
    double time = 0.0;
    if (!ReadNumber(words[0], time) || time < 0.0) {
        return "the time " + QuoteText(words[0]) + " is not a number of seconds >= 0";
    }
    command.time = time;
    if (words.size() < 2) return "a command (stick, release, tap, key, press, move or lift) must follow the time";

    const std::string_view verb = words[1];
    const size_t argCount = words.size() - 2;
    if (verb == "stick" || verb == "tap" || verb == "press" || verb == "move") {
        double x = 0.0, y = 0.0;
        if (argCount != 2 || !ReadNumber(words[2], x) || !ReadNumber(words[3], y)) {
            return std::string(verb) + " needs two numbers, x and y";
        }
        if (verb == "stick") {
            // Each axis is checked alone, so "1 1" passes although its length is about 1.414.
            if (x < -1.0 || x > 1.0 || y < -1.0 || y > 1.0) return "stick x and y must lie in -1..1";
            command.kind = InputCommand::Kind::Stick;
        } else {
            if (x < 0.0 || y < 0.0)
                return std::string(verb) + " x and y are screen pixels >= 0 from the top-left corner";
            command.kind = verb == "tap" ? InputCommand::Kind::Tap
                         : verb == "press" ? InputCommand::Kind::Press
                                           : InputCommand::Kind::Move;
        }
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        return "";
    }
    if (verb == "release" || verb == "lift") {
        if (argCount != 0) return std::string(verb) + " takes nothing after it";
        command.kind = verb == "release" ? InputCommand::Kind::Release : InputCommand::Kind::Lift;
        return "";
    }
    if (verb == "key") {
        // The name is every word between "key" and the last one: "key Left Shift down".
        if (argCount < 2 || argCount > 3 || (words.back() != "down" && words.back() != "up"))
            return "key needs a key name and then down or up";
        std::string name(words[2]);
        // "2 key Left Shift down" has five words and so an argCount of 3; the two name words are
        // joined with one space, however many the script had between them.
        if (argCount == 3) name += " " + std::string(words[3]);
        std::optional<std::string> known = FindKeyName(name);
        if (!known) {
            return "unknown key " + QuoteText(name) +
                   " (keys go by the window's names: A, 1, Space, Return, Escape, Left, F1, Left Shift, ...)";
        }
        command.kind = InputCommand::Kind::Key;
        // Stores the spelling FindKeyName returned, not the script's own.
        command.key = *known;
        command.down = words.back() == "down";
        return "";
    }
    return "unknown command " + QuoteText(verb) + " (stick, release, tap, key, press, move or lift)";
}

void SortByTime(std::vector<InputCommand>& commands) {
    std::stable_sort(commands.begin(), commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::string_view rest(text);
    int lineNumber = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline is still parsed; `rest` then becomes empty and ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        // Drops the carriage return of a CRLF line end, which would otherwise stick to the last
        // word and make "down" unrecognised.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<std::string_view> words = SplitWords(line);
        // Skipped lines have already been counted, so the line numbers in errors match the file.
        if (words.empty() || words[0].front() == '#') continue;

        InputCommand command;
        command.line = lineNumber;
        std::string reason = ParseLine(words, command);
        if (reason.empty()) {
            script.commands.push_back(std::move(command));
        } else {
            script.errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + reason);
        }
    }
    SortByTime(script.commands);
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code error;
    std::ifstream in;
    // With the error code argument a missing path gives false instead of throwing. A directory is
    // refused too, and the unopened stream leads to the error below.
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        InputScript script;
        script.errors.push_back(path + ": cannot be read");
        return script;
    }
    return Parse(text.str(), path);
}

InputQueue::InputQueue(std::vector<InputCommand> commands) : commands_(std::move(commands)) {
    // Commands may come from a caller other than Parse, and TakeDue depends on this order.
    SortByTime(commands_);
}

std::vector<InputCommand> InputQueue::TakeDue(double now) {
    std::vector<InputCommand> due;
    // The first command that is not due ends the search, since all later ones have the same or a
    // later time. With times 0.5, 1.0 and 2.0, a call at 1.2 returns two commands and leaves next_
    // at 2.
    while (next_ < commands_.size() && commands_[next_].time <= now + kDueSlack) {
        due.push_back(commands_[next_]);
        ++next_;
    }
    return due;
}

}  // namespace engine
