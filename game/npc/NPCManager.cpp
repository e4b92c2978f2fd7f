/*
 * Reads the NPC level table into memory and builds the scene's allies, peasants and enemies from
 * shell templates. Init fills the table first, because FindLevel can answer from nothing else,
 * then starts the ally and peasant spawns; enemies are made later, on request from a spawn area.
 * Each kind follows the same path: instantiate a shell, find the NPC component inside it, fill a
 * SpawnDataNPC, call the component's Init, then adjust the result. Work that must wait runs
 * through CallLater, whose callbacks hold Refs and test them again, since an NPC can vanish during
 * the delay. Death ends in DespawnNPC, which hides the shell and does not destroy it.
 */
#include "game/npc/NPCManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcCalls.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/poi/CallAllyPoi.h"

namespace {

// Fills an NPCLevel's fields from the columns of the same names; remembers the first column that
// is missing or not a number of the field's kind.
class LevelRowReader {
public:
    // Keeps a reference to the row, so the row must outlive the reader; LoadData builds one reader
    // per loop pass for that reason.
    explicit LevelRowReader(const CsvRow& row) : row_(row) {}

    // NPCLevel::Fields calls this once per int column. After the first problem the remaining calls
    // do nothing, so the message names the earliest bad column in Fields order.
    void operator()(const char* column, int& field) {
        if (!problem_.empty()) return;
        if (std::optional<int> v = row_.Int(column)) field = *v;
        else Fail(column, "an integer");
    }
    void operator()(const char* column, float& field) {
        if (!problem_.empty()) return;
        if (std::optional<float> v = row_.Float(column)) field = *v;
        else Fail(column, "a number");
    }
    const std::string& problem() const { return problem_; }

private:
    // Text tells the two failures apart: no text means the column is absent, otherwise the message
    // quotes what stood there. A level cell holding abc gives: "level" is "abc", not an integer.
    void Fail(const char* column, const char* kind) {
        std::optional<std::string> text = row_.Text(column);
        if (!text) problem_ = std::string("no column \"") + column + "\"";
        else problem_ = std::string("\"") + column + "\" is \"" + *text + "\", not " + kind;
    }

    const CsvRow& row_;
    std::string problem_;
};

constexpr double kPeasantDelay = 0.1;
// The three ally delays form a sequence: the callback at 0.1 s chooses the position, the one at
// 0.2 s reads it, and the one at 0.6 s restores health. Keep them in this order when changing one.
constexpr double kAllyPlaceDelay = 0.1;
constexpr double kAllySettleDelay = 0.2;
// The ally's level refresh runs 0.5 s after its Init; its saved health comes back after that.
constexpr double kAllyHealthDelay = 0.6;
constexpr float kAllyNavSearch = 120.0f;
constexpr float kPeasantWander = 6.0f;
constexpr float kDespawnEffectLife = 2.0f;

}  // namespace

void NPCManager::Init() {
    LoadData();
    SpawnAlliedNpc();
    SpawnPeasantNpc();
}

void NPCManager::LoadData() {
    // Emptied before the read, so a failed read leaves an empty table and not rows from an earlier
    // load.
    npcLevels.clear();
    const std::vector<CsvRow> rows = CSVReader::Read(csvFileName);
    ENSURE_OR_RETURN(!rows.empty(),
                     "NPCManager: the NPC level table \"" + csvFileName + "\" has no rows; no NPC has its numbers");
    for (const CsvRow& row : rows) {
        // A fresh row for each line: one that fails halfway is dropped whole, and its partly
        // filled values never reach npcLevels.
        NPCLevel level;
        LevelRowReader reader(row);
        level.Fields(reader);
        if (!reader.problem().empty()) {
            engine::LogError("NPCManager: " + csvFileName + " line " + std::to_string(row.line) +
                             " skipped: " + reader.problem());
            continue;
        }
        npcLevels.push_back(level);
    }
}

// A linear search in file order, so the earlier of two rows with the same level wins. The pointer
// leads into npcLevels and is invalid once LoadData runs again.
const NPCLevel* NPCManager::FindLevel(int level) const {
    for (const NPCLevel& row : npcLevels)
        if (row.level == level) return &row;
    return nullptr;
}

// A row whose template is empty is passed over, so a later row with the same id can still supply
// the model. The pointer leads into npcPrefabs and must not be kept across a change to that
// vector.
const engine::TemplateRef* NPCManager::FindModel(const std::string& npcId) const {
    for (const NpcPrefab& row : npcPrefabs)
        if (row.npcId == npcId && !row.npcPrefab.empty()) return &row.npcPrefab;
    return nullptr;
}

NPC* NPCManager::SpawnEnemyNPCSpawnData(NpcArea* na, engine::Transform* spawnPoint, SpawnDataNPC& data) {
    ENSURE_OR_RETURN_VALUE(spawnPoint != nullptr, nullptr,
                           "NPCManager: no spawn point for \"" + data.charId + "\"; the spawn is skipped");
    // Parenting the shell to the spawn point is what marks the point as taken:
    // NpcArea::GetRandomPoint accepts a point only while it has no children.
    engine::GameObject* shell = Instantiate(npcPrefab, spawnPoint->position(), glm::quat(1, 0, 0, 0), spawnPoint);
    NPC* npc = shell != nullptr ? shell->GetComponentInChildren<NPC>(true) : nullptr;
    // The shell goes before the check below returns; otherwise an NPC-less shell would stay in the
    // scene and keep its spawn point occupied.
    if (npc == nullptr && shell != nullptr) Destroy(shell);
    ENSURE_OR_RETURN_VALUE(npc != nullptr, nullptr, "NPCManager: the enemy shell \"" + npcPrefab.name + "\" gives no NPC");
    shell->SetName(engine::Format("NPC {0} CharId:{1} // Level:{2} // isBoss:{3}",
                                  {std::to_string(engine::Services::RandomSource().Range(0, 10000)), data.charId,
                                   std::to_string(data.npcLevel), data.isBoss ? "True" : "False"}));
    // Init receives the caller's own entry, not a copy, so changes it makes to data carry over to
    // the next spawn from that entry.
    npc->Init(data);
    if (!npc->npcMesh) {
        // Init logged why (no model row): an NPC without a model is no enemy to fight.
        Destroy(shell);
        return nullptr;
    }
    // Set after Init, so the area is not yet assigned here while Init runs.
    npc->npcArea = na;
    return npc;
}

void NPCManager::SpawnAlliedNpc() {
    engine::Log("SpawnAlliedNpc");
    QELGameManager* gm = QELGameManager::Instance();
    if (gm == nullptr || gm->activeArea == Area::OpenSeaWater || gm->activeArea == Area::Port) return;
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->player.allies) return;
    const PlayerControllerBase* player = gm->pcBase.get();
    // Without a player the allies start at the world origin.
    const glm::vec3 at = player != nullptr ? player->transform().position() : glm::vec3(0.0f);

    // The loop walks a copy, so it stays valid even if code reached from an ally's Init changes
    // the profile's list.
    const std::vector<AlliesData> saved = profile->player.allies->allies;
    for (const AlliesData& entry : saved) {
        for (const NpcPrefab& row : npcPrefabs) {
            if (row.npcId != entry.allyNpcId) continue;
            // An empty ally template ends the whole function, because no other entry could be
            // built either; a shell without an AllyNPC, further down, costs just that one ally.
            ENSURE_OR_RETURN(!npcAllied.empty(), "NPCManager: no ally shell to re-create \"" + entry.allyNpcId + "\" with");
            engine::GameObject* shell = Instantiate(npcAllied, at, glm::quat(1, 0, 0, 0));
            AllyNPC* ally = shell != nullptr ? shell->GetComponentInChildren<AllyNPC>(true) : nullptr;
            if (ally == nullptr) {
                engine::LogError("NPCManager: the ally shell \"" + npcAllied.name + "\" gives no AllyNPC");
                if (shell != nullptr) Destroy(shell);
                continue;
            }
            // Both ids are assigned before Init, so they are already in place while it runs.
            ally->allyNpcId = row.npcId;
            ally->uniqueId = entry.uniqueAllyId;
            SpawnDataNPC data;
            data.charId = row.npcId;
            data.attackType = NPCAttackType::ShotgunRanged;
            // The ally takes the player's present level; of the saved entry, only the ids and the
            // health are used here.
            data.npcLevel = profile->player.playerLevel;
            ally->Init(data);

            const engine::Ref<AllyNPC> allyRef(ally);
            const engine::Ref<engine::GameObject> shellRef(shell);
            // Shared by the next two callbacks: the first writes the chosen position, the second
            // applies it. It starts as the player's position, which therefore remains the fallback
            // when no follow spot or no navigation mesh point is found.
            auto spawnPosition = std::make_shared<glm::vec3>(at);
            CallLater(*this, kAllyPlaceDelay, [allyRef, shellRef, spawnPosition] {
                AllyNPC* a = allyRef.get();
                if (a == nullptr) return;
                engine::GameObject* spot = a->followTransform.get();
                ENSURE_OR_RETURN(spot != nullptr, "NPCManager: " + a->name() + " has no follow spot; it stays where it was made");
                if (FindObjectOfType<CallAllyPoi>() != nullptr) {
                    // With a CallAllyPoi in the scene, the follow spot is first snapped to the
                    // navigation mesh within kAllyNavSearch, and the shell root moves there too.
                    // Without one, the spot is taken as it is and just the ally itself moves, in
                    // the next callback.
                    const engine::NavMeshHit hit =
                        engine::NavMesh::SamplePosition(spot->transform().position(), kAllyNavSearch, engine::NavMesh::AllAreas);
                    if (hit.hit) {
                        if (engine::GameObject* s = shellRef.get()) s->transform().SetPosition(hit.position);
                        *spawnPosition = hit.position;
                    }
                } else {
                    *spawnPosition = spot->transform().position();
                }
            });
            CallLater(*this, kAllySettleDelay, [allyRef, spawnPosition] {
                AllyNPC* a = allyRef.get();
                if (a == nullptr) return;
                a->transform().SetPosition(*spawnPosition);
                if (engine::NavAgent* nav = a->agent.get()) {
                    // Switched off and on after the move, so that the agent is enabled at the new
                    // position and not at the one where the ally was made.
                    nav->SetEnabled(false);
                    nav->SetEnabled(true);
                }
                a->canBeInteractedWith = true;
                if (NPCCanvas* canvas = a->npcCanvas.get()) {
                    if (engine::CanvasGroup* group = canvas->canvasGroup.get()) group->SetAlpha(1.0f);
                }
            });
            // Copied by value: entry refers into the local list, which is gone by the time the
            // callback runs.
            const float hp = entry.hp;
            CallLater(*this, kAllyHealthDelay, [allyRef, hp] {
                if (AllyNPC* a = allyRef.get()) {
                    a->health = hp;
                    a->RefreshHpBar();
                }
            });
        }
    }
}

void NPCManager::SpawnPeasantNpc() {
    CallLater(*this, kPeasantDelay, [this] {
        const QELGameManager* gm = QELGameManager::Instance();
        // Tested inside the callback, so what counts is whether the area is conquered when the
        // delay ends, not when the spawn was requested.
        if (gm == nullptr || !gm->isCurrentAreaConquered) return;
        engine::Log("Spawn Peasants!");
        for (NpcArea* area : FindObjectsOfType<NpcArea>()) {
            // Works in a conquered area because NpcArea::Init fills its spawn points before it
            // returns early there, leaving them free for peasants.
            engine::Transform* point = area->GetRandomPoint();
            if (point == nullptr) {
                engine::Log("NPCManager: " + area->name() + " has no free spawn point for a peasant");
                continue;
            }
            engine::GameObject* shell = Instantiate(npcPrefab, point->position(), glm::quat(1, 0, 0, 0), point);
            NPC* peasant = shell != nullptr ? shell->GetComponentInChildren<NPC>(true) : nullptr;
            if (peasant == nullptr) {
                if (shell != nullptr) Destroy(shell);
                continue;
            }
            SpawnDataNPC data;
            data.charId = kPeasantModel;
            data.npcLevel = 1;
            peasant->Init(data);
            if (!peasant->npcMesh) {
                Destroy(shell);
                continue;
            }
            peasant->canBeInteractedWith = false;
            // The peasant knows its area but is not added to the area's activeNpcs, so
            // SetInitialNpcWaypoints does not reach it; its first walk is ordered here instead.
            peasant->npcArea = area;
            peasant->delayRandomMin = 0.2f;
            peasant->delayRandomMax = 2.0f;
            peasant->GoToSpecifiedTransform(
                QELGameManager::RandomNavSphere(peasant->transform().position(), kPeasantWander, engine::NavMesh::AllAreas),
                0.5f);
            if (NPCCanvas* canvas = peasant->npcCanvas.get()) canvas->gameObject().SetActive(false);
        }
    });
}

void NPCManager::DespawnNPC(NPCBase* npc, float delay) {
    // Counted before the null test and before the delay, so the number rises even for a null NPC
    // or one destroyed while waiting.
    ++killedNPCCount;
    if (npc == nullptr) return;
    const engine::Ref<NPCBase> ref(npc);
    CallLater(*this, delay, [this, ref] {
        NPCBase* n = ref.get();
        if (n == nullptr) return;
        n->gameObject().SetActive(false);
        NPCCanvas* canvas = n->npcCanvas.get();
        if (canvas != nullptr) canvas->gameObject().SetActive(false);
        // For an enemy the parent is the shell's root. It is deactivated, not destroyed, so it
        // stays a child of its spawn point and that point remains taken.
        if (engine::Transform* parent = n->transform().parent()) parent->gameObject().SetActive(false);
        n->isEnabled = false;
        n->canBeInteractedWith = false;
        n->chasedObject.reset();
        n->canShowAlertIndicator = false;
        n->isAlive = false;
        n->npcState = NPCState::NonAgressive;
        // Also drops references whose NPC no longer exists, not just this one.
        std::erase_if(activeNPCs, [n](const engine::Ref<NPCBase>& a) { return !a || a.get() == n; });
        if (const FXManager* fx = FXManager::Instance())
            npc::PooledEffect(fx->npcDespawn, n->transform().position(), kDespawnEffectLife);
        engine::Scheduler& scheduler = engine::Scheduler::Main();
        // Hiding the objects is not relied on to stop scheduled work: whatever is registered under
        // the NPC, its game object, its canvas or the alert mark is ended explicitly.
        scheduler.KillTarget(n);
        scheduler.KillTarget(&n->gameObject());
        if (canvas != nullptr) {
            scheduler.KillTarget(canvas);
            if (engine::CanvasGroup* mark = canvas->exlamationMarkCanvasGroup.get()) scheduler.KillTarget(mark);
        }
    });
}

// Goes through DespawnNPC, so each NPC removed this way also raises killedNPCCount, and the hiding
// is done by the scheduled callback.
void NPCManager::RemoveAllNPCs() {
    const std::vector<engine::Ref<NPCBase>> all = activeNPCs;
    for (const engine::Ref<NPCBase>& ref : all) {
        if (NPCBase* n = ref.get()) DespawnNPC(n, 0.001f);
    }
}
