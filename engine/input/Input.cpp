/*
 * Keeps one global input state that changes in two stages: callers queue raw presses, moves, key
 * changes and stick settings, and NewFrame plays them into the held keys, held fingers and this
 * frame's event list. The stick is worked out last and fed through the same press, move and
 * release helpers as a real finger. After NewFrame, MarkPressOverUi flags presses that landed on
 * UI, and then NotifyFingerListeners hands the events out; in another order listeners would see
 * stale flags. Queries read the applied state, not the queue.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace engine {
namespace {

// One waiting input. `kind` decides which fields count: finger and position for presses and moves,
// finger alone for releases, key and down for keys, and position as the deflection for Stick.
struct Queued {
    enum class Kind { Press, Move, Release, Key, Stick, StickRelease };
    explicit Queued(Kind k) : kind(k) {}
    Kind kind;
    int finger = 0;
    glm::vec2 position{0.0f};
    std::string key;
    bool down = false;
};

struct State {
    std::vector<Queued> queue;  // since the last NewFrame, in order

    std::set<std::string> keysHeld;  // lower-case names
    std::set<std::string> keysDown;  // went down this frame
    std::set<std::string> keysUp;    // went up this frame

    std::map<int, Finger> fingers;  // held, by id
    std::vector<FingerEvent> events;
    glm::vec2 lastPointer{0.0f};
    bool lastPointerOverUi = false;  // of the last primary press

    std::optional<glm::vec2> scriptStick;  // held by the script
    bool stickHeld = false;
    glm::vec2 stick{0.0f};
    std::optional<glm::vec2> stickAnchor;  // default: a thumb's place low in the middle
    float stickReach = 100.0f;

    glm::vec2 screen{540.0f, 960.0f};

    std::vector<std::pair<int, Input::FingerListener>> listeners;
    int nextListener = 1;
};

State& S() {
    static State state;
    return state;
}

std::string Lower(const std::string& name) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Shortens a vector to length 1 but keeps its direction: (1, 1) has length 1.414 and becomes about
// (0.707, 0.707). Shorter ones pass unchanged, so a zero vector is never divided by its length.
glm::vec2 CutToUnit(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

// Without an anchor set, the place follows the screen size: 540 x 960 gives (270, 240), a quarter
// of the way up since y grows upwards.
glm::vec2 StickAnchor() {
    State& s = S();
    return s.stickAnchor ? *s.stickAnchor : glm::vec2(s.screen.x * 0.5f, s.screen.y * 0.25f);
}

// The primary pointer's finger id, or -1 when none is held.
int PrimaryFinger() {
    State& s = S();
    if (s.fingers.count(0)) return 0;
    // The map is ordered by id, so the first match is the lowest finger held.
    for (const auto& [id, f] : s.fingers)
        if (id != Input::kStickFinger) return id;
    return -1;
}

void ApplyPress(int finger, glm::vec2 position, double now) {
    State& s = S();
    if (s.fingers.count(finger)) return;  // already down: a second press of a held finger is ignored
    Finger f;
    f.id = finger;
    f.position = f.startPosition = f.lastPosition = position;
    f.pressTime = now;
    s.fingers[finger] = f;
    s.events.push_back({FingerEvent::Kind::Down, finger, position, false});
    // A new primary press starts as not over UI; MarkPressOverUi may set the flag later in the
    // frame.
    if (finger != Input::kStickFinger && PrimaryFinger() == finger) s.lastPointerOverUi = false;
}

void ApplyMove(int finger, glm::vec2 position) {
    State& s = S();
    auto it = s.fingers.find(finger);
    if (it == s.fingers.end()) return;  // a finger that is not down does not move
    if (it->second.position == position) return;
    it->second.position = position;
    s.events.push_back({FingerEvent::Kind::Move, finger, position, it->second.overUi});
}

void ApplyRelease(int finger) {
    State& s = S();
    auto it = s.fingers.find(finger);
    if (it == s.fingers.end()) return;
    // The Up event copies the finger's last position and flag, so it must be built before the
    // erase.
    s.events.push_back({FingerEvent::Kind::Up, finger, it->second.position, it->second.overUi});
    s.fingers.erase(it);
}

// The stick from the script, else from WASD; presses, moves or lifts the virtual finger.
void ApplyStick(double now) {
    State& s = S();
    bool held = false;
    glm::vec2 d{0.0f};
    if (s.scriptStick) {
        held = true;
        d = *s.scriptStick;
    } else {
        const bool w = s.keysHeld.count("w"), a = s.keysHeld.count("a");
        const bool st = s.keysHeld.count("s"), dk = s.keysHeld.count("d");
        held = w || a || st || dk;
        // Opposite keys cancel: W with S gives 0, yet the stick still counts as held and its
        // finger stays down. W with D gives (1, 1), cut to about (0.707, 0.707).
        d = CutToUnit(glm::vec2((dk ? 1.0f : 0.0f) - (a ? 1.0f : 0.0f), (w ? 1.0f : 0.0f) - (st ? 1.0f : 0.0f)));
    }
    s.stickHeld = held;
    s.stick = held ? d : glm::vec2(0.0f);
    // With the default anchor (270, 240) and reach 100, a stick of (1, 0) puts the finger at (370,
    // 240).
    const glm::vec2 at = StickAnchor() + s.stick * s.stickReach;
    const bool fingerDown = s.fingers.count(Input::kStickFinger) != 0;
    if (held && !fingerDown) ApplyPress(Input::kStickFinger, at, now);
    else if (held) ApplyMove(Input::kStickFinger, at);
    else if (fingerDown) ApplyRelease(Input::kStickFinger);
}

bool IsPointerFinger(int finger) { return finger != Input::kStickFinger; }

}  // namespace

bool Input::GetKey(const std::string& name) { return S().keysHeld.count(Lower(name)) != 0; }
bool Input::GetKeyDown(const std::string& name) { return S().keysDown.count(Lower(name)) != 0; }
bool Input::GetKeyUp(const std::string& name) { return S().keysUp.count(Lower(name)) != 0; }

void Input::SetKey(const std::string& name, bool down) {
    Queued q{Queued::Kind::Key};
    q.key = Lower(name);
    q.down = down;
    S().queue.push_back(std::move(q));
}

void Input::PressFinger(int finger, glm::vec2 position) {
    Queued q{Queued::Kind::Press};
    q.finger = finger;
    q.position = position;
    S().queue.push_back(q);
}

void Input::MoveFinger(int finger, glm::vec2 position) {
    Queued q{Queued::Kind::Move};
    q.finger = finger;
    q.position = position;
    S().queue.push_back(q);
}

void Input::ReleaseFinger(int finger) {
    Queued q{Queued::Kind::Release};
    q.finger = finger;
    S().queue.push_back(q);
}

const std::vector<FingerEvent>& Input::fingerEvents() { return S().events; }

// The pointer leads into the held-finger map, so it must not be kept past the NewFrame that
// releases the finger, or past Reset.
const Finger* Input::GetFinger(int finger) {
    auto it = S().fingers.find(finger);
    return it == S().fingers.end() ? nullptr : &it->second;
}

std::vector<Finger> Input::fingers() {
    std::vector<Finger> out;
    for (const auto& [id, f] : S().fingers) out.push_back(f);
    return out;
}

int Input::fingerCount() { return static_cast<int>(S().fingers.size()); }

int Input::AddFingerListener(FingerListener listener) {
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Input::RemoveFingerListener(int id) {
    std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

bool Input::pointerDown() { return PrimaryFinger() >= 0; }

glm::vec2 Input::pointerPosition() {
    int primary = PrimaryFinger();
    return primary >= 0 ? S().fingers[primary].position : S().lastPointer;
}

bool Input::pointerPressedThisFrame() {
    for (const FingerEvent& e : S().events)
        if (e.kind == FingerEvent::Kind::Down && IsPointerFinger(e.finger)) return true;
    return false;
}

bool Input::pointerReleasedThisFrame() {
    for (const FingerEvent& e : S().events)
        if (e.kind == FingerEvent::Kind::Up && IsPointerFinger(e.finger)) return true;
    return false;
}

bool Input::pointerOverUi() {
    int primary = PrimaryFinger();
    // With no finger held, the stored flag answers, which keeps the result of a press that has
    // already been lifted.
    return primary >= 0 ? S().fingers[primary].overUi : S().lastPointerOverUi;
}

void Input::SetStick(glm::vec2 deflection) {
    Queued q{Queued::Kind::Stick};
    // Cut while queueing, so the applied script stick is never longer than 1.
    q.position = CutToUnit(deflection);
    S().queue.push_back(q);
}

void Input::ReleaseStick() { S().queue.push_back(Queued(Queued::Kind::StickRelease)); }
bool Input::stickHeld() { return S().stickHeld; }
glm::vec2 Input::stick() { return S().stick; }

void Input::SetStickAnchor(glm::vec2 position, float reach) {
    S().stickAnchor = position;
    S().stickReach = reach;
}

glm::vec2 Input::screenSize() { return S().screen; }
// Each side is kept at 1 pixel or more: (0, 600) is stored as (1, 600).
void Input::SetScreenSize(glm::vec2 size) { S().screen = glm::max(size, glm::vec2(1.0f)); }

void Input::NewFrame(double now) {
    State& s = S();
    s.keysDown.clear();
    s.keysUp.clear();
    s.events.clear();
    // Done before the queue is applied, so position minus lastPosition is the movement of this
    // frame alone.
    for (auto& [id, f] : s.fingers) f.lastPosition = f.position;

    std::vector<Queued> queue;
    queue.swap(s.queue);
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Queued::Kind::Press: ApplyPress(q.finger, q.position, now); break;
            case Queued::Kind::Move: ApplyMove(q.finger, q.position); break;
            case Queued::Kind::Release: ApplyRelease(q.finger); break;
            case Queued::Kind::Key:
                // insert reports true only for a key that was not held, so a repeated down does
                // not count as a new press. Down and up queued in one frame set both flags and
                // leave the key not held.
                if (q.down && s.keysHeld.insert(q.key).second) s.keysDown.insert(q.key);
                if (!q.down && s.keysHeld.erase(q.key)) s.keysUp.insert(q.key);
                break;
            case Queued::Kind::Stick: s.scriptStick = q.position; break;
            case Queued::Kind::StickRelease: s.scriptStick.reset(); break;
        }
    }
    // Runs after the whole queue, so the stick sees the final key state and adds at most one
    // finger event a frame.
    ApplyStick(now);

    // The last pointer event wins, so after a lift pointerPosition gives the place of that lift.
    for (const FingerEvent& e : s.events)
        if (IsPointerFinger(e.finger)) s.lastPointer = e.position;
}

// Flags the press and what follows it in this frame. For the events Up, Down, Move of one finger,
// the Up belongs to an earlier press and keeps its flag, while Down and Move get the new one.
// Without a Down this frame nothing changes.
void Input::MarkPressOverUi(int finger, bool overUi) {
    State& s = S();
    if (finger == kStickFinger) return;
    bool afterPress = false;
    for (FingerEvent& e : s.events) {
        if (e.finger != finger) continue;
        if (e.kind == FingerEvent::Kind::Down) afterPress = true;
        if (afterPress) e.overUi = overUi;
    }
    if (!afterPress) return;
    auto it = s.fingers.find(finger);
    if (it != s.fingers.end()) it->second.overUi = overUi;
    // A tap pressed and lifted within one frame leaves no finger held, so PrimaryFinger is -1 and
    // the flag has to be stored here for pointerOverUi.
    if (PrimaryFinger() < 0 || PrimaryFinger() == finger) s.lastPointerOverUi = overUi;
}

void Input::NotifyFingerListeners() {
    State& s = S();
    // The loop walks a copy, so a listener that calls Reset or NewFrame cannot pull the events
    // from under it.
    const std::vector<FingerEvent> events = s.events;
    for (const FingerEvent& e : events) {
        const auto listeners = s.listeners;  // a listener may change the list
        for (const auto& [id, listener] : listeners) {
            bool stillThere = false;
            // Checked against the live list before each call, so a listener removed by an earlier
            // one is skipped. One added during an event is first called for the next event, when
            // the list is copied again.
            for (const auto& l : s.listeners) stillThere = stillThere || l.first == id;
            if (stillThere) listener(e);
        }
    }
}

// Assigns into the same static object, so references obtained from S() still refer to the live
// state.
void Input::Reset() { S() = State(); }

}  // namespace engine
