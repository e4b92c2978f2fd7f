#include "game/core/clock/TimeManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Scheduler.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/manager/Area.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/ChestManager.h"

namespace {

constexpr double kSaveInterval = 3.0;
constexpr float kTimeSpentPerSave = 3.0f;

// Play longer than this is no time the clock wrote (it would be decades): such a stored time is
// unreadable like a negative one.
constexpr double kLongestWorldTime = 1e9;

// Keeps `text`, a stored value of `key` the clock cannot use as it is, under the first numbered
// copy key that is free or already holds this text ("_corrupt", "_corrupt_2"...); returns that key.
std::string KeepAside(engine::PreferenceStore& store, const std::string& key, const std::string& text) {
    const std::string copyKey = DataManager::CorruptCopyKey(key, text);
    if (!store.HasKey(copyKey)) store.SetString(copyKey, text);
    return copyKey;
}

// How a stored value is shown in a log line: its text and how it is stored.
std::string Described(const engine::PreferenceStore::StoredValue& value) {
    return "\"" + value.text + "\" (" + value.Description() + ")";
}

// A stored UTC time, read from its text whatever kind it was stored as; nullopt when the text
// is not a date-time. Anything but a date-time stored as a string is copied aside (see KeepAside)
// with a line in the log, before the caller may replace it.
std::optional<engine::DateTime> ReadStoredTime(engine::PreferenceStore& store, const std::string& key) {
    const std::optional<engine::PreferenceStore::StoredValue> stored = store.GetStored(key);
    if (!stored) return std::nullopt;
    std::optional<engine::DateTime> parsed = engine::DateTime::Parse(stored->text);
    if (parsed && stored->Is("string")) return parsed;
    const std::string copyKey = KeepAside(store, key, stored->text);
    if (parsed) {
        engine::LogError("TimeManager: the stored time under " + key + " is " + Described(*stored) +
                         ", not a text of kind 'string'; read from its text and kept under " + copyKey);
        return parsed;
    }
    engine::LogError("TimeManager: the stored time \"" + stored->text + "\" under " + key +
                     " is not a date-time; kept under " + copyKey);
    return std::nullopt;
}

// The stored seconds of game-world time: a float as the clock saves it, or a number of another
// kind read from its text. Nullopt when it does not read as a number of seconds from 0 to
// kLongestWorldTime (NULL, a NaN, infinite, negative, garbage). Anything but a float the clock
// can use is copied aside with a line in the log, before the next save replaces it.
std::optional<double> ReadStoredWorldTime(engine::PreferenceStore& store, const std::string& key) {
    const std::optional<engine::PreferenceStore::StoredValue> stored = store.GetStored(key);
    if (!stored) return std::nullopt;
    std::optional<double> seconds;
    if (stored->Is("float")) {
        seconds = store.GetFloat(key);
    } else if (stored->type != engine::PreferenceStore::StoredValue::Type::Null) {
        double value = 0;
        const char* end = stored->text.data() + stored->text.size();
        auto res = std::from_chars(stored->text.data(), end, value);
        if (res.ec == std::errc() && res.ptr == end) seconds = value;
    }
    const bool usable = seconds && std::isfinite(*seconds) && *seconds >= 0 && *seconds <= kLongestWorldTime;
    if (usable && stored->Is("float")) return seconds;
    const std::string copyKey = KeepAside(store, key, stored->text);
    if (usable) {
        engine::LogError("TimeManager: the stored " + key + " is " + Described(*stored) +
                         ", not a real of kind 'float'; read as " + stored->text + " s and kept under " + copyKey);
        return seconds;
    }
    engine::LogError("TimeManager: the stored " + key + " " + Described(*stored) +
                     " is not a time of play; kept under " + copyKey + " and treated as missing");
    return std::nullopt;
}

}  // namespace

void TimeManager::TimeStart() {
    engine::PreferenceStore& store = engine::Services::Store();
    const engine::DateTime now = engine::Services::Clock().UtcNow();

    if (store.HasKey(totalWorldTime)) {
        if (std::optional<double> stored = ReadStoredWorldTime(store, totalWorldTime)) gameWorldTime = *stored;
    }

    worldStartTime = now;
    bool firstRun = !store.HasKey(worldStartCacheTimestampKey);
    if (!firstRun) {
        if (auto stored = ReadStoredTime(store, worldStartCacheTimestampKey)) worldStartTime = *stored;
        else firstRun = true;
    }
    if (firstRun) store.SetString(worldStartCacheTimestampKey, now.ToIsoString());

    timeSinceLastAppRun = 0;
    if (store.HasKey(lastCacheTimestampKey)) {
        if (auto last = ReadStoredTime(store, lastCacheTimestampKey)) {
            // A device clock set back reads as no time away, never as negative time.
            const double away = std::trunc(now.SecondsSince(*last));
            timeSinceLastAppRun = away > 0 ? away : 0;
        }
    }

    worldStartTimeEpoch = static_cast<double>(worldStartTime.ToUnixSeconds());
    worldTimeEpoch = static_cast<double>(now.ToUnixSeconds());
    runtimeStartTime = now;
    runtimeUptime = 0;
    RefreshCurrentTime();
    started_ = true;
    InitTime();
}

void TimeManager::InitTime() {
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler.StopTimer(clockTick_);
    scheduler.StopTimer(saveTimer_);
    // Bound to this object: destroyed with the scene (or by the full reset), they fire no more.
    clockTick_ = scheduler.StartTimer(tickInterval, [this] { SimulateTime(); }, Watch());
    saveTimer_ = scheduler.StartTimer(kSaveInterval, [this] { SaveTimeToCache(); }, Watch());
}

void TimeManager::SimulateTime() {
    gameWorldTime += tickInterval;
    worldTimeEpoch += tickInterval;
    runtimeUptime += tickInterval;
    RefreshCurrentTime();
    if (TaskManager* tasks = TaskManager::Instance()) tasks->RunActiveTasks();
}

void TimeManager::RefreshCurrentTime() {
    currentTime = engine::Services::Clock().UtcNow().AddSeconds(runtimeUptime);
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", currentTime.Year(), currentTime.Month(), currentTime.Day());
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", currentTime.Hour(), currentTime.Minute(), currentTime.Second());
    currentDateDebug = date;
    currentTimeDebug = time;
}

void TimeManager::SaveTimeToCache() {
    engine::PreferenceStore& store = engine::Services::Store();
    store.SetFloat(totalWorldTime, static_cast<float>(gameWorldTime));
    store.SetString(lastCacheTimestampKey, engine::Services::Clock().UtcNow().ToIsoString());
    AddTimeSpentInArea();
    if (ChestManager* chests = ChestManager::Instance()) chests->SaveProgressData(chests->activeChest);
}

void TimeManager::AddTimeSpentInArea() {
    QELGameManager* game = QELGameManager::Instance();
    if (!game || game->activeArea == Area::OpenSeaWater || game->activeArea == Area::Port) return;
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "TimeManager: no PlayerProfile to add the time spent in " + AreaName(game->activeArea));
    profile->AddToStatistic(StorageKeys::StatTimeSpent(game->activeArea), kTimeSpentPerSave);
}

int64_t TimeManager::GetEpochTimeFromDateTime(const engine::DateTime& time) { return time.ToUnixSeconds(); }

int TimeManager::GameDaysToRealSeconds(int days) const {
    return tickFactor > 0 ? days * secondsInRealDay / tickFactor : 0;
}

int TimeManager::GameWeeksToRealSeconds(int weeks) const {
    return tickFactor > 0 ? weeks * (secondsInRealDay / tickFactor) * 7 : 0;
}

int TimeManager::RealSecondsToGameDays(int seconds) const {
    const int day = tickFactor > 0 ? secondsInRealDay / tickFactor : 0;
    return day > 0 ? seconds / day : 0;
}

int TimeManager::RealSecondsToGameWeeks(int seconds) const { return RealSecondsToGameDays(seconds) / 7; }

std::string TimeManager::GetTaskTimeToReadable(int timer) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", timer / 60, timer % 60);
    return buf;
}

void TimeManager::SyncGameTime(float lastServerSessionTime) { lastSessionTime = lastServerSessionTime; }
