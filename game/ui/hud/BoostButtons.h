#pragma once
// The HUD's two boost buttons, double coins and power mode. Each shows how long its boost lasts:
// the time left of the running task while the boost is active (with the button's "active" look),
// else the full duration of its task template (with the "inactive" look), as mm:ss. A scene
// without one of the boosts leaves its button as the scene has it.

#include <string>

class CanvasManager;

class BoostButtons {
public:
    explicit BoostButtons(CanvasManager& canvas) : canvas_(canvas) {}

    // Scene start: each button wired to its boost's TurnOn.
    void Initialize();
    // Every frame: the timers and the active/inactive looks.
    void Update();

    // `seconds` as two-digit minutes and seconds ("04:59" for 299.9 s): the minutes within the
    // hour and the whole seconds within the minute, after rounding to the millisecond; below
    // zero reads "00:00".
    static std::string MinutesAndSeconds(double seconds);

private:
    CanvasManager& canvas_;
};
