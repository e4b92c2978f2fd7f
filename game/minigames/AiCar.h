#pragma once
// A traffic car of the police-car minigames. It drives forward at a random 15 to 16 units per
// second, brakes behind a slower car its ray meets (5 units ahead) and never speeds up again;
// 0.3 s after it starts it shows one of its body variants, never the one the spawner keeps for
// the thief. Rammed (chase) or crashed into (dodge), it is blown off the road with a short slow
// motion; a rammed car decides the chase (the thief wins it, any other car loses it) and a
// crashed left-lane car costs the dodge car a life. A thief reaching the end of the road loses
// the play; every car that reaches it is removed 5 s later.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/minigames/CarsController.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/OutlineHighlight.h"

class AiCar : public engine::Behaviour {
    ENGINE_COMPONENT(AiCar, engine::Behaviour)
public:
    static constexpr const char* kCarTag = "Car";
    static constexpr const char* kThiefTag = "Thief";
    static constexpr const char* kEndTag = "End";
    static constexpr const char* kPassingTriggerTag = "PassingTrigger";
    static constexpr const char* kExplosionChild = "Ex";
    static constexpr float kMinSpeed = 15.0f, kMaxSpeed = 16.0f;
    static constexpr float kBraking = 30.0f;         // units per second per second behind a slower car
    static constexpr float kBodyDelay = 0.3f;        // seconds before the body variant is drawn
    static constexpr float kCrashDelay = 0.2f;       // seconds from a ram or crash to its outcome
    static constexpr float kExplosionDelay = 0.07f;  // seconds from the blast to the explosion effect
    static constexpr float kRemoveAfterEnd = 5.0f;   // seconds a car lasts past the end of the road

    engine::Ref<GameManager> gm;                    // the object tagged "GM"
    std::vector<engine::Ref<engine::GameObject>> meshes;  // the body variants: meshConainer's children
    engine::Ref<engine::GameObject> meshConainer;   // parent of the body variants
    float checkDist = 5.0f;                         // the forward ray's length
    float _speed = 0.0f;                            // forward speed, units per second, >= 0
    engine::Ref<engine::Transform> raycastPoint;    // the child "Raycast"
    engine::Ref<engine::Rigidbody> rg;
    bool crashedBool = false;                       // crashed: it no longer drives itself
    engine::Ref<CarsController> cc;                 // the object tagged "CC"
    bool stop = false;                              // stopped by the player car: no more ray
    bool leftLaner = false;                         // a car of the left lane (x = +2.5)
    engine::Ref<OutlineHighlight> outline;          // the thief's highlight
    engine::Ref<engine::GameObject> passingTrigger;  // tagged "PassingTrigger", shown on the thief only
    int ran = 0;                                    // the body variant drawn, an index into meshes

    template <class V> void Fields(V& v) {
        v("gm", gm);
        v("meshes", meshes);
        v("meshConainer", meshConainer);
        v("checkDist", checkDist);
        v("_speed", _speed);
        v("raycastPoint", raycastPoint);
        v("rg", rg);
        v("crashedBool", crashedBool);
        v("cc", cc);
        v("stop", stop);
        v("leftLaner", leftLaner);
        v("outline", outline);
        v("passingTrigger", passingTrigger);
        v("ran", ran);
    }
    static void Bind(engine::ComponentBinding<AiCar>& b) { b.Method("SpeedDown", &AiCar::SpeedDown); }

    // Runs inside the spawner's copy, before the spawner sets leftLaner: looks its parts up,
    // gathers the body variants, hides the passing trigger, and keeps a car that is not a
    // left-laner (the template's value) on its lane: it moves along z only, without turning.
    void Awake() override;
    // A random speed, and the body draw 0.3 s later.
    void Start() override;
    // Drives unless crashed, and brakes behind a slower car its ray meets unless stopped.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // When sp is below _speed, _speed comes down by the frame time times 30 (nothing calls it).
    void SpeedDown(float sp);

    // The chase's crash, after a ram: 0.2 s later the play is won (this is the thief) or lost,
    // and the car is blown away. `hitPosition` is not used.
    engine::Coroutine Crashed(glm::vec3 hitPosition);
    // The dodge's crash: 0.2 s later the car is blown away; the first of these routines to get
    // there marks the car crashed and, for a left-laner, costs the dodge car a life.
    engine::Coroutine CrashedMG1();

    // Shows body variant `index` and hides the others; an index outside the list shows nothing new.
    void ShowBody(int index);

private:
    engine::Coroutine DrawBody();
    // Stops the car, frees it and throws it off the road, then the explosion and the slow motion.
    void Blast();
    engine::Coroutine Explode();
};
