// The full reset: at its timed steps every object goes (the long-lived ones too), every stored key
// goes (twice), and the game starts over in its scene; the device id beside the store stays.

#include "tests/game/core/GameSceneFixture.h"

#include "engine/net/Device.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/profile/FullReset.h"
#include "game/core/records/StorageKeys.h"
#include "game/ui/canvas/TransitionCanvas.h"
#include "tests/support/TempFolder.h"

namespace gamecore_tests {
namespace {

// Runs the reset in a world of the test's own, stepped by hand, so that each check can be placed
// just before or just after one of the timed steps.
class FullResetTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A fatal failure here keeps the test body from running, but TearDown still runs;
        // resetting the empty world pointer is harmless.
        ASSERT_TRUE(data.valid());
        engine::Services::SetDataFolderPath(data.path());
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The world goes before the base fixture is torn down, the reverse of the order in SetUp.
        world_.reset();
        GameSceneFixture::TearDown();
    }
    // Takes a point on the reset's clock, not a duration, and does nothing if that point is
    // already reached. The half frame of tolerance stops at the frame nearest to the target, so
    // rounding in the summed clock cannot add or drop a step.
    void RunTo(double seconds) {
        while (clock_ + kFrame / 2 < seconds) {
            world_->Step(kFrame);
            clock_ += kFrame;
        }
    }
    // The world owns the object and the component; the returned pointer is valid only until the
    // reset destroys them.
    template <class T>
    T* LongLived(const std::string& name) {
        engine::GameObject* object = world_->CreateGameObject(name);
        return object->AddComponent<T>();
    }

    testing_support::TempFolder data;
    std::unique_ptr<engine::World> world_;
    double clock_ = 0.0;  // seconds since the reset started
};

TEST_F(FullResetTest, EveryObjectAndEveryKeyGoesInItsStepsThenTheGameStartsOver) {
    const std::string deviceId = engine::Device::UniqueId();
    QEL::ServicesManager* services = LongLived<QEL::ServicesManager>("ServicesManager");
    LongLived<HapticsManager>("HapticsManager");
    LongLived<TransitionCanvas>("TransitionCanvas");
    engine::GameObject* canvas = world_->CreateGameObject("Canvas");
    engine::GameObject* panel = world_->CreateGameObject("Panel");
    panel->transform().SetParent(&canvas->transform());
    for (const char* key : {StorageKeys::kPlayerProfile, StorageKeys::kConsentShown, StorageKeys::kFinishedArea1,
                            StorageKeys::kTotalGameWorldTime})
        store().SetInt(key, 1);
    world_->Step(kFrame);

    // The reset sits deep in a canvas, as a button's object would.
    engine::GameObject* resetObject = world_->CreateGameObject("FullReset");
    // The object stays off until its parent and sceneToLoad are set, so the reset cannot come
    // alive half configured.
    resetObject->SetActive(false);
    resetObject->transform().SetParent(&panel->transform());
    resetObject->AddComponent<FullReset>()->sceneToLoad = "BootScene";
    resetObject->SetActive(true);
    world_->Step(kFrame);  // it starts
    // The frame that started the reset has already passed, so the clock begins at one frame and
    // not at zero.
    clock_ = kFrame;

    // The checks come in pairs around a step: nothing is gone at 0.33 s, the objects are gone by
    // 0.37 s. The first sweep of the keys is enclosed in the same way by 0.83 s and 0.87 s.
    RunTo(0.33);
    EXPECT_EQ(QEL::ServicesManager::Instance(), services);
    EXPECT_TRUE(store().HasKey(StorageKeys::kPlayerProfile));
    RunTo(0.37);
    // Canvas and Panel are gone although the reset was placed under them, so it has to outlive its
    // own parents.
    EXPECT_EQ(world_->objectCount(), 1u) << "only the reset's own object is left";
    EXPECT_EQ(QEL::ServicesManager::Instance(), nullptr);
    EXPECT_EQ(HapticsManager::Instance(), nullptr);
    EXPECT_EQ(TransitionCanvas::Instance(), nullptr);
    EXPECT_TRUE(store().HasKey(StorageKeys::kConsentShown)) << "the keys go later";

    RunTo(0.83);
    EXPECT_TRUE(store().HasKey(StorageKeys::kPlayerProfile));
    RunTo(0.87);
    for (const char* key : {StorageKeys::kPlayerProfile, StorageKeys::kConsentShown, StorageKeys::kFinishedArea1,
                            StorageKeys::kTotalGameWorldTime})
        EXPECT_FALSE(store().HasKey(key)) << key;
    store().SetInt("writtenInBetween", 1);  // something that still wrote after the first sweep
    RunTo(1.37);
    EXPECT_FALSE(store().HasKey("writtenInBetween"));

    RunTo(1.53);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name, "BootScene");
    RunTo(1.6);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BootScene");
    // The instance was null after the objects went, so this one is new. The earlier pointer is
    // stale by now and must not be used.
    EXPECT_NE(QEL::ServicesManager::Instance(), nullptr) << "the BootScene makes the long-lived objects again";
    EXPECT_EQ(engine::Object::FindObjectOfType<FullReset>(), nullptr);
    // This first comparison could be met by an id still held in memory; the one after clearing it
    // shows that the stored id survived too.
    EXPECT_EQ(engine::Device::UniqueId(), deviceId);
    engine::Services::SetDeviceId("");  // the next launch reads it from its file again
    EXPECT_EQ(engine::Device::UniqueId(), deviceId) << "the device keeps its id";
}

}  // namespace
}  // namespace gamecore_tests
