// The traffic: speeds, braking behind a slower car, body variants, crashes and their blast and
// slow motion, the end of the road; the spawner's columns in both minigames, the thief's place,
// body and outline, and what it does with too few cars or a single body variant.

#include "tests/game/minigames/MinigameFixture.h"

#include "engine/render/MeshRenderer.h"

namespace minigame_tests {
namespace {

// The tests build cars, spawners and cameras in an empty world, run it for a number of frames or
// seconds, and read the public fields of the cars and the game manager. Traffic drives towards -z,
// so a smaller z lies further ahead. The first tests place their cars by hand and use a
// switched-off spawner where a thief's body index is needed; the later ones let a working spawner
// fill the lanes and pick the thief. A test that goes through several cases reloads the scene and
// runs one frame before it builds the next, so neither cars nor a decided play carry over.
class Traffic : public MinigameTest {
protected:
    // A spawner that spawns nothing (switched off): the cars read its thief's body index.
    CarsController* Keeper(int index) {
        GameObject* go = Make("CC");
        go->SetTag("CC");
        CarsController* cc = go->AddComponent<CarsController>();
        cc->SetEnabled(false);
        cc->index = index;
        return cc;
    }
    // Gives the index of the active mesh if exactly one is active, else -1. With bodies 0 and 2
    // both active the count is 2 and the result -1, so comparing with a valid index also checks
    // that no second body shows.
    static int ShownBody(const AiCar& car) {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < car.meshes.size(); ++i) {
            if (!car.meshes[i]->activeSelf()) continue;
            shown = static_cast<int>(i);
            ++count;
        }
        return count == 1 ? shown : -1;
    }
};

TEST_F(Traffic, DrivesAtFifteenToSixteenAndBrakesBehindASlowerCarUntilNoFasterForGood) {
    MakeManager();
    std::vector<AiCar*> column;
    for (int i = 0; i < 20; ++i) column.push_back(MakeTraffic({-2.5f, 0.0f, -30.0f * i}));
    Frames(1);
    for (AiCar* car : column) {
        EXPECT_GE(car->_speed, 15.0f);
        EXPECT_LE(car->_speed, 16.0f);
    }
    // The column drives on the same lane, x = -2.5, as the pair placed next. A car left over from
    // it could stand in front of them and make the faster one brake too early.
    for (AiCar* car : column) engine::Object::Destroy(&car->gameObject());
    Frames(1);

    AiCar* slow = MakeTraffic({-2.5f, 0.0f, -20.0f});
    AiCar* fast = MakeTraffic({-2.5f, 0.0f, -5.0f});
    Frames(1);
    // Set after a frame, when the cars already have their own speeds of 15 to 16, so these values
    // stay. The rear car now closes in at 6 m/s.
    slow->_speed = 10.0f;
    fast->_speed = 16.0f;
    Frames(15);  // 6 m closed: not in the ray yet
    EXPECT_FLOAT_EQ(fast->_speed, 16.0f);
    float before = fast->_speed;
    int braking = 0;
    // Frames without a drop in speed pass unchecked, because the slower car may not be in the ray
    // yet. The limit of 60 frames ends the loop if braking does not happen, and the checks after
    // it then fail.
    for (int i = 0; i < 60 && fast->_speed > slow->_speed; ++i) {
        Frames(1);
        if (fast->_speed < before) {
            EXPECT_NEAR(before - fast->_speed, 30.0f * kFrame, 1e-4f) << "30 units/s² while the slower car is in its ray";
            ++braking;
        }
        before = fast->_speed;
    }
    EXPECT_GT(braking, 0);
    EXPECT_LE(fast->_speed, slow->_speed);
    // The last braking step began above the slower car's speed, so it can undershoot that speed by
    // less than one step of 30 * kFrame.
    EXPECT_GT(fast->_speed, slow->_speed - 30.0f * kFrame) << "it stops braking once no faster";
    const float braked = fast->_speed;
    // At 20 the car ahead pulls away, so nothing is left in front that would explain the other one
    // staying slow.
    slow->_speed = 20.0f;
    Seconds(2.0);
    EXPECT_FLOAT_EQ(fast->_speed, braked) << "it never speeds up again";
    EXPECT_NEAR(fast->rg->velocity().z, -braked, 1e-3f) << "its body drives at its speed, towards -z";
    EXPECT_EQ(fast->transform().position().x, -2.5f) << "kept on its lane";
}

TEST_F(Traffic, ShowsABodyOtherThanTheThiefsAfterAThirdOfASecond) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        engine::SceneManager::LoadScene("Empty");
        Frames(1);
        MakeManager();
        Keeper(index);
        std::vector<AiCar*> cars;
        for (int i = 0; i < 12; ++i) cars.push_back(MakeTraffic({2.5f, 0.0f, -10.0f * i}));
        ASSERT_EQ(cars[0]->meshes.size(), 3u) << "the template's three variants";
        Seconds(0.25);
        EXPECT_EQ(ShownBody(*cars[0]), 0) << "the template's own until then";
        // Together 0.35 s, just past the third of a second after which a car changes its body.
        Seconds(0.1);
        std::set<int> shown;
        for (AiCar* car : cars) {
            EXPECT_NE(ShownBody(*car), index);
            // Being different from index would also hold for -1, so it is the match with the drawn
            // number that ties the car to one shown body.
            EXPECT_EQ(ShownBody(*car), car->ran);
            shown.insert(car->ran);
        }
        // Three variants less the thief's leave two to draw from.
        EXPECT_EQ(shown.size(), 2u) << "both other variants turn up among twelve cars";
    }
}

TEST_F(Traffic, WithASingleBodyVariantEveryCarKeepsItsOwnInsteadOfDrawingForEver) {
    MakeManager();
    // The template's only variant is number 0 and so is the thief's body: no draw could find a
    // different one, and a car that insisted on one would hang the test.
    Keeper(0);
    AiCar* car = MakeTraffic({2.5f, 0.0f, 0.0f}, true, "OneBodyCar");
    Seconds(0.5);
    EXPECT_EQ(car->ran, 0);
    EXPECT_EQ(ShownBody(*car), 0);
}

// The same crash is run for both tags, since the tag alone decides the outcome: ramming the thief
// wins, ramming ordinary traffic loses. The waits add up to 0.15, 0.25 and 0.35 s, which separates
// the moments before the decision, after it and after the blast.
TEST_F(Traffic, ARammedCarDecidesTheChaseAndIsBlownOffTheRoadInSlowMotion) {
    for (const char* tag : {"Thief", "Car"}) {
        SCOPED_TRACE(tag);
        engine::SceneManager::LoadScene("Empty");
        Frames(1);
        Manager m = MakeManager();
        AiCar* car = MakeTraffic({2.5f, 0.0f, -10.0f});
        car->gameObject().SetTag(tag);
        // Looked up before the crash, because the blast takes the explosion out of the car's
        // hierarchy and Find on the car would no longer reach it.
        engine::Transform* explosion = car->transform().Find("Ex");
        ASSERT_NE(explosion, nullptr);
        Frames(1);
        car->StartCoroutine(car->Crashed(glm::vec3(0.0f)));
        Seconds(0.15);
        EXPECT_FALSE(m.gm->_win || m.gm->_lose);
        EXPECT_EQ(car->rg->constraints,
                  engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionY |
                      engine::RigidbodyConstraints::FreezeRotation)
            << "on its lane until the crash";
        Seconds(0.1);
        EXPECT_EQ(m.gm->_win, std::string(tag) == "Thief");
        EXPECT_EQ(m.gm->_lose, std::string(tag) == "Car");
        EXPECT_TRUE(car->crashedBool);
        EXPECT_EQ(car->rg->constraints, engine::RigidbodyConstraints::None);
        Seconds(0.1);
        EXPECT_TRUE(explosion->gameObject().activeSelf());
        EXPECT_EQ(explosion->parent(), nullptr) << "the explosion stays where it went off";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f);
        EXPECT_GT(car->transform().position().y, 0.5f) << "thrown up";
        EXPECT_GT(car->rg->velocity().y, 0.0f);
        // The slow motion lasts 0.8 s of game time. At a scale of 0.6 that is 0.8 / 0.6 = 1.33 s
        // of the time Seconds counts, and it was already running when this wait began.
        Seconds(0.8 / 0.6);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(Traffic, ACarReachingTheEndIsRemovedFiveSecondsLaterAndTheThiefLosesThePlay) {
    Manager m = MakeManager();
    MakeEnd(-10.0f);
    // Held by a Ref because the car is destroyed during the test: the Ref then reads as null,
    // where a plain pointer would dangle.
    const engine::Ref<AiCar> car = MakeTraffic({-2.5f, 0.0f, -5.0f});
    for (int i = 0; i < 60 && car->transform().position().z > -8.0f; ++i) Frames(1);  // its front in the end
    Seconds(4.9);
    EXPECT_NE(car.get(), nullptr);
    // 4.9 s and 5.1 s lie on either side of the five seconds, so the removal is pinned from both
    // sides.
    Seconds(0.2);
    EXPECT_EQ(car.get(), nullptr);
    EXPECT_FALSE(m.gm->_lose);

    AiCar* thief = MakeTraffic({2.5f, 0.0f, -5.0f});
    thief->gameObject().SetTag("Thief");
    // At 15 or more the thief covers at least 7.5 m in this time, from -5 to beyond the end at
    // -10.
    Seconds(0.5);
    EXPECT_TRUE(m.gm->_lose) << "the thief escaped";
}

// Several slow motions share one time scale. The first one notes the scale it found, later ones
// join it, and the scale comes back when the last hold is gone, in whatever order they end.
TEST_F(Traffic, OverlappingSlowMotionsEndOnTheTimeScaleTheFirstFoundWhicheverEndsFirst) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* holderA = a->AddComponent<engine::ParticleSystem>();  // any behaviour can hold a routine
    auto* holderB = b->AddComponent<engine::ParticleSystem>();
    // 0.9 instead of the usual 1 shows that the found scale is restored and not simply set to 1.
    engine::Time::SetTimeScale(0.9f);
    holderA->StartCoroutine(SlowMotion::For());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f);
    Seconds(0.3);
    holderB->StartCoroutine(SlowMotion::For());
    // A has now run 1.5 s, which is 0.9 s of game time at 0.6, past its 0.8. B has run 1.2 s, or
    // 0.72 s of game time, and still holds the scale.
    Seconds(1.2);  // A's 0.8 s of game time are over; B's are not
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f) << "still slow while B runs";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.9f) << "B, ending last, restores what A found";

    // The later one stopped first (its car hidden), then the earlier one ends.
    holderA->StartCoroutine(SlowMotion::For());
    Seconds(0.2);
    holderB->StartCoroutine(SlowMotion::For());
    // Hiding the object stops its routine halfway. The hold must be released all the same, or the
    // count would stay above 0 and the scale at 0.6.
    b->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.9f);
    EXPECT_EQ(SlowMotion::Of(world()).holds(), 0);

    // A reload in mid slow motion does not carry it into the new play.
    holderA->StartCoroutine(SlowMotion::For());
    engine::SceneManager::LoadScene("Empty");
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.9f);
}

// A spawner's z and length with the number of cars expected from them.
struct Column {
    float z;
    float length;
    int cars;
};

class CarCounts : public ::testing::TestWithParam<Column> {};

TEST_P(CarCounts, FollowTheSpawnersPlaceAndLength) {
    EXPECT_EQ(CarsController::CarCount(GetParam().z, GetParam().length), GetParam().cars);
}

INSTANTIATE_TEST_SUITE_P(Spawner, CarCounts,
                         ::testing::Values(Column{0.0f, 10.0f, 12}, Column{-20.0f, 10.0f, 12},
                                           Column{-20.5f, 10.0f, 12}, Column{5.5f, 3.0f, 5},
                                           Column{0.0f, 0.5f, 2}, Column{-3.7f, 2.2f, 4}));

class Spawning : public Traffic {
protected:
    // A chase: the manager, camera, player car, the thief's camera and a spawner at z = -20.
    CarsController* Chase(float length, const std::string& templ = "TestCar") {
        MakeManager();
        MakeCamera();
        MakePlayerCar<PoliceCar>(-2.5f, 26.0f);
        thiefCamera_ = Make("ThiefCamera")->AddComponent<CameraFollow>();
        GameObject* go = Make("CC", {0.0f, 0.0f, -20.0f});
        go->SetTag("CC");
        CarsController* cc = go->AddComponent<CarsController>();
        // The fields are filled in before any frame runs, because the column is spawned from them
        // in the first one.
        cc->car = engine::TemplateRef{templ};
        cc->length = length;
        cc->spaceBetweenCars = 16.0f;
        cc->HVTCameraFollow = thiefCamera_;
        return cc;
    }
    // Finds the thief by object identity, counting from 0 at the car nearest the spawner; -1 if no
    // car in the list is the thief.
    int ThiefIndex(const CarsController& cc) const {
        for (std::size_t i = 0; i < cc.cars.size(); ++i)
            if (cc.cars[i].get() == cc.thiefCar.get()) return static_cast<int>(i);
        return -1;
    }
    // Set by Chase and owned by the scene, so it is valid until the next scene load; null in a
    // test that does not call Chase.
    CameraFollow* thiefCamera_ = nullptr;
};

TEST_F(Spawning, TheChaseColumnRunsBothLanesTheWayOfThePlayerWithTheThiefAmongTheLaterCars) {
    CarsController* cc = Chase(10.0f);
    Frames(1);
    ASSERT_EQ(cc->cars.size(), 12u);
    EXPECT_FALSE(thiefCamera_->gameObject().activeSelf()) << "hidden until the thief is chosen";
    for (std::size_t i = 0; i < cc->cars.size(); ++i) {
        const glm::vec3 p = cc->cars[i]->transform().position();
        EXPECT_FLOAT_EQ(std::abs(p.x), 2.5f);
        // The first car stands one whole gap beyond the spawner, at -36, and the twelfth at -20 -
        // 16 * 12 = -212.
        EXPECT_FLOAT_EQ(p.z, -20.0f - 16.0f * static_cast<float>(i + 1));
        EXPECT_NEAR(cc->cars[i]->transform().forward().z, -1.0f, 1e-5f) << "turned to drive the player's way";
    }
    Seconds(0.12);
    GameObject* thief = cc->thiefCar.get();
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->tag(), "Thief");
    const int at = ThiefIndex(*cc);
    // Of twelve cars, indices 5 to 10 are allowed: the first five are too near and index 11 is the
    // last car.
    EXPECT_GE(at, 5);
    EXPECT_LT(at, 11);
    AiCar* ai = thief->GetComponent<AiCar>();
    EXPECT_TRUE(ai->passingTrigger->activeSelf());
    EXPECT_TRUE(ai->outline->showing());
    for (auto* renderer : thief->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_TRUE(renderer->outline) << renderer->gameObject().name();
    EXPECT_TRUE(thiefCamera_->gameObject().activeSelf());
    EXPECT_EQ(thiefCamera_->target.get(), &thief->transform());
    EXPECT_GE(cc->index, 0);
    EXPECT_LT(cc->index, 2) << "never the last body";
    EXPECT_EQ(ShownBody(*ai), cc->index);

    // Ordinary cars change their body only after a third of a second, so theirs are checked at
    // 0.42 s, while the thief's was already set at 0.12 s.
    Seconds(0.3);
    for (const auto& car : cc->cars) {
        if (car.get() == thief) continue;
        EXPECT_EQ(car->tag(), "Car");
        EXPECT_NE(ShownBody(*car->GetComponent<AiCar>()), cc->index) << "the thief's body is its own";
        EXPECT_FALSE(car->GetComponent<AiCar>()->passingTrigger->activeSelf());
        EXPECT_FALSE(car->GetComponent<AiCar>()->outline->showing());
    }
}

TEST_F(Spawning, TheThiefIsNeverAmongTheFirstFiveNorTheLastCar) {
    std::set<int> places;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::SceneManager::LoadScene("Empty");
        Frames(1);
        // Seeded after the reload and before the spawner exists, so its draws follow from the seed
        // and the forty plays repeat exactly on each run.
        random().SetSeed(seed);
        CarsController* cc = Chase(10.0f);
        Seconds(0.12);
        places.insert(ThiefIndex(*cc));
    }
    // The set is sorted, so its ends are the lowest and highest index seen. A play without a thief
    // would put -1 in front and fail here.
    EXPECT_EQ(*places.begin(), 5);
    EXPECT_EQ(*places.rbegin(), 10);
    EXPECT_EQ(places.size(), 6u) << "each of the 6th to the 11th car in forty plays";
}

TEST_F(Spawning, TooFewCarsForTheThiefsMinimumIndexGiveAThiefAmongThoseThereAre) {
    // A thief at index 5 or later that is not the last car needs at least seven cars. Six is the
    // nearest miss: index 5 exists there but is the last.
    const struct {
        float length;
        int cars;
    } columns[] = {{0.0f, 2}, {3.0f, 5}, {4.0f, 6}, {-1.0f, 1}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.cars);
        engine::SceneManager::LoadScene("Empty");
        Frames(1);
        LogCapture log;
        CarsController* cc = Chase(c.length);
        Seconds(0.12);
        ASSERT_EQ(static_cast<int>(cc->cars.size()), c.cars);
        const int at = ThiefIndex(*cc);
        ASSERT_GE(at, 0) << "a thief all the same";
        // With one car, the thief is necessarily the last, so the rule applies from two upwards.
        if (c.cars >= 2) {
            EXPECT_LT(at, c.cars - 1) << "not the last car";
        }
        EXPECT_EQ(log.Count("leave no room for a thief"), 1);
    }
}

TEST_F(Spawning, ASingleVariantTemplateIsSaidOnceAndEveryCarShowsItsOnlyBody) {
    LogCapture log;
    CarsController* cc = Chase(10.0f, "OneBodyCar");
    Seconds(0.5);
    ASSERT_EQ(cc->cars.size(), 12u);
    EXPECT_EQ(cc->index, 0);
    for (const auto& car : cc->cars) EXPECT_EQ(ShownBody(*car->GetComponent<AiCar>()), 0);
    // One message for the spawner, not one for each of its twelve cars.
    EXPECT_EQ(log.Count("body variant"), 1);
}

TEST_F(Spawning, TheDodgeFillsOneLanePerSpawnerTheRightOneTheWayOfThePlayerTheLeftOneTowardsIt) {
    MakeManager();
    MakeCamera();
    MakeDodgeCar(2.5f, 20.0f);
    CarsController* lanes[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* go = Make("CC", {0.0f, 0.0f, -30.0f});
        go->SetTag("CC");
        lanes[i] = go->AddComponent<CarsController>();
        lanes[i]->car = engine::TemplateRef{"TestCar"};
        // A length of 4 gives six cars per spawner.
        lanes[i]->length = 4.0f;
        lanes[i]->spaceBetweenCars = 20.0f;
        lanes[i]->againstCamera = i == 0;
    }
    // Long enough for both the choice of a thief, made by 0.12 s in a chase, and the change of
    // bodies, so their absence here means something.
    Seconds(0.5);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "right lane" : "left lane");
        ASSERT_EQ(lanes[i]->cars.size(), 6u);
        for (const auto& car : lanes[i]->cars) {
            const AiCar* ai = car->GetComponent<AiCar>();
            EXPECT_FLOAT_EQ(car->transform().position().x, i == 0 ? -2.5f : 2.5f);
            EXPECT_NEAR(car->transform().forward().z, i == 0 ? -1.0f : 1.0f, 1e-5f);
            EXPECT_EQ(ai->leftLaner, i == 1);
            EXPECT_TRUE(engine::HasConstraints(ai->rg->constraints, engine::RigidbodyConstraints::FreezePositionX))
                << "the template is no left-laner: every copy keeps its lane";
            EXPECT_EQ(car->tag(), "Car") << "no thief in the dodge";
            EXPECT_NE(ShownBody(*ai), 0) << "nor a body kept for one";
        }
    }
}

}  // namespace
}  // namespace minigame_tests
