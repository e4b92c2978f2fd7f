#pragma once
// Scripted input for runs (`game --input FILE`, in a window or headless) and tests: one command
// a line,
//
//     <time> stick <x> <y>        joystick direction, x and y in -1..1
//     <time> release              joystick back to rest
//     <time> tap <x> <y>          a finger press and release at screen pixel x, y >= 0, counted
//                                 from the TOP-LEFT corner as in a screenshot
//     <time> key <name> down|up   a key goes down or up; the name is one of KeyNames() in any
//                                 case, and may be two words ("Left Shift", "Keypad 4")
//     <time> press <x> <y>        a finger goes down at screen pixel x, y >= 0 (from the top-left
//                                 corner) and stays down
//     <time> move <x> <y>         the pressed finger moves there (a drag)
//     <time> lift                 the pressed finger lifts
//
// with the time in seconds of the stepped clock. Blank lines and lines whose first non-blank
// character is '#' are skipped. Lines need not be in time order: commands are sorted by time,
// equal times keeping file order. An error quotes the line's words escaped (QuoteText).

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct InputCommand {
    enum class Kind { Stick, Release, Tap, Key, Press, Move, Lift };

    double time = 0.0;  // seconds of the stepped clock, >= 0
    Kind kind = Kind::Release;
    float x = 0.0f;     // Stick: -1..1; Tap, Press, Move: pixels from the left edge, >= 0. 0 otherwise
    float y = 0.0f;     // Stick: -1..1 (up is +1); Tap, Press, Move: pixels from the top edge, >= 0. 0 otherwise
    std::string key;    // Key only: the key's name as KeyNames() spells it
    bool down = false;  // Key only: true for down, false for up
    int line = 0;       // line of the script it came from, 1-based
};

struct InputScript {
    std::vector<InputCommand> commands;  // sorted by time, ties in file order
    // One per malformed line, "<file>:<line>: <reason>", in file order. Commands of the good
    // lines are kept; whether a script with errors is used is the caller's choice.
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }

    // `fileName` is only used in the error texts.
    static InputScript Parse(const std::string& text, const std::string& fileName);
    // Reads and parses a file; a file that cannot be read gives one error.
    static InputScript Load(const std::string& path);
};

// Hands out the commands of a script frame by frame on the stepped clock.
class InputQueue {
public:
    InputQueue() = default;
    explicit InputQueue(std::vector<InputCommand> commands);

    // The commands not yet handed out whose time is <= `now`, in order. A command counts as due
    // up to a microsecond early, so one written for 1.0 s is not missed by a clock that summed
    // 60 steps of 1/60 s to 0.9999999999.
    std::vector<InputCommand> TakeDue(double now);

    std::size_t remaining() const { return commands_.size() - next_; }

private:
    std::vector<InputCommand> commands_;  // sorted by time
    std::size_t next_ = 0;                // first command not yet handed out
};

}  // namespace engine
