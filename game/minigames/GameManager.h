#pragma once
// The end of a minigame play: the one GameManager of a police-car scene (tagged "GM") wins or
// loses the play, shows its texts, effects and win button, slows the player's car to a stop,
// reloads the scene after a loss and loads `sceneToLoadOnWin` from the win button, and counts the
// pickups collected in this play.
//
// A play ends once: after a win no loss is taken (the coasting chase car may still reach the end
// or the thief's passing trigger), and after a loss no win (the reload is on its way). A loss may
// be reported more than once (the end and a passing trigger): each shows the texts again and the
// first reload ends the scene.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"

class PoliceCarBase;

class GameManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameManager, engine::Behaviour)
public:
    static constexpr const char* kTag = "GM";

    engine::Ref<engine::GameObject> _loseEffect;  // shown when the play is lost
    engine::Ref<engine::GameObject> _winEffect;   // shown when the play is won
    engine::Ref<engine::GameObject> failTextGO;
    engine::Ref<engine::GameObject> restartingTextGO;
    engine::Ref<engine::GameObject> onWinButtonObj;
    std::vector<engine::Ref<engine::GameObject>> disableOnWin;
    engine::Ref<engine::Button> onWinButton;
    std::string sceneToLoadOnWin;  // a scene of the build list
    bool _lose = false;            // the play is lost: the player's car no longer drives
    bool _win = false;             // the play is won
    std::string minigameStringNameKey;  // the PreferenceStore key the pickup count is saved under on a win
    int minigamePickupsCollected = 0;   // pickups whose flight ended in this play, >= 0

    template <class V> void Fields(V& v) {
        v("_loseEffect", _loseEffect);
        v("_winEffect", _winEffect);
        v("failTextGO", failTextGO);
        v("restartingTextGO", restartingTextGO);
        v("onWinButtonObj", onWinButtonObj);
        v("disableOnWin", disableOnWin);
        v("onWinButton", onWinButton);
        v("sceneToLoadOnWin", sceneToLoadOnWin);
        v("_lose", _lose);
        v("_win", _win);
        v("minigameStringNameKey", minigameStringNameKey);
        v("minigamePickupsCollected", minigamePickupsCollected);
    }
    static void Bind(engine::ComponentBinding<GameManager>& b) {
        b.Method("LoadNextScene", &GameManager::LoadNextScene);
    }

    // The scene's manager: the GameManager of the object tagged "GM"; null (logged, naming
    // `who`) when there is none.
    static GameManager* Find(const std::string& who);

    // The play starts at its normal pace (time scale 1), with its texts and win button hidden and
    // the button wired to LoadNextScene alone.
    void Start() override;

    // Routines, started on the manager: gm->StartCoroutine(gm->Win()).
    engine::Coroutine Win();
    engine::Coroutine Lose();
    engine::Coroutine SlowDownPoliceCar();
    // Loads sceneToLoadOnWin (the win button's listener).
    void LoadNextScene();

    // The scene's player car: its PoliceCar if it has one, else its PoliceCarMinigame1; null
    // when it has neither.
    static PoliceCarBase* PlayerCar();

    // Seconds of game time from a loss to the restarting text, and from that to the reload.
    static constexpr float kRestartingTextDelay = 0.5f;
    static constexpr float kReloadDelay = 1.5f;
    // The player car's drag grows by this per second of game time until it is above kStoppedDrag.
    static constexpr float kDragGrowth = 15.0f;
    static constexpr float kStoppedDrag = 100.0f;
};
