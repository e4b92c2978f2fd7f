/*
 * Checks how a text script becomes timed input commands and how those commands are handed out as a
 * clock advances. Parse takes the text and a name for its error messages, and returns time-sorted
 * commands beside a list of errors; Load does the same starting from a path. A line that fails
 * adds an error and no command, while the lines around it still count. The queue is built from the
 * command list, and TakeDue(now) removes and returns what has come due, so a caller passes it a
 * clock that moves forward.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using engine::InputCommand;
using engine::InputQueue;
using engine::InputScript;
using Kind = InputCommand::Kind;

TEST(InputScript, ReadsEveryCommandAndSkipsBlankAndCommentLines) {
    // The lines vary their spacing on purpose: leading and trailing tabs, a run of spaces, a
    // Windows line ending and a plus sign before a number must all be accepted.
    const std::string text =
        "# walk to the chest\n"
        "\n"
        "0.5 stick 0.25 -1\n"
        "   # indented comment\n"
        "\t1\trelease\t\n"
        "1.25 tap 640 360\r\n"
        "2 key Space down\n"
        "+2.5 key Space up\n"
        "3 key left   shift down\n"
        "3.5 key w up\n"
        "4 press 100 700\n"
        "4.1 move 250.5 690\n"
        "4.2 lift\n";
    InputScript script = InputScript::Parse(text, "walk.txt");
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty error list of a good parse.
    ASSERT_TRUE(script.ok()) << script.errors.front();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(script.commands.size(), 10u);

    const InputCommand& stick = script.commands[0];
    EXPECT_EQ(stick.kind, Kind::Stick);
    EXPECT_DOUBLE_EQ(stick.time, 0.5);
    EXPECT_FLOAT_EQ(stick.x, 0.25f);
    EXPECT_FLOAT_EQ(stick.y, -1.0f);
    EXPECT_EQ(stick.line, 3);

    EXPECT_EQ(script.commands[1].kind, Kind::Release);
    EXPECT_EQ(script.commands[1].line, 5);

    const InputCommand& tap = script.commands[2];
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_FLOAT_EQ(tap.x, 640.0f);
    EXPECT_FLOAT_EQ(tap.y, 360.0f);

    EXPECT_EQ(script.commands[3].kind, Kind::Key);
    EXPECT_EQ(script.commands[3].key, "Space");
    EXPECT_TRUE(script.commands[3].down);
    EXPECT_FALSE(script.commands[4].down);
    EXPECT_DOUBLE_EQ(script.commands[4].time, 2.5);
    // A name of two words, and names in any case, come out as the window spells them.
    EXPECT_EQ(script.commands[5].key, "Left Shift");
    EXPECT_EQ(script.commands[6].key, "W");

    // A finger held for a swipe: down, dragged, lifted.
    EXPECT_EQ(script.commands[7].kind, Kind::Press);
    EXPECT_FLOAT_EQ(script.commands[7].x, 100.0f);
    EXPECT_FLOAT_EQ(script.commands[7].y, 700.0f);
    EXPECT_EQ(script.commands[8].kind, Kind::Move);
    EXPECT_FLOAT_EQ(script.commands[8].x, 250.5f);
    EXPECT_FLOAT_EQ(script.commands[8].y, 690.0f);
    EXPECT_EQ(script.commands[9].kind, Kind::Lift);
    EXPECT_EQ(script.commands[9].line, 13);
}

// Equal times need a stable order: a key's down and up written at the same time would otherwise be
// able to swap.
TEST(InputScript, SortsByTimeKeepingFileOrderForEqualTimes) {
    InputScript script = InputScript::Parse(
        "3 release\n"
        "1 key a down\n"
        "2 tap 1 1\n"
        "1 key b down\n"
        "0 stick 1 0\n"
        "1 key c down\n",
        "order.txt");
    ASSERT_TRUE(script.ok());
    std::vector<int> lines;
    for (const InputCommand& c : script.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{5, 2, 4, 6, 3, 1}));
}

TEST(InputScript, EachMalformedLineIsAnErrorWithFileAndLineNumber) {
    // Every bad line sits between good ones, so the line numbers are checked too.
    const std::pair<std::string, std::string> bad[] = {
        {"abc stick 0 0", "time 'abc'"},
        {"1s release", "time '1s'"},
        {"-1 release", "time '-1'"},
        {"nan release", "time 'nan'"},
        {"inf release", "time 'inf'"},
        {"1.0", "must follow the time"},
        {"1 jump", "unknown command 'jump'"},
        {"1 Stick 0 0", "unknown command 'Stick'"},
        {"1 stick 0.5", "stick needs two numbers"},
        {"1 stick 0.5 up", "stick needs two numbers"},
        {"1 stick 0 0 0", "stick needs two numbers"},
        {"1 stick 1.5 0", "-1..1"},
        {"1 stick 0 -2", "-1..1"},
        {"1 release now", "release takes nothing"},
        {"1 tap 10", "tap needs two numbers"},
        {"1 tap ten 10", "tap needs two numbers"},
        {"1 key space", "key needs a key name"},
        {"1 key space sideways", "key needs a key name"},
        {"1 key space down again", "key needs a key name"},
        {"1 key", "key needs a key name"},
        {"1 key Spcae down", "unknown key 'Spcae'"},
        {"1 key Left Shft up", "unknown key 'Left Shft'"},
        {"1 key F13 down", "unknown key 'F13'"},
        {"1 tap -1 10", "tap x and y"},
        {"1 tap 10 -0.5", "tap x and y"},
        {"1 press 10", "press needs two numbers"},
        {"1 press -3 10", "press x and y"},
        {"1 move 10 ten", "move needs two numbers"},
        {"1 move 10 -1", "move x and y"},
        {"1 lift 10 10", "lift takes nothing"},
        {"1 drag 10 10", "unknown command 'drag'"},
    };
    std::string text = "0 release\n";
    for (const auto& [line, reason] : bad) text += line + "\n0 release\n";
    InputScript script = InputScript::Parse(text, "bad.txt");

    ASSERT_EQ(script.errors.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        const std::string prefix = "bad.txt:" + std::to_string(2 + 2 * i) + ": ";
        // rfind with position 0 can match only at the start, so this tests that the error begins
        // with the file name and line number.
        EXPECT_EQ(script.errors[i].rfind(prefix, 0), 0u) << script.errors[i] << " (line '" << bad[i].first << "')";
        EXPECT_NE(script.errors[i].find(bad[i].second), std::string::npos) << script.errors[i];
    }
    EXPECT_EQ(script.commands.size(), std::size(bad) + 1);  // the good lines are all there
}

TEST(InputScript, ErrorsQuoteTheFileBytesEscapedAndCutShort) {
    const std::string longWord(5000, 'z');
    // The key case splits its literal after \x01 because a hex escape takes in every hex digit
    // that follows, and the a, c and e of "ace" are hex digits.
    const struct {
        std::string line;
        std::string quoted;  // as the error shows it
    } cases[] = {
        {"1 \x1b[2Jjump", "'\\x1b[2Jjump'"},  // a terminal escape
        {"\xff\xfe release", "'\\xff\\xfe'"},  // not UTF-8
        {"1 \xe2\x82 release", "'\\xe2\\x82'"},  // a UTF-8 sequence cut short
        {"1 key Sp\x01" "ace down", "'Sp\\x01" "ace'"},
        {"1 spr\xc3\xafng", "'spr\xc3\xafng'"},  // valid UTF-8 stays
        {"1 it's", "'it\\'s'"},
        {"1 " + longWord, "'" + std::string(80, 'z') + "'... (5000 bytes)"},
    };
    for (const auto& c : cases) {
        InputScript script = InputScript::Parse(c.line + "\n", "odd.txt");
        ASSERT_EQ(script.errors.size(), 1u) << c.quoted;
        const std::string& error = script.errors[0];
        EXPECT_NE(error.find(c.quoted), std::string::npos) << error;
        // The 5000-byte word must not swell the message: 80 bytes of it are shown, followed by its
        // full size.
        EXPECT_LT(error.size(), 200u);
        // The bytes are read as unsigned so that valid UTF-8 passes: 0xc3 in a signed char would
        // be -61 and fail the lower bound.
        for (unsigned char byte : error) EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << error;
    }
}

TEST(InputScript, AFileThatCannotBeReadIsOneErrorNamingIt) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    // Two ways to fail: a path where nothing exists, and a path that exists but is a folder.
    for (const std::string& path : {(temp / "missing.txt").string(), temp.path().string()}) {
        InputScript script = InputScript::Load(path);
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_NE(script.errors[0].find(path), std::string::npos);
        EXPECT_TRUE(script.commands.empty());
    }
}

TEST(InputQueue, HandsOutEachCommandOnceWhenItsTimeComes) {
    InputScript script = InputScript::Parse("0.5 key a down\n0.5 key b down\n0.75 release\n2 tap 0 0\n", "q.txt");
    ASSERT_TRUE(script.ok());
    InputQueue queue(script.commands);

    EXPECT_TRUE(queue.TakeDue(0.49).empty());
    // A command is due at exactly its own time, not only after it.
    std::vector<InputCommand> due = queue.TakeDue(0.5);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].key, "A");
    EXPECT_EQ(due[1].key, "B");
    EXPECT_TRUE(queue.TakeDue(0.5).empty());  // not twice
    due = queue.TakeDue(5.0);                 // a long frame takes everything it passed, in order
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, Kind::Release);
    EXPECT_EQ(due[1].kind, Kind::Tap);
    EXPECT_EQ(queue.remaining(), 0u);
}

TEST(InputQueue, ACommandOnAFrameBoundaryIsNotMissedBySummedTime) {
    // Summed step by step these clocks fall just short of the command's time on its frame
    // (ten steps of 0.1 make 0.9999999999999999).
    const struct {
        double dt;
        const char* script;
        // The frame that nominally reaches the command: 1 / 0.1 = 10, 2 * 60 = 120 and 3 / 0.01 =
        // 300.
        int frame;
    } cases[] = {{0.1, "1 release\n", 10}, {1.0 / 60.0, "2 release\n", 120}, {0.01, "3 release\n", 300}};
    for (const auto& c : cases) {
        InputQueue queue(InputScript::Parse(c.script, "edge.txt").commands);
        double now = 0.0;
        int frame = 0;
        // The bound ends the loop if the command is never handed out; the frame is then 1000 and
        // the check below fails.
        while (frame < 1000) {
            now += c.dt;
            ++frame;
            if (!queue.TakeDue(now).empty()) break;
        }
        // Exact on both sides: a strict comparison of times would give one frame more, and a
        // tolerance as wide as a step would give one frame less.
        EXPECT_EQ(frame, c.frame) << "dt " << c.dt;
    }
}

TEST(InputQueue, SortsCommandsGivenOutOfOrder) {
    InputCommand late;
    late.time = 2.0;
    late.line = 1;
    InputCommand early;
    early.time = 1.0;
    early.line = 2;
    // Built by hand, without the sorting that Parse does, so the queue has to sort for itself. At
    // 1.5 only the second command is due, and the later one in front of it must not hold it back.
    InputQueue queue({late, early});
    std::vector<InputCommand> due = queue.TakeDue(1.5);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].line, 2);
}

}  // namespace
