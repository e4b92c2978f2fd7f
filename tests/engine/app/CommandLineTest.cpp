/*
 * Pins what the parser makes of an argument list, how a run length and a step become a frame
 * count, and what the usage text tells a player. Two tables feed ParseCommandLine: an accepted
 * list is compared with a default GameOptions that its row has edited, a refused one by a fragment
 * of its error line. StepCount and MakeHeadless are also called directly, which checks the
 * counting and the headless default apart from parsing. The tests share no state and can run in
 * any order.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::GameOptions;
using engine::ParseCommandLine;

// A row states just its differences, so a field it leaves out is still checked: it must keep its
// default.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(GameOptions&)> expect;  // changes from the defaults
};

// Compares member by member, so that a failure names the option that differs. A field added to
// GameOptions goes unchecked until it gets a line here.
void ExpectSameOptions(const GameOptions& want, const GameOptions& got, const std::string& label) {
    EXPECT_EQ(got.help, want.help) << label;
    EXPECT_EQ(got.headless, want.headless) << label;
    EXPECT_EQ(got.scene, want.scene) << label;
    EXPECT_EQ(got.seconds, want.seconds) << label;
    // Values such as 0.02 and 1e-9 have no exact binary form, so this allows a few units in the
    // last place. The lengths in the table are exact doubles and can use plain equality.
    EXPECT_DOUBLE_EQ(got.dt, want.dt) << label;
    EXPECT_EQ(got.reportPath, want.reportPath) << label;
    EXPECT_EQ(got.dataDir, want.dataDir) << label;
    EXPECT_EQ(got.seed, want.seed) << label;
    EXPECT_EQ(got.inputPath, want.inputPath) << label;
    EXPECT_EQ(got.windowWidth, want.windowWidth) << label;
    EXPECT_EQ(got.windowHeight, want.windowHeight) << label;
    EXPECT_EQ(got.screenshotPath, want.screenshotPath) << label;
    EXPECT_EQ(got.contentDir, want.contentDir) << label;
    EXPECT_EQ(got.offline, want.offline) << label;
    EXPECT_EQ(got.developer, want.developer) << label;
    // This compares the result of a call, so the frame count that follows from length and step has
    // to agree as well.
    EXPECT_EQ(got.frames(), want.frames()) << label;
}

// The brackets keep empty arguments visible in a failure: {"--scene", ""} prints as "[--scene] []
// ".
std::string Join(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "] ";
    return text;
}

TEST(CommandLine, GoodArgumentLists) {
    // Several rows pin lengths nobody typed: headless alone gets 10 s, a windowed screenshot 2 s,
    // and an explicit --seconds beats both. The largest seed is 2^64 - 1, the top of an unsigned
    // 64-bit integer. The row with 1e6 s at 1e-9 s asks for 1e15 frames and must still be
    // accepted.
    const GoodCase cases[] = {
        {{}, [](GameOptions&) {}},
        {{"--help"}, [](GameOptions& o) { o.help = true; }},
        {{"-h"}, [](GameOptions& o) { o.help = true; }},
        {{"--headless"}, [](GameOptions& o) { o.headless = true; o.seconds = 10.0; }},
        {{"--headless", "--seconds", "2.5"}, [](GameOptions& o) { o.headless = true; o.seconds = 2.5; }},
        {{"--seconds", "3"}, [](GameOptions& o) { o.seconds = 3.0; }},  // a window closes after 3 s
        {{"--dt", "0.02", "--headless"}, [](GameOptions& o) { o.dt = 0.02; o.headless = true; o.seconds = 10.0; }},
        {{"--scene", "Area1", "--report", "out/r.json", "--data-dir", "/tmp/d"},
         [](GameOptions& o) { o.scene = "Area1"; o.reportPath = "out/r.json"; o.dataDir = "/tmp/d"; }},
        {{"--seed", "0"}, [](GameOptions& o) { o.seed = 0; }},
        {{"--seed", "18446744073709551615"}, [](GameOptions& o) { o.seed = 18446744073709551615ull; }},
        {{"--input", "walk.txt", "--screenshot", "shot.png"},
         [](GameOptions& o) { o.inputPath = "walk.txt"; o.screenshotPath = "shot.png"; o.seconds = 2.0; }},
        {{"--window", "800x600"}, [](GameOptions& o) { o.windowWidth = 800; o.windowHeight = 600; }},
        {{"--scene", "A", "--scene", "B"}, [](GameOptions& o) { o.scene = "B"; }},  // the last one counts
        {{"--scene", "-odd-but-allowed"}, [](GameOptions& o) { o.scene = "-odd-but-allowed"; }},
        {{"--content", "/opt/game/content"}, [](GameOptions& o) { o.contentDir = "/opt/game/content"; }},
        {{"--offline", "--headless"}, [](GameOptions& o) { o.offline = true; o.headless = true; o.seconds = 10.0; }},
        {{"--developer"}, [](GameOptions& o) { o.developer = true; }},
        // A screenshot in a window given no length is taken after 2 s.
        {{"--screenshot", "a.png"}, [](GameOptions& o) { o.screenshotPath = "a.png"; o.seconds = 2.0; }},
        {{"--screenshot", "a.png", "--seconds", "5"}, [](GameOptions& o) { o.screenshotPath = "a.png"; o.seconds = 5.0; }},
        // Long runs and fine steps are fine while their frames can be counted.
        {{"--seconds", "1e6", "--dt", "1e-9"}, [](GameOptions& o) { o.seconds = 1e6; o.dt = 1e-9; }},
        {{"--dt", "1e-300"}, [](GameOptions& o) { o.dt = 1e-300; }},  // a free-running window measures its frames
    };
    for (const GoodCase& c : cases) {
        // The list holds the arguments alone, without the program's name, which is why the first
        // row can be empty.
        engine::CommandLineParse parsed = ParseCommandLine(c.args);
        EXPECT_TRUE(parsed.ok()) << Join(c.args) << ": " << parsed.error;
        // A new object for each row, so one row's edits cannot leak into the next.
        GameOptions want;
        c.expect(want);
        ExpectSameOptions(want, parsed.options, Join(c.args));
    }
}

TEST(CommandLine, BadArgumentListsGiveOneLineNamingTheProblem) {
    // The fragments show how a value is told from an option: after --seconds, "--headless" counts
    // as a missing value, while "-1" is taken and then fails as a number. Seed "-3" needs its own
    // check, since strtoull would wrap it to 2^64 - 3. In the last row, valid options ahead of the
    // bad one do not hide it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"scene1"}, "unexpected argument 'scene1'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "--headless"}, "--seconds needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--report"}, "--report needs a value"},
        {{"--seconds", "abc"}, "--seconds needs a positive number, got 'abc'"},
        {{"--seconds", "0"}, "got '0'"},
        {{"--seconds", "-1"}, "got '-1'"},
        {{"--seconds", "1s"}, "got '1s'"},
        {{"--seconds", "inf"}, "got 'inf'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--dt", "0"}, "--dt needs a positive number, got '0'"},
        {{"--dt", "-0.01"}, "got '-0.01'"},
        {{"--dt", "nan"}, "got 'nan'"},
        {{"--dt", "inf"}, "got 'inf'"},
        {{"--dt", "-inf"}, "got '-inf'"},
        {{"--dt", "1e-400"}, "got '1e-400'"},  // rounds to zero
        {{"--seconds", "1e400"}, "got '1e400'"},
        // Frame counts that a run cannot count: refused, not wrapped round.
        {{"--headless", "--seconds", "1e30"}, "too many frames"},
        {{"--headless", "--dt", "1e-300"}, "too many frames"},  // the headless default of 10 s
        {{"--seconds", "1", "--dt", "1e-300"}, "too many frames"},
        {{"--screenshot", "a.png", "--dt", "1e-300"}, "too many frames"},
        {{"--seconds", "1e16"}, "too many frames"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs a window"},
        {{"--headless", "--screenshot", "a.png", "--seconds", "1"}, "--screenshot needs a window"},
        {{"--content"}, "--content needs a value"},
        // What the line quotes is escaped, so it cannot act on the terminal.
        {{"--bad\x1b[2J"}, "unknown option '--bad\\x1b[2J'"},
        {{"--seconds", "1\n2"}, "got '1\\n2'"},
        {{"--seed", "-3"}, "--seed needs a whole number >= 0, got '-3'"},
        {{"--seed", "1.5"}, "got '1.5'"},
        {{"--seed", "99999999999999999999"}, "got '99999999999999999999'"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "800x"}, "got '800x'"},
        {{"--window", "x600"}, "got 'x600'"},
        {{"--window", "0x600"}, "got '0x600'"},
        {{"--window", "-800x600"}, "got '-800x600'"},
        {{"--window", "800x600x2"}, "got '800x600x2'"},
        {{"--window", "800X600"}, "got '800X600'"},
        {{"--window", "99999x600"}, "got '99999x600'"},
        {{"--headless", "--seconds", "1", "--oops"}, "'--oops'"},
    };
    for (const auto& [args, fragment] : cases) {
        engine::CommandLineParse parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.ok()) << Join(args);
        // A substring is enough, so rows after the first of a kind give just the quoted value.
        EXPECT_NE(parsed.error.find(fragment), std::string::npos) << Join(args) << " gave: " << parsed.error;
        // The row with "1\n2" would break this if the value were quoted raw. A trailing newline
        // fails too, so whoever prints the error has to end the line.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, AStepCountIsTheCeilingOfSecondsOverDtWhileItFits) {
    // A fraction rounds up: 0.55 / 0.1 is 5.5 and gives 6 frames. The limit is inclusive, as
    // kMaxFrames seconds at a step of 1 still yields a count. The range has to be checked on the
    // double, because converting an infinite or too large quotient to an integer is undefined in
    // C++.
    const struct {
        double seconds, dt;
        // Empty when the count does not fit, which differs from any number, zero included.
        std::optional<long long> frames;
    } cases[] = {
        {1.0, 1.0 / 60.0, 60},  // not 61: a hair of slack for the rounding of 1/60
        {0.5, 0.1, 5},
        {0.55, 0.1, 6},
        {1e-9, 1.0 / 60.0, 1},  // at least one frame
        {10.0, 20.0, 1},
        {1e6, 0.5, 2'000'000},
        {static_cast<double>(engine::kMaxFrames), 1.0, engine::kMaxFrames},
        {static_cast<double>(engine::kMaxFrames) * 2.0, 1.0, std::nullopt},
        {1e30, 1.0 / 60.0, std::nullopt},
        {10.0, 1e-300, std::nullopt},
        {10.0, 4.9e-324, std::nullopt},  // the smallest double: seconds / dt is infinite
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::StepCount(c.seconds, c.dt), c.frames) << c.seconds << " s at " << c.dt;
}

TEST(CommandLine, UsageNamesEveryOptionAndTheDefaultsANewPlayerMeets) {
    const std::string usage = engine::CommandLineUsage();
    // This list is kept by hand, so a new option has to be added here for its usage text to be
    // checked.
    for (const char* option : {"--headless", "--scene", "--seconds", "--dt", "--report", "--data-dir", "--seed",
                               "--input", "--window", "--screenshot", "--content", "--offline", "--developer",
                               "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // The 10 here and the 2 below repeat lengths expected in the table of good lists; changing
    // either default means changing the usage text and both tests.
    EXPECT_NE(usage.find("headless default: 10"), std::string::npos);
    EXPECT_NE(usage.find("top-left"), std::string::npos) << "where tap coordinates count from";
    EXPECT_NE(usage.find("after 2 s"), std::string::npos) << "when a screenshot without --seconds is taken";
}

// MakeHeadless may run after parsing, when the parser has already settled the length for a window.
// It must fill in a length just where none was given.
TEST(CommandLine, FallingBackToHeadlessKeepsAGivenLength) {
    GameOptions windowed = ParseCommandLine({"--seconds", "2"}).options;
    windowed.MakeHeadless();
    EXPECT_EQ(windowed.seconds, 2.0);
    // The same options an empty argument list gives: a window with no set end.
    GameOptions unbounded;
    unbounded.MakeHeadless();
    EXPECT_EQ(unbounded.seconds, GameOptions::kHeadlessDefaultSeconds);
}

}  // namespace
