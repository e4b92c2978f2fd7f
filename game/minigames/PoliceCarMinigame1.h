#pragma once
// The dodge's police car: five lives, avoid the left lane's cars, reach the end. Its ray follows
// the speed of any traffic car ahead and crashes into a left-lane car it meets (each crash costs
// at most one life, however many frames the ray sees that car); a drag to the left with a car
// alongside on the left crashes into it. A drag towards a car alongside stops the traffic behind.
// Reaching the end wins with a short slow motion; the last life lost loses. Each life lost blinks
// its heart out.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/minigames/PoliceCarBase.h"

class PoliceCarMinigame1 : public PoliceCarBase {
    ENGINE_COMPONENT(PoliceCarMinigame1, PoliceCarBase)
public:
    static constexpr int kLives = 5;
    static constexpr float kBlinkSeconds = 0.1f;  // of game time, between the heart's looks

    engine::Ref<engine::ParticleSystem> confettiBlastRainbowVFX;  // nothing in code plays it
    std::string heartEmpty, heartFilled, heartEmptyWhite;         // sprite names
    std::vector<engine::Ref<engine::Image>> livesImages;          // one heart per life, at least `lives`
    int lives = kLives;                                           // lives left, 0 to kLives

    template <class V> void Fields(V& v) {
        HeadFields(v);
        v("confettiBlastRainbowVFX", confettiBlastRainbowVFX);
        DrivingFields(v);
        v("heartEmpty", heartEmpty);
        v("heartFilled", heartFilled);
        v("heartEmptyWhite", heartEmptyWhite);
        v("livesImages", livesImages);
        v("lives", lives);
        TailFields(v);
    }

    // PoliceCarBase's start, and every heart filled.
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // One life lost (a routine on the car): at 0 left the play is lost. With no life left it
    // changes nothing.
    engine::Coroutine TakeLife();
};
