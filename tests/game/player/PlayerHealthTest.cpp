// The player's health: the level values and their factors, losses and gains, regeneration out
// of combat with its timing, the death handed to the game manager, and the labels over the player.

#include <cmath>
#include <optional>

#include "engine/ui/RectTransform.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerCanvas.h"
#include "tests/game/player/VitalsSceneFixture.h"

namespace vitals_tests {
namespace {

using PlayerHealthTest = VitalsSceneFixture;

// Tests on this setup play 0.7 s before they touch the ship; the hero gets 0.1 s or a single
// frame.
SceneSetup AtSea() {
    SceneSetup sea;
    sea.area = Area::OpenSeaWater;
    return sea;
}

// The level value loses its fraction before the factors apply: the knight's maximum is 100 × 1.2 ×
// 1.5 = 180, where 100.9 would give 181.62. The galleon's is 160 × 1.5 × 2 = 480. The current
// health takes no factor, so a player with a raised maximum starts below it.
TEST_F(PlayerHealthTest, TheLevelsHealthIsTheStartAndTheFactorsRaiseOnlyTheMaximum) {
    struct Case {
        const char* name;
        bool ship;
        const char* skin;  // the equipped skin of that player
        float power;       // PowerMode.hpMultiplier
        float regenUpgrade;
        float current;
        float maximum;
        // Holds the upgrade and the ship's doubling, but not power or skin: the knight with power
        // 1.5 still has 2.5, and the galleon 2.5 × 2 = 5. Those two factors come in when the
        // health is actually regenerated.
        float regenAmount;
    };
    // Level 1: hero 100.9, ship 160.5, regeneration 2.5.
    const Case cases[] = {
        {"hero, no factors", false, "default", 1.0f, 1.0f, 100.0f, 100.0f, 2.5f},
        {"hero, skin 1.2 and power 1.5", false, "knight", 1.5f, 1.0f, 100.0f, 180.0f, 2.5f},
        {"hero, regeneration upgrade", false, "default", 1.0f, 1.5f, 100.0f, 100.0f, 3.75f},
        {"ship, skin 1.5 and power 2", true, "galleon", 2.0f, 1.0f, 160.0f, 480.0f, 5.0f},
        {"ship, regeneration upgrade", true, "defaultShip", 1.0f, 1.5f, 160.0f, 160.0f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().DeleteAll();  // each case a first run
        SceneSetup setup = c.ship ? AtSea() : SceneSetup{};
        (c.ship ? setup.firstRun.activeShipSkin : setup.firstRun.activeHumanSkin) = c.skin;
        Vitals v = StartVitals(setup);
        v.power->hpMultiplier = c.power;
        Play(c.ship ? 0.7 : kFrame);
        PlayerControllerBase* player = Player(v.scene);
        ASSERT_NE(player, nullptr);
        PlayerHealth* health = player->playerHealth.get();
        health->regenMultiplier = c.regenUpgrade;
        // The multiplier was assigned after the scene had been played, so the values are worked
        // out again from it here.
        health->SetValues();
        EXPECT_EQ(health->currentHealth, c.current);
        // A factor such as 1.2 has no exact float form, so the products are compared with a
        // float's tolerance; the current health is a whole number and is compared exactly.
        EXPECT_FLOAT_EQ(health->maximumHealth, c.maximum);
        EXPECT_FLOAT_EQ(health->regenAmount, c.regenAmount);
        // The allies' bonus is neutral at 1, so the expected maximums rest on skin and power
        // alone.
        EXPECT_EQ(v.scene.gm->bonusHpTotalFromAllies, 1.0f);
        EndWorld();
    }
}

TEST_F(PlayerHealthTest, SetValuesStartsOverAtTheLevelValueAndTheBarFollowsEveryFrame) {
    Vitals v = StartVitals();
    PlayerHealth* health = Player(v.scene)->playerHealth.get();
    engine::GameObject* bar = world().CreateGameObject("HealthBar");
    // The slider is attached before the first step, so the health already has it when it starts
    // and fills in both its maximum and its value.
    health->healthSlider = bar->AddComponent<engine::Slider>();
    world().Step(kFrame);  // the health starts
    EXPECT_EQ(health->healthSlider->maxValue(), 100.0f);
    EXPECT_EQ(health->healthSlider->value(), 100.0f);

    // Power mode starts: back to the level value under a doubled maximum, healed to it.
    v.power->hpMultiplier = 2.0f;
    health->SetValues();
    EXPECT_EQ(health->currentHealth, 100.0f);
    EXPECT_EQ(health->maximumHealth, 200.0f);
    // The bar's maximum changes within SetValues, with no frame stepped in between; the bar's
    // value after a loss is read only once a frame has run.
    EXPECT_EQ(health->healthSlider->maxValue(), 200.0f);
    LogCapture log;
    health->ModifyHealth(50000.0f, false, nullptr);
    EXPECT_EQ(health->currentHealth, 200.0f) << "capped at the maximum";
    // The log gives the sum before the cap: 100 + 50000 = 50100, although the health itself ends
    // at 200.
    EXPECT_NE(log.Find("Current Health 100 <color=lime>(+50000)</color> = 50100"), nullptr);
    EXPECT_FALSE(health->isInCombat) << "a gain is no combat";

    health->ModifyHealth(-37.0f, false, nullptr);
    EXPECT_NE(log.Find("Current Health 200 <color=red>(-37)</color> = 163"), nullptr);
    EXPECT_TRUE(health->isInCombat);
    world().Step(kFrame);
    EXPECT_EQ(health->healthSlider->value(), 163.0f);

    // And ends: the level value again, also from above it.
    v.power->hpMultiplier = 1.0f;
    health->SetValues();
    EXPECT_EQ(health->currentHealth, 100.0f);
    EXPECT_EQ(health->maximumHealth, 100.0f);
}

// The time (from the first loss) at which the health first rises, with losses of 10 at `losses`.
std::optional<double> RegenStart(engine::World& world, PlayerHealth& health, std::vector<double> losses) {
    // Runs at most 12 s in frames of 1/60 s, well past the latest expected start of 6.5 s, and
    // returns nullopt if the health has not risen by then. The losses must be in ascending order,
    // because only the next one is compared with the clock.
    constexpr double dt = 1.0 / 60.0;
    double t = 0.0;
    size_t next = 0;
    float last = health.currentHealth;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        // The clock is a sum of 1/60 steps and can land a hair under 1.5 or 2.5; the small margin
        // keeps such a loss from slipping a frame. The loop, rather than a single test, lets
        // losses due in the same frame all land.
        while (next < losses.size() && losses[next] <= t + 1e-9) {
            health.ModifyHealth(-10.0f, false, nullptr);
            ++next;
        }
        // Read after the losses and before the step, so that the comparison sees only what the
        // step did. Read earlier, a loss of 10 would hide a small rise in the same frame.
        last = health.currentHealth;
        world.Step(dt);
        t += dt;
        if (health.currentHealth > last) return t;
    }
    return std::nullopt;
}

// The wait has two parts: 2 s until the combat call, then 2 s on the timer, so one loss at 0 gives
// 4.0. In the last case the timer has run only 0.5 s when the loss at 2.5 s resets it, which gives
// 2.5 + 2 + 2 = 6.5.
TEST_F(PlayerHealthTest, RegenerationWaitsTwoSecondsAfterTheCombatCallThatFollowsALoss) {
    struct Case {
        const char* name;
        std::vector<double> losses;
        double regenStart;
    };
    const Case cases[] = {
        {"one loss", {0.0}, 4.0},
        // The first loss's call ends combat at 2 s; the timer, reset at 1.5 s, runs from there.
        {"a second loss in combat", {0.0, 1.5}, 4.0},
        // Combat ends at 2 s, starts again at 2.5 s and ends at 4.5 s.
        {"a second loss after combat", {0.0, 2.5}, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vitals v = StartVitals();
        Play(0.1);
        PlayerHealth* health = Player(v.scene)->playerHealth.get();
        const std::optional<double> start = RegenStart(world(), *health, c.losses);
        // Stops here if the health never rose, since the next line dereferences the optional.
        ASSERT_TRUE(start.has_value());
        EXPECT_NEAR(*start, c.regenStart, 0.05);
        EndWorld();
    }
}

TEST_F(PlayerHealthTest, CombatEndsWithTheFirstCallTheTimerFreezesInCombatAndCountsAfter) {
    Vitals v = StartVitals();
    Play(0.1);
    PlayerHealth* health = Player(v.scene)->playerHealth.get();
    // A leftover value, so that the zero checked below can only come from the loss resetting the
    // timer.
    health->outOfCombatTimer = 0.7f;
    health->ModifyHealth(-10.0f, false, nullptr);
    EXPECT_TRUE(health->isInCombat);
    EXPECT_EQ(health->outOfCombatTimer, 0.0f);
    Play(1.5);
    health->ModifyHealth(-10.0f, false, nullptr);
    // This reaches 1.95 s after the first loss, and the next 0.1 s goes past 2 s. Had the second
    // loss at 1.5 s restarted the countdown, combat would last until 3.5 s and the check after it
    // would fail.
    Play(0.45);
    EXPECT_TRUE(health->isInCombat);
    EXPECT_EQ(health->outOfCombatTimer, 0.0f) << "frozen in combat";
    Play(0.1);
    EXPECT_FALSE(health->isInCombat) << "the first loss's call, 2 s after it";
    Play(1.0);
    EXPECT_NEAR(health->outOfCombatTimer, 1.0f, 0.05f);
    // Now about 4.05 s after the first loss, so the second loss's own call, due at 3.5 s, has
    // passed as well.
    Play(1.0);
    EXPECT_FALSE(health->isInCombat) << "the second loss's call changes nothing";
}

TEST_F(PlayerHealthTest, TheShipRegeneratesTwiceAsFastAsTheHeroAtTheSameLevelAndUpgrade) {
    struct Case {
        bool ship;
        float perSecond;  // 2.5 × the upgrade's 1.5 (the power and skin factors are 1), twice at sea
    };
    for (const Case c : {Case{false, 3.75f}, Case{true, 7.5f}}) {
        SCOPED_TRACE(c.ship ? "ship" : "hero");
        Vitals v = StartVitals(c.ship ? AtSea() : SceneSetup{});
        Play(c.ship ? 0.7 : 0.1);
        PlayerHealth* health = Player(v.scene)->playerHealth.get();
        health->regenMultiplier = 1.5f;
        health->SetValues();
        health->ModifyHealth(-50.0f, false, nullptr);
        // Just past the 4 s of combat and timer, so regeneration is already running when the
        // measured two seconds begin.
        Play(4.2);
        const float before = health->currentHealth;
        // The two measured seconds must fit under the maximum, or the cap would cut the gain
        // short. The hero, at about 51 of 100, has to be below 92.5.
        ASSERT_LT(before, health->maximumHealth - 2.0f * c.perSecond);
        Play(2.0);
        EXPECT_NEAR(health->currentHealth - before, 2.0f * c.perSecond, 0.05f * c.perSecond);
        EndWorld();
    }
}

TEST_F(PlayerHealthTest, RegenerationCountsThePowerAndSkinFactorsAgainAndStopsAtTheMaximum) {
    SceneSetup setup;
    setup.firstRun.activeHumanSkin = "knight";  // health 1.2
    Vitals v = StartVitals(setup);
    // Set before the first frame, so the starting health already counts it: 100 × 1.2 × 2 = 240,
    // with no call to SetValues here.
    v.power->hpMultiplier = 2.0f;
    Play(0.1);
    PlayerHealth* health = Player(v.scene)->playerHealth.get();
    ASSERT_FLOAT_EQ(health->maximumHealth, 240.0f);
    health->ModifyHealth(-90.0f, false, nullptr);  // 10 of 240
    Play(4.2);
    const float before = health->currentHealth;
    Play(1.0);
    EXPECT_NEAR(health->currentHealth - before, 2.0f * 1.2f * 2.5f, 0.1f);  // 6 a second
    // From about 17 the health needs some 37 s at 6 a second to reach 240, so a minute leaves
    // ample time in which it could overshoot if it were not capped.
    Play(60.0);
    EXPECT_EQ(health->currentHealth, health->maximumHealth);
}

TEST_F(PlayerHealthTest, ALethalLossHandsTheDeathOverOnceAndOnlyAnAttackersReportsTheLostLevel) {
    for (bool attacker : {false, true}) {
        SCOPED_TRACE(attacker ? "an NPC's hit" : "a hit without an attacker");
        // The stored death count is expected to be 1 in both passes, so the second must not
        // inherit the first one's profile.
        store().DeleteAll();
        Vitals v = StartVitals();
        Play(0.1);
        PlayerHealth* health = Player(v.scene)->playerHealth.get();
        NPC* npc = attacker ? world().CreateGameObject("Enemy")->AddComponent<NPC>() : nullptr;
        LogCapture log;
        health->ModifyHealth(-99.0f, false, npc);
        EXPECT_FALSE(health->isDead);
        EXPECT_EQ(log.Count("Player died"), 0);
        // The first hit leaves 1 of 100, so this one lands on zero exactly: death comes at 0, not
        // only below it.
        health->ModifyHealth(-1.0f, false, npc);  // exactly 0
        EXPECT_TRUE(health->isDead) << "the game manager marks it at once";
        EXPECT_NE(log.Find("<color=white> ----- Player died ----- </color>"), nullptr);
        EXPECT_NE(log.Find("Current Health 1 <color=red>(-1)</color> = 0"), nullptr);
        // The hero falls: its animator stops and the ragdoll takes over.
        ASSERT_NE(Player(v.scene)->animationPlayer.get(), nullptr);
        EXPECT_FALSE(Player(v.scene)->animationPlayer->enabled());
        const auto reports = v.scene.services->CallsOf("LogLevelFinishEvent");
        if (attacker) {
            EXPECT_EQ(reports, (std::vector<QEL::ServicesCall>{{"LogLevelFinishEvent", {"false"}}}));
        } else {
            EXPECT_TRUE(reports.empty());
        }

        // Later losses change the number only; regeneration stays off.
        health->ModifyHealth(-20.0f, false, npc);
        // A dead player's health is not held at zero: 0 - 20 stays -20.
        EXPECT_EQ(health->currentHealth, -20.0f);
        // Twice the usual 4 s wait, so a living player would have begun to regenerate by now.
        Play(8.0);
        EXPECT_EQ(health->currentHealth, -20.0f);
        EXPECT_EQ(log.Count("Player died"), 1);
        EXPECT_EQ(v.scene.services->CallsOf("LogLevelFinishEvent").size(), attacker ? 1u : 0u);
        // The death is counted with or without an attacker, and the loss that came after it adds
        // nothing.
        EXPECT_EQ(gamecore_tests::GameSceneFixture::AttributeValue(*StoredProfile(), StorageKeys::kStatTotalDied), "1");
        EndWorld();
    }
}

TEST_F(PlayerHealthTest, TheHomePortHidesTheBarAndTheLabelsOverTheHero) {
    // The first area is the control: bar and canvas show there, so it is the port that hides them.
    for (Area area : {Area::Area1, Area::Port}) {
        SCOPED_TRACE(AreaName(area));
        SceneSetup setup;
        setup.area = area;
        Vitals v = StartVitals(setup);
        PlayerControllerBase* hero = Player(v.scene);
        PlayerHealth* health = hero->playerHealth.get();
        health->healthSlider = world().CreateGameObject("HealthBar")->AddComponent<engine::Slider>();
        world().Step(kFrame);
        const bool shown = area != Area::Port;
        EXPECT_EQ(health->healthSlider->gameObject().activeSelf(), shown);
        ASSERT_NE(hero->playerCanvas.get(), nullptr);
        EXPECT_EQ(hero->playerCanvas->gameObject().activeSelf(), shown);
        EXPECT_EQ(health->currentHealth, 100.0f) << "the health is set up all the same";
        EndWorld();
    }
}

// AddLabels belongs between StartVitals and the first step: in that frame the canvas notes where
// the level-up label rests, and AnimateUp later puts the label back at that place.
class PlayerCanvasTest : public VitalsSceneFixture {
protected:
    // The last two are components of one object: the group carries the fade, the rectangle the
    // movement.
    struct Labels {
        engine::Text* health = nullptr;
        engine::Text* level = nullptr;
        engine::CanvasGroup* levelUp = nullptr;
        engine::RectTransform* levelUpRect = nullptr;
    };
    // The hero's canvas with its three labels; the level-up label rests at (0, 40).
    Labels AddLabels(PlayerCanvas& canvas) {
        Labels l;
        auto label = [&](const char* name) {
            engine::GameObject* o = world().CreateGameObject(name);
            o->transform().SetParent(&canvas.transform(), false);
            return o;
        };
        l.health = label("Health")->AddComponent<engine::Text>();
        l.level = label("Level")->AddComponent<engine::Text>();
        engine::GameObject* up = label("LevelUp");
        l.levelUpRect = up->AddComponent<engine::RectTransform>();
        l.levelUpRect->anchoredPosition = {0.0f, 40.0f};
        l.levelUp = up->AddComponent<engine::CanvasGroup>();
        l.levelUp->alpha = 0.0f;
        canvas.playerHealthText = l.health;
        canvas.levelTextOnPlayer = l.level;
        canvas.levelUpCg = l.levelUp;
        return l;
    }
};

TEST_F(PlayerCanvasTest, TheLabelsShowTheWholeHealthAndTheLevel) {
    Vitals v = StartVitals();
    PlayerControllerBase* hero = Player(v.scene);
    Labels l = AddLabels(*hero->playerCanvas);
    world().Step(kFrame);
    EXPECT_EQ(l.health->text, "100");
    EXPECT_EQ(l.level->text, "1");
    struct Case {
        float health;
        const char* shown;
    };
    // Halves round away from zero: 64.5 shows 65, where rounding to even would give 64, and -12.5
    // shows -13. A player with 0.2 health left is still alive but reads 0.
    const Case cases[] = {{63.4f, "63"}, {63.5f, "64"}, {64.5f, "65"}, {0.2f, "0"}, {-12.5f, "-13"}};
    for (const Case& c : cases) {
        // Written straight to the field, past ModifyHealth, so the negative value brings no death
        // with it.
        hero->playerHealth->currentHealth = c.health;
        world().Step(kFrame);
        EXPECT_EQ(l.health->text, c.shown) << c.health;
    }
    v.scene.profile->player.playerLevel = 2;
    v.scene.profile->UpdateCurrentLevel();
    world().Step(kFrame);
    EXPECT_EQ(l.level->text, "2");
}

TEST_F(PlayerCanvasTest, TheLevelUpLabelRisesFromRestAndFadesAfterASecond) {
    Vitals v = StartVitals();
    PlayerCanvas* canvas = Player(v.scene)->playerCanvas.get();
    Labels l = AddLabels(*canvas);
    world().Step(kFrame);
    EXPECT_EQ(canvas->startPosLEvelUpAnim, glm::vec3(0.0f, 40.0f, 0.0f));

    l.levelUpRect->anchoredPosition = {0.0f, 500.0f};  // where an earlier animation left it
    // Starts from the noted rest position, not from where the label happens to be; otherwise
    // repeated level-ups would push it ever higher.
    canvas->AnimateUp();
    EXPECT_EQ(l.levelUpRect->anchoredPosition, glm::vec2(0.0f, 40.0f));
    EXPECT_EQ(l.levelUp->alpha, 1.0f);
    Play(0.95);
    EXPECT_GT(l.levelUpRect->anchoredPosition.y, 40.0f);
    EXPECT_LT(l.levelUpRect->anchoredPosition.y, 190.0f);
    EXPECT_EQ(l.levelUp->alpha, 1.0f) << "the fade waits a second";
    Play(0.3);
    EXPECT_GT(l.levelUp->alpha, 0.0f);
    EXPECT_LT(l.levelUp->alpha, 1.0f);
    Play(0.3);
    EXPECT_EQ(l.levelUpRect->anchoredPosition, glm::vec2(0.0f, 190.0f));
    EXPECT_EQ(l.levelUp->alpha, 0.0f);

    // The game manager's tween clearing stops both halfway.
    canvas->AnimateUp();
    // Halfway up and before the fade has begun, so the clearing has to cancel a running tween and
    // a waiting one.
    Play(0.5);
    v.scene.gm->ClearTweens();
    const glm::vec2 stopped = l.levelUpRect->anchoredPosition;
    // Two seconds in all since the start, longer than the whole animation. The unchanged position
    // and the alpha of 1 show that clearing neither finishes the tweens nor puts the label back.
    Play(1.5);
    EXPECT_EQ(l.levelUpRect->anchoredPosition, stopped);
    EXPECT_EQ(l.levelUp->alpha, 1.0f);
}

TEST_F(PlayerCanvasTest, WithoutAnActivePlayerTheLabelDoesNotMove) {
    Vitals v = StartVitals();
    PlayerCanvas* canvas = Player(v.scene)->playerCanvas.get();
    Labels l = AddLabels(*canvas);
    world().Step(kFrame);
    v.scene.gm->pcBase = nullptr;
    // With no player this leaves even the alpha alone, so the label stays hidden instead of
    // appearing at rest.
    canvas->AnimateUp();
    Play(2.0);
    EXPECT_EQ(l.levelUpRect->anchoredPosition, glm::vec2(0.0f, 40.0f));
    EXPECT_EQ(l.levelUp->alpha, 0.0f);
}

}  // namespace
}  // namespace vitals_tests
