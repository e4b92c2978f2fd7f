// The enemy's attacks (melee, gun, shotgun, a ship's cannon, a boss's special attack), the damage
// step of its swing, what a hit does to it, its numbers from the NPC level table, and its death
// with the rewards.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/scene/ObjectPool.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/AbilityBase.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/DamagePlayerOnCollision.h"
#include "game/npc/MoveToTransform.h"
#include "game/npc/NPC.h"
#include "game/npc/NPCManager.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcCalls.h"
#include "game/player/carry/DoubleCoins.h"
#include "game/player/carry/PickupBase.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/health/InfrontOfPlayerTrigger.h"
#include "game/player/health/PlayerHealth.h"
#include "game/poi/ChestPoi.h"
#include "game/poi/GateUnlock.h"
#include "game/progression/ChestPickup.h"
#include "game/services/ServicesManager.h"

namespace {

// A humanoid boss uses its special attack once its timer has reached this many seconds.
constexpr float kSpecialAttackReady = 3.0f;
// Seconds from the use of an ability until the boss decides whether it goes on chasing.
constexpr double kAbilityDone = 1.5;
// Bombs, cannon strikes and lava land within this square beside the player (+x, +z).
constexpr float kAbilitySpread = 10.0f;
// Seconds by which a boss ship's second shot trails its first; both then wait the same
// kCannonDelay before the ball appears.
constexpr double kSecondCannonball = 0.1;
// Seconds after its spawn at which the ball goes back to the pool, whether or not its flight has
// completed by then.
constexpr float kCannonballLife = 1.2f;
constexpr double kImpactWindow = 0.05;
constexpr double kShipDone = 1.5;
constexpr float kImpactLife = 2.0f;
constexpr float kHitEffectLife = 1.0f;
constexpr float kDeathEffectLife = 2.0f;
constexpr float kSinkingEffectLife = 5.0f;
// How hard a corpse is thrown back from the player: metres per second per metre of a part's height.
constexpr float kCorpseThrow = 2.2f;

// The ragdoll of `npc` thrown back from the player, its upper parts harder, so the corpse topples.
void ThrowCorpse(NPC& npc) {
    // The sideways speed grows with a part's height above the NPC's own position: a head 1.5 m up
    // gets 2.2 * 1.5 = 3.3 m/s, a foot at ground level gets none. Each part also gets 0.5 m/s
    // upward. With no active player the corpse falls backward from its own facing.
    const glm::vec3 at = npc.transform().position();
    const PlayerControllerBase* player = npc::ActivePlayer();
    glm::vec3 away = player != nullptr ? at - player->transform().position() : -npc.transform().forward();
    // Only the horizontal direction counts, so a player standing higher or lower doesn't drive the
    // corpse into the ground or up into the air.
    away.y = 0.0f;
    away = npc::NormalizedOrZero(away);
    for (const engine::Ref<engine::Rigidbody>& ref : npc.ragdollRbs) {
        engine::Rigidbody* part = ref.get();
        if (part == nullptr) continue;
        // Parts below the NPC's position are held at height 0; a negative height would throw them
        // toward the player.
        const float height = std::max(0.0f, part->position().y - at.y);
        part->SetVelocity(away * (kCorpseThrow * height) + glm::vec3(0.0f, 0.5f, 0.0f));
    }
}

}  // namespace

// ---------------------------------------------------------------- attacks

void NPC::Attack(engine::GameObject* target) {
    // Picks one attack per call, in a fixed order: the cannon for ships, then a boss's special
    // attack when it is ready, then the normal attack given by npcAttackType. The target is stored
    // and the NPC stopped before any of them starts.
    if (!isAlive) return;
    SetChasedObject(target);
    StopNpcAtSpot(false, false);
    npcState = NPCState::IsAttacking;

    // Ships return from this branch, so neither the special attack nor npcAttackType plays a part
    // for them, boss or not.
    if (npcType == NPCType::Ship) {
        ShipCannonAttack(cannonBallPrefab, cannonballSpawn.get());
        if (Boss) {
            const engine::Ref<NPC> self(this);
            // The delayed call holds a Ref and looks the NPC up again when it runs, because the
            // ship may be gone by then. Delayed calls further down follow the same pattern.
            CallLater(*this, kSecondCannonball, [self] {
                if (NPC* s = self.get()) s->ShipCannonAttack(s->cannonBallPrefab, s->cannonballSpawn.get());
            });
        }
        return;
    }

    // The order of the tests matters: SpecialAttack acts as soon as it is called, so it comes
    // last. At 2.9 seconds on the timer the boss attacks normally; at 3.0 it tries an ability, and
    // a false result still leads on to the normal attack.
    if (Boss && timeUntilNextSpecialAttack >= kSpecialAttackReady && SpecialAttack()) return;

    FXManager* fx = FXManager::Instance();
    // Without an FXManager the attacks still run, but with an empty bullet template.
    const engine::TemplateRef bullet = fx != nullptr ? fx->npcBulletBig : engine::TemplateRef{};
    switch (npcAttackType) {
        case NPCAttackType::Melee:
            MeleeAttack(animationPlayer.get(), BaseLayer, terrifiedAC, _Controller);
            if (fx != nullptr) {
                const std::string swing = fx->RandomSwordSound();
                if (!swing.empty()) fx->PlaySoundFX(swing, 0.2f);
            }
            break;
        case NPCAttackType::SubmachineRanged:
            // An enemy always aims at the player, even when it turned to face an ally.
            SubmachineAttack(animationPlayer.get(), BaseLayer, aimAtPlayerAc, _Controller, bullet, target, true);
            break;
        case NPCAttackType::ShotgunRanged:
            ShotgunAttack(animationPlayer.get(), BaseLayer, aimAtPlayerAc, _Controller, bullet, target, true);
            break;
    }
}

// Uses at most one ability per call: the first entry in the spawn data's list that can be placed
// ends the loop with true. False tells Attack to make a normal attack instead. The order of the
// list is therefore the order of preference.
bool NPC::SpecialAttack() {
    const SpawnDataNPC& data = referenceSpawnData;
    if (engine::Animator* animator = animationPlayer.get(); animator != nullptr && !data.abilityAnimationOnNPC.empty())
        animator->Play(data.abilityAnimationOnNPC, BaseLayer);
    if (data.abilities.empty()) return false;
    const PlayerControllerBase* player = npc::ActivePlayer();
    FXManager* fx = FXManager::Instance();
    if (player == nullptr || fx == nullptr) return false;
    // Read once, so all copies of one ability are scattered around the same point even though the
    // player may be moving.
    const glm::vec3 at = player->transform().position();
    const engine::Ref<NPC> self(this);

    for (const Abilities ability : data.abilities) {
        CallLater(*this, kAbilityDone, [self] {
            if (NPC* s = self.get()) s->DoWeContinueChasing();
        });
        if (ability == Abilities::SummonNPC) {
            SummonAbility* summon = InstantiateAs<SummonAbility>(fx->summonAbilityPrefab, at, glm::quat(1, 0, 0, 0));
            if (summon == nullptr) continue;
            summon->gameObject().SetActive(true);
            // The summon gets its spawn data before Activate, which starts it.
            summon->SetData(data.spawnDataForSummonAbility);
            summon->Activate();
            timeUntilNextSpecialAttack = 0.0f;
            return true;
        }
        const engine::TemplateRef* templ = nullptr;
        if (ability == Abilities::Bomb) templ = &fx->aoeAbilityPrefab;
        else if (ability == Abilities::Cannon) templ = &fx->cannonAbilityPrefab;
        else if (ability == Abilities::Lava) templ = &fx->lavaAbilityPrefab;
        // An entry that would place nothing (no template, a count of 0) is passed over, so the
        // boss goes on to its next ability or its normal attack.
        if (templ == nullptr || templ->empty() || data.abilityCount <= 0) continue;
        // Each copy draws its own spot. With the player at x 5, z 5 and draws of 3 and 8, it lands
        // at x 8, z 13, at the player's height.
        for (int i = 0; i < data.abilityCount; ++i) {
            engine::Random& random = engine::Services::RandomSource();
            const glm::vec3 spot =
                at + glm::vec3(random.Range(0.0f, kAbilitySpread), 0.0f, random.Range(0.0f, kAbilitySpread));
            engine::GameObject* copy = Instantiate(*templ, spot, glm::quat(1, 0, 0, 0));
            if (copy == nullptr) continue;
            copy->SetActive(true);
            // The damage goes to whichever ability component the copy carries, and must be set
            // before Activate below starts the ability with it.
            if (BombAbility* bomb = copy->GetComponent<BombAbility>()) bomb->damageOnExplosion = data.abilityDamage;
            if (CannonAbility* cannon = copy->GetComponent<CannonAbility>())
                cannon->damageOnExplosion = data.abilityDamage;
            if (LavaAbility* lava = copy->GetComponent<LavaAbility>()) lava->damageDealt = data.abilityDamage;
            if (AbilityBase* started = copy->GetComponent<AbilityBase>()) started->Activate();
            // The timer starts again only once a copy really exists.
            timeUntilNextSpecialAttack = 0.0f;
        }
        return true;
    }
    return false;
}

// Turns the ship toward the player and fires after kCannonDelay. The turn aims at where the player
// is now, while FireCannonball reads the position again, so the shot goes to where the player is
// at the moment of firing.
void NPC::ShipCannonAttack(const engine::TemplateRef& cannonBall, CannonballSpawnTransform* spawn) {
    engine::Log("<color=yellow>Attack of the ship on Player! </color>");
    PlayerControllerBase* player = npc::ActivePlayer();
    if (player == nullptr || !isAlive) return;
    engine::tween::LookAt(engine::Scheduler::Main(), transform(), player->transform().position(), 0.75)
        .SetId("ShipRotate");
    const engine::Ref<NPC> self(this);
    const engine::Ref<CannonballSpawnTransform> spawnRef(spawn);
    // The lambda needs its own copy of the template, since it runs long after this call and its
    // reference parameter are gone.
    const engine::TemplateRef ball = cannonBall;
    CallLater(*this, kCannonDelay, [self, ball, spawnRef] {
        // A ship that dies during the delay doesn't fire.
        if (NPC* s = self.get(); s != nullptr && s->isAlive) s->FireCannonball(ball, spawnRef);
    });
}

// Sends a pooled ball along an arc and does the harm at the landing point through a separate
// pooled impact object, not through the ball. The damage therefore depends on what that impact
// touches, not on the player having been the target.
void NPC::FireCannonball(const engine::TemplateRef& cannonBall, engine::Ref<CannonballSpawnTransform> spawn) {
    PlayerControllerBase* player = npc::ActivePlayer();
    if (player == nullptr) return;
    // Without a spawn point the shot starts from the ship itself.
    const glm::vec3 from = spawn ? spawn->transform().position() : transform().position();
    engine::GameObject* ball = engine::ObjectPool::Spawn(cannonBall, from, glm::quat(1, 0, 0, 0));
    if (ball == nullptr) return;
    ball->transform().SetPosition(transform().position());
    engine::ObjectPool::Despawn(ball, kCannonballLife);

    const glm::vec3 ship = transform().position();
    // Fixed for the whole flight, so a player who keeps moving can get out of the way.
    const glm::vec3 target = player->transform().position();
    // The peak lies halfway between the two, 25 units above their average height: a ship at (0, 0,
    // 0) and a player at (40, 0, 0) give (20, 25, 0).
    const glm::vec3 top = (target + ship) * 0.5f + glm::vec3(0.0f, 25.0f, 0.0f);
    const engine::Ref<NPC> self(this);
    const engine::Ref<engine::GameObject> ballRef(ball);
    const engine::Ref<PlayerControllerBase> playerRef(player);
    engine::tween::Path(engine::Scheduler::Main(), ball->transform(), {from, top, target}, kCannonFlight, 10, 0.1f)
        .OnComplete([self, ballRef, playerRef] {
            NPC* s = self.get();
            engine::GameObject* b = ballRef.get();
            // The ship, the ball or the player may have gone during the flight, and a ship that
            // was sunk meanwhile deals no damage. The ball is then left to its timed despawn.
            if (s == nullptr || b == nullptr || !playerRef || !s->isAlive) return;
            // Read before the ball goes back to the pool below.
            const glm::vec3 landed = b->transform().position();
            FXManager* fx = FXManager::Instance();
            if (fx != nullptr) {
                if (engine::GameObject* impact =
                        engine::ObjectPool::Spawn(fx->damagePlayerOnCollisionPrefab, landed, glm::quat(1, 0, 0, 0))) {
                    const engine::Ref<DamagePlayerOnCollision> hit = impact->GetComponent<DamagePlayerOnCollision>();
                    if (DamagePlayerOnCollision* h = hit.get()) {
                        h->dmg = s->damageToDeal;
                        // The impact object is reused: its last use left didDamage true, and
                        // without this reset it could not hurt again.
                        h->didDamage = false;
                        h->isAllied = false;
                    }
                    // The impact can hurt only for a moment.
                    CallLater(*s, kImpactWindow, [hit] {
                        if (DamagePlayerOnCollision* h = hit.get()) h->didDamage = true;
                    });
                    // The object stays for 2 seconds, long after the 0.05 seconds in which it can
                    // do harm.
                    engine::ObjectPool::Despawn(impact, kImpactLife);
                }
                if (engine::GameObject* splash =
                        npc::PooledEffect(fx->onShipHitFX, landed + glm::vec3(0.0f, 2.0f, 0.0f), 3.0f))
                    splash->transform().SetLocalScale(glm::vec3(10.0f));
            }
            engine::ObjectPool::Despawn(b);
            CallLater(*s, kShipDone, [self] {
                NPC* later = self.get();
                if (later != nullptr && npc::ActivePlayer() != nullptr) later->DoWeContinueChasing();
            });
        });
}

// Applies the swing to whatever stands in the front trigger at this moment, not to the chased
// object, so a target that stepped out in time isn't hit. The player comes first: if listed, only
// the player is hurt, and other NPCs are considered only otherwise.
void NPC::DoDamage() {
    if (!isAlive || wasKilled) return;
    InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get();
    if (sensor == nullptr) return;
    // Clears out entries whose objects are gone before the lists are read.
    sensor->RemoveMissing();
    if (engine::GameObject* playerObject = sensor->ListedPlayer()) {
        const engine::Transform* parent = transform().parent();
        engine::Log("<color=yellow>Player was hit by " + (parent != nullptr ? parent->gameObject().name() : name()) +
                    " </color>");
        // Hitting the player draws every ally onto this NPC. All get it as their target, but only
        // the non-aggressive ones have to be started; the target is set first so that StartChasing
        // already finds it.
        for (AllyNPC* ally : FindObjectsOfType<AllyNPC>()) {
            ally->SetChasedObject(&gameObject());
            if (ally->npcState == NPCState::NonAgressive) ally->StartChasing();
        }
        PlayerControllerBase* player = playerObject->GetComponent<PlayerControllerBase>();
        // ModifyHealth takes a change, so damage goes in as a negative number: 12 damage is passed
        // as -12.
        if (PlayerHealth* health = player != nullptr ? player->playerHealth.get() : nullptr)
            health->ModifyHealth(-damageToDeal, false, this);
        if (player != nullptr)
            npc::ShowFloatingText(npc::TruncatedDamageText(damageToDeal), npc::PlayerHealthLabel(*player),
                                  engine::Color{1, 0, 0, 1});
        return;
    }
    if (sensor->ListsAnyNpc())
        CheckForEnemiesInTriggerAndDamageThem(sensor, NpcTeam::Blue, damageToDeal, engine::Color{1, 0, 0, 1});
}

// ---------------------------------------------------------------- hits

void NPC::OnGetHitByEnemy(float damage, engine::GameObject* attacker) {
    // Once wasKilled is set further hits are ignored, so a dying NPC yields no more damage
    // achievements even before its death steps have run.
    if (wasKilled || !isAlive) return;
    engine::Log(":: OnGetHitByEnemy " + name() + " :: Attacker " + (attacker != nullptr ? attacker->name() : "none"));
    SetChasedObject(attacker);
    // Nothing is clamped here: 10 health hit for 25 becomes -15, and that is the value the bar is
    // refreshed from.
    health -= damage;
    RefreshHpBar();
    AggroOtherNPCsFromNpcArea();
    if (const FXManager* fx = FXManager::Instance())
        npc::PooledEffect(fx->npcBloodFx, transform().position() + glm::vec3(0.0f, 1.2f, 0.0f), kHitEffectLife,
                          &transform());
    FlashModel();
    // Only the achievement gets the whole number: a hit of 12.9 counts as 12 there, while health
    // loses the full 12.9.
    const int dealt = static_cast<int>(std::trunc(damage));
    if (npcType == NPCType::Humanoid) npc::AddAchievement("hitEnemy", 1);
    npc::AddAchievement("dealDamage", dealt);
}

void NPC::FlashModel() {
    // A second hit during a flash must not start another one: it would store the whitened colours
    // as the originals, and the model would stay pale after the restore.
    if (flashing_) return;
    flashing_ = true;
    flashed_.clear();
    for (const engine::Ref<engine::MeshRenderer>& ref : meshRenderers) {
        engine::MeshRenderer* renderer = ref.get();
        if (renderer == nullptr) continue;
        for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
            engine::Material& material = renderer->materials[i];
            // The colour is stored together with its renderer and material index before it is
            // blended toward white, so the restore below can find the exact place again.
            flashed_.push_back({ref, i, material.color});
            material.color = glm::mix(material.color, glm::vec4(1.0f), kFlashWhite);
        }
    }
    CallLater(*this, kFlashSeconds, [this] {
        for (const FlashedMaterial& f : flashed_) {
            engine::MeshRenderer* renderer = f.renderer.get();
            // The renderer may be gone or have fewer materials by now, so both are checked before
            // the colour is put back.
            if (renderer != nullptr && f.index < renderer->materials.size()) renderer->materials[f.index].color = f.color;
        }
        flashed_.clear();
        flashing_ = false;
    });
}

// Turns one table row into this NPC's numbers. For a row health of 100, a ship gets 200 and a boss
// ship 400, a boss on foot gets 100 in Area1 and 200 elsewhere, and any other NPC gets 100. Damage
// has a column of its own for ships, and for the rest depends on melee or ranged and on being a
// boss.
void NPC::RefreshWithLevelsData(int npcLevelToInit) {
    const NPCManager* manager = NPCManager::Instance();
    const NPCLevel* row = manager != nullptr ? manager->FindLevel(npcLevelToInit) : nullptr;
    // With no manager or no row, nothing below runs, so health, damage and rewards all stay as
    // they were.
    ENSURE_OR_RETURN(row != nullptr, "NPC: the NPC level table has no row for level " + std::to_string(npcLevelToInit) +
                                         "; " + name() + " keeps its numbers");
    const QELGameManager* gm = QELGameManager::Instance();
    // A missing game manager counts as Area1, which gives a boss the lower health.
    const bool inArea1 = gm == nullptr || gm->activeArea == Area::Area1;
    const bool melee = npcAttackType == NPCAttackType::Melee;
    float hp = row->npcHealth;
    if (npcType == NPCType::Ship) {
        hp = (Boss ? 4.0f : 2.0f) * row->npcHealth;
        damageToDeal = row->npcShipDamage;
    } else if (Boss) {
        hp = inArea1 ? row->npcHealth : 2.0f * row->npcHealth;
        damageToDeal = melee ? row->npcDamageMeleeBoss : row->npcDamageRangedBoss;
    } else {
        damageToDeal = melee ? row->npcDamageMelee : row->npcDamageRanged;
    }
    // Current health is filled up as well, so calling this on a wounded NPC also heals it.
    health = maxHealth = hp;
    countOfSpawnOnDeath = row->cashOnKilled;
    xpToGiveOnKilled = row->xpOnKilled;
    if (NPCCanvas* canvas = npcCanvas.get()) {
        if (engine::Text* level = canvas->levelText.get()) level->text = std::to_string(npcLevelToInit);
    }
    // Has to follow the health change, because the bar shows health divided by maxHealth.
    RefreshHpBar();
}

// The rotation that looks from this NPC toward the point; RangedAttackWide uses it to aim each
// bullet.
glm::quat NPC::GetAngleBetweenMeAndEnemy(glm::vec3 point) const {
    return npc::LookRotation(point - transform().position());
}

// The shot flies toward the target, but the damage step is DoDamage, called 0.1 seconds later on
// its own timer; it goes by the front trigger, whatever the shot is doing by then.
void NPC::RangedAttack() {
    engine::GameObject* target = chasedObject.get();
    FaceTarget(target);
    if (engine::Animator* animator = animationPlayer.get())
        animator->Play(aimAtPlayerAc, BaseLayer, 0.1f, 2.5f, engine::Animator::kFromStart);
    FXManager* fx = FXManager::Instance();
    // Without a target there is no shot and no effect, yet both timers below still run, so the NPC
    // doesn't get stuck in its attack.
    if (fx != nullptr && target != nullptr) {
        if (engine::GameObject* shot = Instantiate(fx->npcBulletBig, transform().position(), glm::quat(1, 0, 0, 0))) {
            if (MoveToTransform* mover = shot->GetComponent<MoveToTransform>()) {
                mover->useTransform = true;
                mover->continueAddingToZ = false;
                mover->targetToMoveTo = &target->transform();
                mover->offset = glm::vec3(0.0f, 4.0f, 0.0f);
            }
            Destroy(shot, 1.0f);
        }
        if (engine::GameObject* effect = Instantiate(fx->npcHit, transform().position(), glm::quat(1, 0, 0, 0)))
            Destroy(effect, 1.0f);
    }
    const engine::Ref<NPC> self(this);
    CallLater(*this, 0.1, [self] {
        if (NPC* s = self.get()) s->DoDamage();
    });
    CallLater(*this, 2.0, [self] {
        if (NPC* s = self.get()) s->DoWeContinueChasing();
    });
}

// Fires bulletCount bullets at once, each at its own random point of the player's target collider,
// which is what spreads them.
void NPC::RangedAttackWide() {
    if (engine::Animator* animator = animationPlayer.get())
        animator->Play(aimAtPlayerAc, BaseLayer, 0.1f, 2.5f, engine::Animator::kFromStart);
    const engine::Ref<NPC> self(this);
    CallLater(*this, 0.2, [self] {
        NPC* s = self.get();
        FXManager* fx = FXManager::Instance();
        const PlayerControllerBase* player = npc::ActivePlayer();
        const engine::Collider* aim = player != nullptr ? player->shootAtThisCollider.get() : nullptr;
        // Everything is looked up when the shot is due. If something is missing no bullets appear,
        // but the separate 2 second timer still brings the NPC back to its chase decision.
        if (s == nullptr || fx == nullptr || aim == nullptr) return;
        for (int i = 0; i < s->bulletCount; ++i) {
            const glm::vec3 point = GetRandomPoint(*aim);
            engine::GameObject* shot = Instantiate(fx->npcBulletBig, s->transform().position() + glm::vec3(0, 1, 0),
                                                   s->GetAngleBetweenMeAndEnemy(point));
            if (shot != nullptr) Destroy(shot, 4.0f);
        }
    });
    CallLater(*this, 2.0, [self] {
        if (NPC* s = self.get()) s->DoWeContinueChasing();
    });
}

// ---------------------------------------------------------------- death

void NPC::OnDie() {
    // Death has two stages. wasKilled is set at once, which blocks further hits and a second
    // OnDie, while isAlive stays true until DeathSteps runs from the scheduler.
    if (!isAlive || wasKilled) return;
    wasKilled = true;
    // Comes after wasKilled is set, since the check relies on that flag to tell dying enemies from
    // those still to beat.
    CheckForNpcs();
    const engine::Ref<NPC> self(this);
    CallLater(*this, 0.0, [self] {
        if (NPC* s = self.get()) s->DeathSteps();
    });
}

void NPC::CheckForNpcs() {
    QELGameManager* gm = QELGameManager::Instance();
    // Once the conquering animation has been played, later deaths don't report the area again.
    if (gm == nullptr || gm->alreadyPlayedAnimationForConquering) return;
    // Enemies still to beat: alive and not dying. Two enemies whose deaths start in one frame
    // both wait for their death steps, so "alive" alone would count the other one and neither
    // would be the last; a dying one has wasKilled set, so the second of them is.
    for (const NPC* other : FindObjectsOfType<NPC>()) {
        if (other != this && other->isAlive && !other->wasKilled) return;
    }
    gm->OnAreaConquered(this);
}

// The multiplier is cut to a whole number: 15 coins with a multiplier of 2 give 30, and a fraction
// such as the half in 1.5 would be lost.
int NPC::DropCash() const {
    const DoubleCoins* boost = DoubleCoins::Instance();
    const int factor = boost != nullptr ? static_cast<int>(boost->coinsMultiplier) : 1;
    return countOfSpawnOnDeath * factor;
}

void NPC::DeathSteps() {
    // Comes first, so that the calls below and delayed calls still pending, such as a cannon shot,
    // already find the NPC dead.
    isAlive = false;
    ++killsThisRun_;
    FXManager* fx = FXManager::Instance();
    // Kept from before the wreck starts to sink, so effects and pickups appear where the NPC died.
    const glm::vec3 at = transform().position();
    if (fx != nullptr) {
        if (engine::GameObject* puff = npc::PooledEffect(fx->onShipDeathFX, at + glm::vec3(0.0f, 1.5f, 0.0f), 3.0f))
            puff->transform().SetLocalScale(glm::vec3(2.0f));
    }
    ChangeToGrey();

    if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddToStatistic(StorageKeys::kStatTotalKills, 1.0f);

    if (npcType == NPCType::Ship) {
        // The wreck sinks off the navmesh: its agent stops following it down.
        if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
        if (fx != nullptr) {
            if (engine::GameObject* sinking =
                    npc::PooledEffect(fx->onShipDeathFX, at + glm::vec3(0.0f, 2.0f, 0.0f), kSinkingEffectLife))
                sinking->transform().SetLocalScale(glm::vec3(8.0f));
        }
        npc::AddAchievement("sinkShip", 1);
    } else {
        // The ragdoll is switched on before ThrowCorpse gives its bodies their velocities.
        Ragdollify(animationPlayer.get());
        ThrowCorpse(*this);
        npc::AddAchievement("killEnemy", 1);
    }

    if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddExp(xpToGiveOnKilled);
    if (NpcArea* area = npcArea.get()) area->RemoveNpcOnDeath(this);

    // The collider is switched off just below, so with gravity left on the main body would have
    // nothing to rest on and would drop through the ground.
    if (engine::Rigidbody* body = mainRb.get()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    if (fx != nullptr) npc::PooledEffect(fx->npcDeath, at, kDeathEffectLife, &transform());
    if (NPCCanvas* canvas = npcCanvas.get()) {
        if (engine::CanvasGroup* group = canvas->canvasGroup.get()) group->SetAlpha(0.0f);
        canvas->gameObject().SetActive(false);
    }
    if (PlayerControllerBase* player = npc::ActivePlayer()) {
        // The player's front trigger keeps its own list of NPCs, so the dead one is taken out here
        // by hand.
        if (InfrontOfPlayerTrigger* front = player->frontTrigger.get())
            std::erase_if(front->npcInTrigger, [this](const engine::Ref<NPC>& n) { return n.get() == this; });
    }

    // The spawn data's flag decides about the boss reward, whereas attacks and level numbers go by
    // the Boss field.
    if (referenceSpawnData.isBoss) {
        engine::Log("BOSS NPC DIED!!!!!!");
        npc::AddAchievement("killBoss", 1);
        BossDrop();
    } else if (fx != nullptr && !pickupBaseThatGetsSpawnedOnDeath.empty()) {
        fx->SpawnPickupsAtPosition(pickupBaseThatGetsSpawnedOnDeath, 1, at, 3.0f, 0.5f, true, DropCash());
    }

    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance())
        services->LogKillEvent(xpToGiveOnKilled, DropCash(), npcType == NPCType::Ship ? "ShipKill" : "HumanoidKill");
    // Runs after isAlive is false, so allies that were fighting this NPC choose again with it
    // already dead.
    for (AllyNPC* ally : FindObjectsOfType<AllyNPC>()) ally->DoWeChase();
    if (npcType == NPCType::Ship)
        engine::tween::LocalMove(engine::Scheduler::Main(), transform(), glm::vec3(0.0f, -28.0f, 0.0f), 5.0)
            .SetRelative(true);
    // The delay leaves the corpse or the sinking wreck in view for a while before it is removed.
    if (NPCManager* manager = NPCManager::Instance()) manager->DespawnNPC(this, NPCManager::kEnemyDespawnDelay);
    if (engine::MeshRenderer* rim = outline.get()) rim->outline = false;
}

void NPC::BossDrop() {
    // Chooses what the boss leaves. A dungeon comes before the carryable type and gives its chest
    // whatever the spawn data says; elsewhere Chest and Keys have their own templates and every
    // other type falls back to cash. Without a game manager the area counts as Area1, so not as a
    // dungeon.
    const QELGameManager* gm = QELGameManager::Instance();
    const Area area = gm != nullptr ? gm->activeArea : Area::Area1;
    const bool dungeon = area == Area::Dungeon1 || area == Area::Dungeon2;
    FXManager* fx = FXManager::Instance();
    engine::TemplateRef drop;
    if (dungeon) {
        drop = pickupBaseChest;
        if (GateUnlock* gate = Gate.get()) gate->OpenGate();
        else engine::LogError("NPC: the dungeon boss died and the scene has no gate to open");
        if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) services->LogLevelFinishEvent(true);
    } else if (referenceSpawnData.OnDieCarryableTypeGiven == CarryableType::Chest) {
        drop = pickupBaseThatGetsSpawnedOnDeathBoss;
    } else if (referenceSpawnData.OnDieCarryableTypeGiven == CarryableType::Keys) {
        drop = pickupBaseThatGetsSpawnedOnDeath;
    } else if (fx != nullptr) {
        drop = fx->cashPickup;
    }

    // The drop can still be empty here, for instance cash without an FXManager; then nothing is
    // placed, but the part after this block still runs.
    if (engine::GameObject* copy = drop.empty() ? nullptr : Instantiate(drop, transform().position(), glm::quat(1, 0, 0, 0))) {
        // A random heading about the vertical (the drop keeps standing upright).
        const float heading = engine::Services::RandomSource().Range(0.0f, 360.0f);
        copy->transform().SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f)));
        PickupBase* pickup = copy->GetComponent<PickupBase>();
        // Only cash takes its amount from this NPC; other pickups keep the amount set in their
        // template.
        if (pickup != nullptr && pickup->pickupCarryableType == CarryableType::Cash) pickup->amountToGive = DropCash();
        const PlayerControllerBase* active = gm != nullptr ? gm->pcBase.get() : nullptr;
        // While the player is in the boat the drop is 4.5 times as large, so a scale of 1 becomes
        // 4.5. The null test also covers a missing game manager, since active is null then and gm
        // isn't read.
        if (active != nullptr && active == gm->pcBoat.get())
            copy->transform().SetLocalScale(copy->transform().localScale() * 4.5f);
        if (referenceSpawnData.OnDieCarryableTypeGiven == CarryableType::Chest) {
            if (ChestPickup* chestDrop = copy->GetComponent<ChestPickup>())
                chestDrop->Init(referenceSpawnData.chestTierThisUnitGivesOnDeath);
        }
    }

    // Outside dungeons the boss's chest location is also switched on, whether or not a drop was
    // placed.
    if (!dungeon && gm != nullptr) {
        if (ChestPoi* chest = gm->chestPoiForBoss.get()) {
            chest->gameObject().SetActive(true);
            engine::Log("Boss is dead");
        }
    }
}
