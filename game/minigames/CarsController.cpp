/*
 * Builds the traffic column once, in the Spawn coroutine, which chooses the chase or the dodge by
 * the police car it finds in the scene. Both spawn routines move carlastPos along the road as a
 * cursor and append to cars. ChooseThief draws from that vector, so it has to run after the
 * spawning. The second camera stays hidden until the delay that follows the spawn is over.
 */
#include "game/minigames/CarsController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/time/Random.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/OutlineHighlight.h"
#include "game/minigames/PoliceCar.h"
#include "game/minigames/PoliceCarMinigame1.h"

namespace {

const glm::quat kHalfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// Counts whole units with both ends included; the spacing between cars plays no part. For z = 10
// and length = 50 it is 10 - (-41) + 1 = 52.
int CarsController::CarCount(float z, float length) {
    return static_cast<int>(std::trunc(z)) - static_cast<int>(std::trunc(z - length - 1.0f)) + 1;
}

void CarsController::Start() {
    ShowSecondCamera(false);
    StartCoroutine(Spawn());
}

void CarsController::ShowSecondCamera(bool shown) {
    if (CameraFollow* camera = HVTCameraFollow.get()) camera->gameObject().SetActive(shown);
}

engine::Coroutine CarsController::Spawn() {
    startPos = transform().position();
    // Just the z matters here, because the spawn routines step it before placing a car and set x
    // themselves. With the spawner at z = 0 and a spacing of 10, the first car stands at -10.
    carlastPos = {kLane, 0.0f, startPos.z};
    const int count = CarCount(startPos.z, length);
    const bool chase = engine::Object::FindObjectOfType<PoliceCar>() != nullptr;
    if (chase) SpawnChase(count);
    else if (engine::Object::FindObjectOfType<PoliceCarMinigame1>()) SpawnDodge(count);
    else engine::LogError("CarsController: the scene has no police car; no traffic is spawned");

    if (!cars.empty()) {
        // The cars are copies of one template, so the first stands for the rest in this check.
        const AiCar* first = cars.front().get() ? cars.front()->GetComponent<AiCar>() : nullptr;
        if (first && first->meshes.size() < 2)
            engine::LogError("CarsController: the car template \"" + car.name + "\" has " +
                             std::to_string(first->meshes.size()) +
                             " body variant(s); the thief's cannot be its own, so every car keeps the one it has");
    }

    co_await engine::WaitForSeconds{kThiefDelay};
    if (chase) ChooseThief();
    ShowSecondCamera(true);
}

void CarsController::SpawnChase(int count) {
    engine::Random& random = engine::Services::RandomSource();
    for (int i = 0; i < count; ++i) {
        do {
            // Zero would be the middle of the road, so the draw repeats until it gives a lane's
            // sign.
            side = random.Range(-1, 2);
        } while (side == 0);
        carlastPos = {static_cast<float>(side) * kLane, 0.0f, carlastPos.z - spaceBetweenCars};
        engine::GameObject* copy = Instantiate(car, carlastPos, kHalfTurn);
        // Stops at the first failed copy and keeps the cars placed so far; further copies would
        // come from the same template.
        if (!copy) return;  // the template is missing or bad (logged)
        cars.emplace_back(copy);
    }
}

void CarsController::SpawnDodge(int count) {
    side = againstCamera ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        carlastPos = {static_cast<float>(side) * kLane, 0.0f, carlastPos.z - spaceBetweenCars};
        engine::GameObject* copy = Instantiate(car, carlastPos, againstCamera ? kHalfTurn : kNoTurn);
        if (!copy) return;
        if (AiCar* ai = copy->GetComponent<AiCar>()) ai->leftLaner = !againstCamera;
        cars.emplace_back(copy);
    }
}

void CarsController::ChooseThief() {
    const int count = static_cast<int>(cars.size());
    ENSURE_OR_RETURN(count > 0, "CarsController: no cars were spawned; the chase has no thief");
    // From thiefsCarMinIndex to the last but one; with fewer cars than that allows, among the
    // cars there are, still never the last while there are two or more.
    int lowest = thiefsCarMinIndex;
    // The draw's upper bound, itself excluded. With 52 cars and a minimum index of 5 the thief is
    // one of 5 to 50. With 4 cars, 5 is past the bound of 3, so the draw falls back to 0 to 2. A
    // single car gives a bound of 1 and is the thief itself.
    const int end = std::max(count - 1, 1);
    if (lowest >= end) {
        engine::LogError("CarsController: " + std::to_string(count) + " car(s) leave no room for a thief from index " +
                         std::to_string(thiefsCarMinIndex) + "; the thief is drawn from the cars there are");
        lowest = 0;
    }
    // A negative minimum index would otherwise reach before the start of the vector.
    lowest = std::max(lowest, 0);
    engine::Random& random = engine::Services::RandomSource();
    thiefCar = cars[static_cast<std::size_t>(random.Range(lowest, end))];
    engine::GameObject* thief = thiefCar.get();
    if (!thief) return;
    // From here the police car's ray sees a car to ram instead of one to follow, and both
    // StopTrafficBehind and the clearing of the road in Win pass it over.
    thief->SetTag(AiCar::kThiefTag);
    AiCar* ai = thief->GetComponent<AiCar>();
    if (ai && ai->passingTrigger.get()) ai->passingTrigger->SetActive(true);
    if (CameraFollow* camera = HVTCameraFollow.get()) camera->target = &thief->transform();
    else engine::LogError("CarsController: no HVTCameraFollow to follow the thief with");
    if (!ai) return;
    // Never the last variant, so the thief's body is one the others can avoid.
    index = random.Range(0, std::max(static_cast<int>(ai->meshes.size()) - 1, 1));
    ai->ShowBody(index);
    if (OutlineHighlight* rim = ai->outline.get()) {
        // The rim needs both an enabled component and the highlighted flag, so this sets both,
        // whatever state the template was in.
        rim->SetEnabled(false);
        rim->SetEnabled(true);
        rim->SetHighlighted(true);
    }
}
