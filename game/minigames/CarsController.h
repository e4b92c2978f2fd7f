#pragma once
// The traffic spawner (tagged "CC"). When the scene starts it fills the road ahead of it (at
// decreasing z) with copies of its car template, one every spaceBetweenCars, and then:
//   - in the chase (the scene has a PoliceCar): on a random lane each, turned to drive the player's
//     way; 0.1 s later one of them, at an index from thiefsCarMinIndex to the last but one, becomes
//     the thief: re-tagged "Thief", its passing trigger shown, outlined, given its own body
//     variant (`index`, which no other car then shows) and followed by the second camera;
//   - in the dodge (a PoliceCarMinigame1): all on one lane, the right one turned to drive the
//     player's way (againstCamera), or the left one coming towards it (left-laners).
// With too few cars for the thief's minimum index, the thief is drawn from the cars there are
// (never the last while there are two or more); with a car template of fewer than two body
// variants every car shows the one it has. Either is logged once.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/player/control/CameraFollow.h"

class CarsController : public engine::Behaviour {
    ENGINE_COMPONENT(CarsController, engine::Behaviour)
public:
    static constexpr const char* kTag = "CC";
    static constexpr float kLane = 2.5f;          // |x| of the two lanes
    static constexpr float kThiefDelay = 0.1f;    // seconds from the spawn to the thief's choice

    engine::TemplateRef car;                        // the traffic car template (an AiCar on its root)
    engine::Ref<engine::GameObject> thiefCar;       // the thief, once chosen (chase only)
    engine::Ref<CameraFollow> HVTCameraFollow;      // the second camera, pointed at the thief
    float length = 0.0f;                            // the column's length in road units
    int index = 0;                                  // the thief's body variant
    float spaceBetweenCars = 0.0f;
    int thiefsCarMinIndex = 5;                      // the first car that may become the thief
    bool againstCamera = false;                     // dodge: fill the right lane (else the left)
    std::vector<std::string> carsPic;               // nothing reads it
    std::vector<engine::Ref<engine::GameObject>> cars;  // spawned, in spawn order
    int side = 0;                                   // lane sign of the last car: -1 right, +1 left
    glm::vec3 startPos{0.0f};                       // the spawner's position at the start
    glm::vec3 carlastPos{0.0f};                     // the last spawn point

    template <class V> void Fields(V& v) {
        v("car", car);
        v("thiefCar", thiefCar);
        v("HVTCameraFollow", HVTCameraFollow);
        v("length", length);
        v("index", index);
        v("spaceBetweenCars", spaceBetweenCars);
        v("thiefsCarMinIndex", thiefsCarMinIndex);
        v("againstCamera", againstCamera);
        v("carsPic", carsPic);
        v("cars", cars);
        v("side", side);
        v("startPos", startPos);
        v("carlastPos", carlastPos);
    }

    void Start() override;

    // How many cars a spawner at z with this length places: trunc(z) - trunc(z - length - 1) + 1.
    static int CarCount(float z, float length);

private:
    engine::Coroutine Spawn();
    void SpawnChase(int count);
    void SpawnDodge(int count);
    void ChooseThief();
    void ShowSecondCamera(bool shown);
};
