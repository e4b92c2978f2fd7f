// Pickups: the touch, the 0.3 s wait, the carry cap, the flight into the player and the end; the
// glow made for them; the ship collecting loot at sea.

#include "tests/game/player/WalletSceneFixture.h"

namespace wallet_tests {
namespace {

using PickupTest = WalletSceneFixture;

constexpr glm::vec3 kAway{0, 0, -30};  // where the player stands when it touches nothing

// A touch counts only when the player comes onto a pickup, so the physics world must first have
// seen it standing elsewhere. The nearest pickups these tests lay are 4 units from kAway, which is
// far enough for that.
class PickupTouch : public PickupTest {
protected:
    // The hero away from everything, then one physics step for the world to see it there.
    Wallet StartAway(const std::vector<std::pair<std::string, std::string>>& inventory = {}) {
        Wallet w = StartWallet(inventory);
        Hero(w).transform().SetPosition(kAway);
        Play(0.05);
        return w;
    }
    static PlayerControllerBase& Hero(const Wallet& w) { return *w.scene.gm->pcBase.get(); }
    // Moves the player onto `pickup` (or away) and lets a physics step see it.
    void Step(PlayerControllerBase& player, glm::vec3 at, double seconds = 0.05) {
        // Setting the position alone touches nothing; the contact is found in the physics steps
        // that Play runs afterwards.
        player.transform().SetPosition(at);
        Play(seconds);
    }
};

TEST_F(PickupTouch, ItIsCollectedAfterAThirdOfASecondAndFliesIntoThePlayer) {
    Wallet w = StartAway({{"cash", "0"}});
    w.scene.fx->badgePickupSound = "CashPickup";
    PickupBase* pickup = LayPickup({4, 0, -30}, CarryableType::Cash, 15);
    // The Ref turns false once the object is destroyed. The raw pickup pointer does not, so it may
    // be read only while the Ref still holds.
    engine::Ref<engine::GameObject> object = &pickup->gameObject();
    LogCapture log;
    // The short step keeps the sums clear of the 0.3 s limit: 0.04 + 0.2 = 0.24 s is still
    // waiting, and another 0.1 makes 0.34 s, just past it.
    Step(Hero(w), {4, 0, -30}, 0.04);  // the step that sees the touch
    EXPECT_TRUE(pickup->isPickedUp);
    EXPECT_EQ(Held("cash"), "0") << "nothing yet";
    Play(0.2);
    EXPECT_EQ(Held("cash"), "0") << "still waiting";
    EXPECT_EQ(pickup->pickedUpByTransform.get(), nullptr);
    const glm::vec3 lying = pickup->transform().position();
    EXPECT_EQ(lying, glm::vec3(4, 0, -30)) << "it does not move while it waits";
    Play(0.1);
    EXPECT_EQ(Held("cash"), "15");
    EXPECT_EQ(StoredHeld("cash"), "15");
    EXPECT_EQ(pickup->pickedUpByTransform.get(), &Hero(w).transform());
    EXPECT_EQ(log.Count("PlaySoundFX:CashPickup"), 1);

    // The flight: toward the player's position + the offset, smaller every frame.
    const float scale = pickup->transform().localScale().x;
    Play(0.1);
    ASSERT_TRUE(object);
    EXPECT_LT(pickup->transform().localScale().x, scale);
    // The target is one unit above the player's position, and the pickup lay exactly at that
    // position, so the flight starts 1 unit away and any approach brings the distance below 1.
    EXPECT_LT(glm::distance(pickup->transform().position(), glm::vec3(4, 1, -30)),
              glm::distance(lying, glm::vec3(4, 1, -30)));
    int frames = 0;
    // The Ref is tested before the pickup is read, so a destroyed pickup is never touched. The cap
    // of 120 frames ends the loop if the flight never arrives.
    while (object && !pickup->hasVanished() && frames < 120) {
        world().Step(kFrame);
        ++frames;
    }
    ASSERT_TRUE(object) << "hidden first";
    EXPECT_TRUE(pickup->hasVanished()) << "close enough to the player within two seconds";
    EXPECT_FALSE(object->activeSelf());
    // The two waits bracket the one-second delay: after 0.9 s the hidden object still exists,
    // after 1.05 s it is gone.
    Play(0.9);
    EXPECT_TRUE(object);
    Play(0.15);
    EXPECT_FALSE(object) << "destroyed a second after it vanished";
    EXPECT_EQ(Held("cash"), "15") << "given once";
    EXPECT_EQ(log.Count("CreateFloatingResource +15"), 1);
}

TEST_F(PickupTouch, AtTheCapItStaysWithItsGlowAndIsCollectedOnceThePlayerHasSpent) {
    Wallet w = StartAway({{"cash", "100"}});
    PickupBase* pickup = LayPickup({0, 0, -34}, CarryableType::Cash, 10);
    Step(Hero(w), {0, 0, -34});
    Play(0.4);
    EXPECT_FALSE(pickup->isPickedUp) << "refused: lying again";
    EXPECT_EQ(Held("cash"), "100");
    EXPECT_EQ(pickup->transform().position(), glm::vec3(0, 0, -34));
    EXPECT_EQ(pickup->pickedUpByTransform.get(), nullptr);

    // The cap is checked against what is held before the pickup is added, and the sum is not cut
    // down to it: 100 refuses the 10, while 99 accepts them all and ends at 109.
    w.wallet->DeductItem(CarryableType::Cash, 1);
    Play(0.3);
    EXPECT_FALSE(pickup->isPickedUp) << "standing on it is no new touch";
    Step(Hero(w), kAway);
    Step(Hero(w), {0, 0, -34});
    Play(0.35);
    EXPECT_EQ(Held("cash"), "109");
    EXPECT_NE(pickup->pickedUpByTransform.get(), nullptr);
}

TEST_F(PickupTouch, ASecondTouchDuringTheWaitIsIgnored) {
    Wallet w = StartAway();
    PickupBase* pickup = LayPickup({0, 0, -34}, CarryableType::Keys, 2);
    // These three steps take 0.15 s together, so the second arrival falls inside the 0.3 s wait.
    // Were it counted, the total would be 4 instead of 2. Keys are held under the inventory name
    // "skulls".
    Step(Hero(w), {0, 0, -34});
    Step(Hero(w), kAway);
    Step(Hero(w), {0, 0, -34});
    Play(0.5);
    EXPECT_EQ(Held("skulls"), "2");
    Step(Hero(w), kAway);
    // About 0.7 s after the first touch the pickup still exists, since it is destroyed only a
    // second after vanishing, so its position can be read to put the player right on it.
    Step(Hero(w), pickup->transform().position());
    Play(0.5);
    EXPECT_EQ(Held("skulls"), "2") << "a flying pickup gives nothing more";
}

TEST_F(PickupTouch, APickupThatDoesNotGoToTheInventoryStillFliesAndVanishes) {
    Wallet w = StartAway({{"cash", "3"}});
    PickupBase* pickup = LayPickup({0, 0, -34});
    pickup->shouldGoToInventory = false;
    engine::Ref<engine::GameObject> object = &pickup->gameObject();
    Step(Hero(w), {0, 0, -34});
    Play(3.0);
    EXPECT_FALSE(object);
    EXPECT_EQ(Held("cash"), "3");
    EXPECT_EQ(StoredHeld("cash"), "3");
}

TEST_F(PickupTouch, OnlyAPlayerThatStillExistsCollectsAndDecorationsAreNeverTouched) {
    Wallet w = StartAway();
    // A crate's collider is no player.
    PickupBase* pickup = LayPickup({10, 0, -30});
    engine::GameObject* crate = world().CreateGameObject("Crate");
    crate->transform().SetPosition({10, 0, -30});
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Play(0.5);
    EXPECT_FALSE(pickup->isPickedUp);

    // A decoration ignores the player.
    PickupBase* decoration = LayPickup({0, 0, -40});
    decoration->isVisualOnly = true;
    Step(Hero(w), {0, 0, -40});
    Play(0.4);
    EXPECT_FALSE(decoration->isPickedUp);
    // The wallet started empty, so lacking even 1 cash shows that neither the crate nor the
    // decoration led to a payment.
    EXPECT_FALSE(w.wallet->HasEnoughCurrency(CarryableType::Cash, 1));

    // The control lock does not stop a collection; a player destroyed during the wait does.
    Hero(w).isControllable = false;
    // This is the pickup the crate was standing on, so collecting it now shows that it was
    // collectable all along. Laid without a type or amount, it gives 10 cash.
    Step(Hero(w), {10, 0, -30});
    Play(0.35);
    EXPECT_EQ(Held("cash"), "10");
    PickupBase* last = LayPickup({20, 0, -30});
    Step(Hero(w), {20, 0, -30});
    // The player has to be destroyed while the wait is running, so the touch must already be
    // registered; only about 0.05 s of the 0.3 s has passed here.
    ASSERT_TRUE(last->isPickedUp);
    engine::Object::Destroy(&Hero(w).gameObject());
    Play(0.4);
    EXPECT_FALSE(last->isPickedUp) << "back to lying";
    EXPECT_EQ(Held("cash"), "10");
}

TEST_F(PickupTouch, ThrownLootGlowsUntilItIsCollectedAndTheGlowIsGreenForCash) {
    // Not StartAway: it would put the hero at (0, 0, -30), the very spot where the cash is thrown
    // below.
    Wallet w = StartWallet();
    w.scene.fx->lootGlow = {"LootGlow"};
    w.scene.fx->lootGlowGreen = {"LootGlowGreen"};
    w.scene.fx->skullPickup = {"SkullPickup"};
    w.scene.fx->SpawnPickupsAtPosition(w.scene.fx->cashPickup, 1, {0, 0, -30}, 0.0f, 0.1f, true, 4);
    w.scene.fx->SpawnPickupsAtPosition(w.scene.fx->skullPickup, 1, {6, 0, -30}, 0.0f, 0.1f, true, 1);
    std::vector<PickupBase*> pickups = engine::Object::FindObjectsOfType<PickupBase>();
    ASSERT_EQ(pickups.size(), 2u);
    for (PickupBase* p : pickups) {
        ASSERT_NE(p->fxInstance.get(), nullptr);
        EXPECT_EQ(p->fxInstance->transform().parent(), &p->transform());
        EXPECT_EQ(p->fxInstance->name(), p->pickupCarryableType == CarryableType::Cash ? "LootGlowGreen" : "LootGlow");
    }
    // The real cash template: collected by walking over it, its glow gone with a light pulse.
    PickupBase* cash = pickups[0]->pickupCarryableType == CarryableType::Cash ? pickups[0] : pickups[1];
    // Held separately so that the glow's own end can be checked after the pickup has been
    // collected.
    engine::Ref<engine::GameObject> glow = cash->fxInstance;
    HapticsManager* haptics = world().CreateGameObject("Haptics")->AddComponent<HapticsManager>();
    Play(0.5);
    ASSERT_TRUE(haptics->isHapticOn);
    LogCapture log;
    Hero(w).transform().SetPosition(cash->transform().position());
    Play(0.4);
    EXPECT_EQ(Held("cash"), "4");
    EXPECT_FALSE(glow);
    EXPECT_EQ(log.Count("HapticsManager: Light"), 1);
}

TEST_F(PickupTest, TheShipCollectsLootAtSea) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    Wallet w = StartWallet({{"cash", "0"}}, setup);
    Play(0.7);  // the ship is out
    PlayerControllerBoat* ship = w.scene.gm->pcBoat.get();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(w.scene.gm->pcBase.get(), ship);
    Touchable(*ship);
    // The ship waits about 57 units from where the loot will land, so moving there later is a
    // fresh touch.
    ship->transform().SetPosition({100, 0, 100});
    Play(0.05);
    w.scene.fx->SpawnPickupsAtPosition(w.scene.fx->cashPickup, 1, {60, 0, 60}, 0.0f, 0.5f, true, 25);
    Play(0.6);  // landed and active
    ship->transform().SetPosition({60, 0, 60});
    Play(0.5);
    EXPECT_EQ(Held("cash"), "25");
    // A vanished pickup stays on, inactive, for another second, so the list is empty only after
    // both the flight and that second are over.
    Play(3.0);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<PickupBase>(true).empty()) << "flown into the ship and gone";
}

}  // namespace
}  // namespace wallet_tests
