#pragma once
// The game clock of a gameplay scene. It keeps the game-world time (runs only while the game
// runs, survives restarts through "totalGameWorldTime"), measures the offline seconds since the
// last 3-second save at its start, drives every timed task with the ClockTick and performs the
// 3-second save of the clock, the area's time-spent statistic and the active chest.
//
// Both timers run on unscaled time (pausing the world stops neither) and are bound to the
// clock's object: they stop for good when it is destroyed. Times are kept in double; the store
// holds "totalGameWorldTime" as a float value. A stored time the clock cannot use as it is (not a
// date-time, another kind, NULL, NaN, infinite, negative) is logged and its text copied aside
// under the first free numbered "_corrupt" key before anything replaces it; a number of another
// kind is still read from its text.

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/time/RepeatingTimers.h"
#include "game/core/records/StorageKeys.h"

class TimeManager : public engine::SceneSingleton<TimeManager> {
    ENGINE_COMPONENT(TimeManager, engine::SceneSingleton<TimeManager>)
public:
    static constexpr double kDefaultTickInterval = 0.05;
    static constexpr int secondsInRealDay = 86400;


    int tickFactor = 480;                       // game days per real day (conversions only)
    double tickInterval = kDefaultTickInterval; // seconds of one ClockTick and of every tick's task time
    double gameWorldTime = 0;                   // game-world seconds since the first run
    double worldTimeEpoch = 0;                  // Unix seconds of the clock start, advanced by every tick
    double timeSinceLastAppRun = 0;             // offline seconds: whole seconds from the last save to the clock start, >= 0
    double worldStartTimeEpoch = 0;             // Unix seconds of the first run
    engine::DateTime worldStartTime;            // UTC time of the first run (saved)
    bool compensateOfflineTime = false;         // run bookkeeping nothing outside the clock reads
    float calculatedCompensationTime = -1;
    float lastSessionTime = 0;
    float sessionStartLocalTime = 0;
    float currentSessionTime = 0;
    float offlineTimeRatio = 600;               // offline seconds per catch-up unit, > 0
    std::string totalWorldTime = StorageKeys::kTotalGameWorldTime;
    std::string worldStartCacheTimestampKey = StorageKeys::kWorldStartCacheTimestamp;
    std::string lastCacheTimestampKey = StorageKeys::kLastCacheTimestamp;
    std::string currentDateDebug;               // date of currentTime, for display while developing
    std::string currentTimeDebug;               // time of day of currentTime, likewise
    engine::DateTime runtimeStartTime;          // UTC time of the clock start
    engine::DateTime currentTime;               // UTC time of the last tick plus runtimeUptime (log lines)
    double runtimeUptime = 0;                   // seconds of ticks since the clock started

    // Clock start with the offline seconds; called once per scene by the profile's set-up.
    void TimeStart();
    // Starts the ClockTick and the 3-second save (replacing any timers started before).
    void InitTime();
    // One ClockTick.
    void SimulateTime();
    // The 3-second save.
    void SaveTimeToCache();

    engine::DateTime GetCurrentTime() const { return currentTime; }
    static int64_t GetEpochTimeFromDateTime(const engine::DateTime& time);
    int GameDaysToRealSeconds(int days) const;
    int GameWeeksToRealSeconds(int weeks) const;
    int RealSecondsToGameDays(int seconds) const;
    int RealSecondsToGameWeeks(int seconds) const;
    static std::string GetTaskTimeToReadable(int timer);
    void SyncGameTime(float lastServerSessionTime);

    // True once TimeStart has measured this scene's offline seconds.
    bool HasStarted() const { return started_; }

    template <class V>
    void Fields(V& v) {
        v("tickFactor", tickFactor);
        v("tickInterval", tickInterval);
        v("gameWorldTime", gameWorldTime);
        v("worldTimeEpoch", worldTimeEpoch);
        v("timeSinceLastAppRun", timeSinceLastAppRun);
        v("worldStartTimeEpoch", worldStartTimeEpoch);
        v("worldStartTime", worldStartTime);
        v("compensateOfflineTime", compensateOfflineTime);
        v("calculatedCompensationTime", calculatedCompensationTime);
        v("lastSessionTime", lastSessionTime);
        v("sessionStartLocalTime", sessionStartLocalTime);
        v("currentSessionTime", currentSessionTime);
        v("offlineTimeRatio", offlineTimeRatio);
        v("totalWorldTime", totalWorldTime);
        v("worldStartCacheTimestampKey", worldStartCacheTimestampKey);
        v("lastCacheTimestampKey", lastCacheTimestampKey);
        v("currentDateDebug", currentDateDebug);
        v("currentTimeDebug", currentTimeDebug);
        v("runtimeStartTime", runtimeStartTime);
        v("currentTime", currentTime);
        v("runtimeUptime", runtimeUptime);
    }

    static void Bind(engine::ComponentBinding<TimeManager>& b) {
        b.Method("TimeStart", &TimeManager::TimeStart);
        b.Method("SimulateTime", &TimeManager::SimulateTime);
        b.Method("SaveTimeToCache", &TimeManager::SaveTimeToCache);
    }

private:
    void RefreshCurrentTime();
    void AddTimeSpentInArea();

    bool started_ = false;
    engine::TimerHandle clockTick_;
    engine::TimerHandle saveTimer_;
};
