/*
 * Turns the program's arguments into GameOptions, or into one error message for the first problem
 * found. The argc/argv overload only builds a list for the main parser, which walks it once,
 * reading values through the small strict readers at the top. Rules that involve more than one
 * option wait until that walk is over, so the order of options on the line does not matter to
 * them. StepCount then turns seconds and dt into a frame count, and a run too long to count is
 * refused here.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/QuotedText.h"

namespace engine {
namespace {

// Largest width or height accepted, itself included; the error text for --window prints it too.
constexpr int kMaxWindowSide = 16384;

// The whole text has to be the number: for "1.5s" the parse stops at the "s", ptr is not end, and
// the result is false. from_chars also accepts "inf" and "nan", hence the isfinite test. `out` may
// already be written when this returns false, so use it only on true.
bool ReadPositiveNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0;
}

// Digits only, so a sign, a space or an empty text is refused. After that test the parse can fail
// only by overflow: 18446744073709551615 is read, one more is not.
bool ReadUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first "x" and writes width and height only when both are good. "540x960x2" leaves
// "960x2" as the height, which ReadUnsigned refuses, and "540x" leaves an empty one.
bool ReadWindowSize(const std::string& text, int& width, int& height) {
    size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    if (!ReadUnsigned(std::string_view(text).substr(0, cross), w) ||
        !ReadUnsigned(std::string_view(text).substr(cross + 1), h)) {
        return false;
    }
    // Checked while still 64 bits wide, so a huge number cannot wrap into a valid int in the casts
    // below.
    if (w == 0 || h == 0 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string Quoted(const std::string& text) { return QuoteText(text); }

// Gives the shortest text that reads back as the same double, so 0.1 shows as 0.1; 32 characters
// are enough for that form.
std::string NumberText(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "?";
}

}  // namespace

// Rounds up, so a last partial step gets its own frame, and returns at least 1. The 1e-9 absorbs
// division error: a quotient of 600.0000000001 still gives 600 frames, while 600.5 gives 601. The
// limit is tested before the cast because converting a double too large for long long is
// undefined.
std::optional<long long> StepCount(double seconds, double dt) {
    const double frames = std::ceil(seconds / dt - 1e-9);
    if (!(frames <= static_cast<double>(kMaxFrames))) return std::nullopt;  // NaN fails too
    return frames < 1.0 ? 1 : static_cast<long long>(frames);
}

// Keeps a length that was already given and otherwise sets one, since a run without a window
// cannot be ended by closing it.
void GameOptions::MakeHeadless() {
    headless = true;
    if (!seconds) seconds = kHeadlessDefaultSeconds;
}

// Empty has two meanings: no length was set, or the length is too many frames. A caller that must
// tell them apart looks at `seconds` as well, as ParseCommandLine does.
std::optional<long long> GameOptions::frames() const {
    if (!seconds) return std::nullopt;
    return StepCount(*seconds, dt);
}

CommandLineParse ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse result;
    GameOptions& o = result.options;
    // Returns a copy of the result, with the options read so far still in it, so a caller has to
    // look at the error before using them.
    auto fail = [&](const std::string& message) {
        result.error = "game: " + message + " (see --help)";
        return result;
    };

    // A repeated option overwrites the earlier one. --help does not stop the loop, so a mistake
    // after it is still reported.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            o.help = true;
            continue;
        }
        if (option == "--headless") {
            o.headless = true;
            continue;
        }
        if (option == "--offline") {
            o.offline = true;
            continue;
        }
        if (option == "--developer") {
            o.developer = true;
            continue;
        }

        // Has to match the chain of branches below: an option with a branch but no entry here is
        // refused as unknown, and one with an entry but no branch would have its value silently
        // dropped.
        static const char* const kWithValue[] = {"--scene", "--seconds", "--dt",     "--report",     "--data-dir",
                                                 "--seed",  "--input",   "--window", "--screenshot", "--content"};
        bool takesValue = false;
        for (const char* name : kWithValue) takesValue = takesValue || option == name;
        if (!takesValue) {
            if (option.rfind("-", 0) == 0) return fail("unknown option " + Quoted(option));
            return fail("unexpected argument " + Quoted(option));
        }
        // A value never starts with "--": "--scene --headless" is a forgotten scene name.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return fail(option + " needs a value");
        // Moves i onto the value so that the loop does not read it again as an option. A single
        // dash gets this far: "--seconds -5" is refused below as not positive, not as a missing
        // value.
        const std::string& value = args[++i];
        if (value.empty()) return fail(option + " needs a value");

        if (option == "--scene") {
            o.scene = value;
        } else if (option == "--seconds" || option == "--dt") {
            double number = 0.0;
            if (!ReadPositiveNumber(value, number)) return fail(option + " needs a positive number, got " + Quoted(value));
            if (option == "--seconds") o.seconds = number;
            else o.dt = number;
        } else if (option == "--report") {
            o.reportPath = value;
        } else if (option == "--data-dir") {
            o.dataDir = value;
        } else if (option == "--seed") {
            std::uint64_t seed = 0;
            if (!ReadUnsigned(value, seed)) return fail("--seed needs a whole number >= 0, got " + Quoted(value));
            o.seed = seed;
        } else if (option == "--input") {
            o.inputPath = value;
        } else if (option == "--window") {
            if (!ReadWindowSize(value, o.windowWidth, o.windowHeight)) {
                return fail("--window needs WIDTHxHEIGHT in pixels (1.." + std::to_string(kMaxWindowSide) +
                            "), got " + Quoted(value));
            }
        } else if (option == "--screenshot") {
            o.screenshotPath = value;
        } else if (option == "--content") {
            o.contentDir = value;
        }
    }
    // Comes before the headless step, which would otherwise fill in its own default length. A
    // length given with --seconds is kept.
    if (!o.screenshotPath.empty()) {
        if (o.headless) return fail("--screenshot needs a window; it cannot be used with --headless");
        if (!o.seconds) o.seconds = GameOptions::kScreenshotDefaultSeconds;
    }
    if (o.headless) o.MakeHeadless();
    // Runs after the defaults are filled in, so a tiny --dt is caught with --headless alone too.
    // Without any length there is nothing to count and dt passes as it is.
    if (o.seconds && !o.frames()) {
        return fail("a run of " + NumberText(*o.seconds) + " s at --dt " + NumberText(o.dt) +
                    " is too many frames to count (at most " + std::to_string(kMaxFrames) + ")");
    }
    return result;
}

// Starts at 1 because argv[0] is the program's name, not an option.
CommandLineParse ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// The defaults and limits here are typed in by hand, not built from the constants, so a change to
// one of those, or a new option in the parser, needs an edit here too.
std::string CommandLineUsage() {
    return "usage: game [options]\n"
           "  --headless          run without a window (for tests and scripted runs)\n"
           "  --scene NAME        start in scene NAME instead of the boot scene\n"
           "  --seconds S         stop after S seconds of stepped time (headless default: 10;\n"
           "                      in a window: run until it is closed, or take the --screenshot\n"
           "                      after 2 s); runs ceil(S/DT) frames\n"
           "  --dt DT             seconds of stepped time per frame (default 1/60); a window\n"
           "                      run without --seconds measures its frames on the real clock\n"
           "  --report FILE       write a JSON summary of the run to FILE at the end\n"
           "  --data-dir DIR      keep the preference store and the log in DIR\n"
           "                      (default: $XDG_DATA_HOME/island-idle or ~/.local/share/island-idle)\n"
           "  --seed N            seed the random source with N (a whole number, 0 to 2^64-1)\n"
           "  --input FILE        play the scripted input in FILE, in a window or headless alike,\n"
           "                      one command a line, <time> in seconds of stepped time:\n"
           "                        <time> stick <x> <y>       hold the joystick at x, y in -1..1\n"
           "                        <time> release             let the joystick go\n"
           "                        <time> tap <x> <y>         tap screen pixel x, y, counted from the\n"
           "                                                   top-left corner as in a screenshot\n"
           "                        <time> key <name> down|up  a key by the window's name for it\n"
           "                                                   (W, Space, Escape, Left Shift, F1, ...)\n"
           "                        <time> press <x> <y>       put a finger down at pixel x, y (from\n"
           "                                                   the top-left corner) and keep it down\n"
           "                        <time> move <x> <y>        drag the finger that is down to x, y\n"
           "                        <time> lift                lift that finger\n"
           "                      ('#' starts a comment line)\n"
           "  --window WxH        window size in pixels (default 540x960); a headless run's\n"
           "                      screen has this size too\n"
           "  --screenshot PATH   save the last frame drawn to PATH (a window run only)\n"
           "  --content DIR       read the game's content from DIR (default: the content folder\n"
           "                      beside the executable, else <prefix>/share/island-idle/content)\n"
           "  --offline           play as a device without an internet connection: the sign-in\n"
           "                      cannot reach its backend and the start-up waits on its retry panel\n"
           "  --developer         a developer's run: the HUD's DEV button and the developer panel\n"
           "                      (also \"developer\": true in the data folder's settings.json)\n"
           "  --help              show this text\n"
           "A bad command line exits with status 2, and so does a scene that cannot be loaded.\n";
}

}  // namespace engine
