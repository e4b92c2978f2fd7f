#pragma once
// The developer panel on the main canvas: cheat buttons that grant currencies and experience,
// jump to any scene, show or hide the enemies, switch vibration and clear the stored data. Its
// root carries the canvas group the main canvas shows as one of its views (the HUD's debug
// button opens it over the paused world, its back button returns). A button the scene does not
// set, or a scene name left empty, does nothing.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

class DebugMode : public engine::Behaviour {
    ENGINE_COMPONENT(DebugMode, engine::Behaviour)
public:
    engine::Ref<engine::Button> addBadgesBtn, addMoneyBtn, addFoodBtn, addWoodBtn, clearPlayerPrefsBtn,
        hapticsOnOffBtn, addXpButton, add3000XpButton, addGemsButton;
    engine::Ref<engine::Button> loadScene1Button, loadScene2Button, loadScene3Button, loadScene4Button,
        loadScene5Button, loadScene6Button, loadScene7Button, loadScene8Button, loadScene9Button, loadScene10Button,
        loadScene11Button;
    engine::Ref<engine::Button> loadSceneDungeon1Button, loadSceneDungeon2Button, loadSceneOpenSeaButton,
        loadScenePortButton, hideNpcsButton, showNpcsButton;
    // The scenes the jump buttons load (scene data).
    std::string scene1, scene2, scene3, scene4, scene5, scene6, scene7, scene8, scene9, scene10, scene11;
    std::string dungeon1, dungeon2, openSeaScene, portScene;
    std::string sceneToLoad;  // loaded after the stored data is cleared

    template <class V> void Fields(V& v) {
        v("addBadgesBtn", addBadgesBtn);
        v("addMoneyBtn", addMoneyBtn);
        v("addFoodBtn", addFoodBtn);
        v("addWoodBtn", addWoodBtn);
        v("clearPlayerPrefsBtn", clearPlayerPrefsBtn);
        v("hapticsOnOffBtn", hapticsOnOffBtn);
        v("addXpButton", addXpButton);
        v("add3000XpButton", add3000XpButton);
        v("addGemsButton", addGemsButton);
        v("loadScene1Button", loadScene1Button);
        v("loadScene2Button", loadScene2Button);
        v("loadScene3Button", loadScene3Button);
        v("loadScene4Button", loadScene4Button);
        v("loadScene5Button", loadScene5Button);
        v("loadScene6Button", loadScene6Button);
        v("loadScene7Button", loadScene7Button);
        v("loadScene8Button", loadScene8Button);
        v("loadScene9Button", loadScene9Button);
        v("loadScene10Button", loadScene10Button);
        v("loadScene11Button", loadScene11Button);
        v("loadSceneDungeon1Button", loadSceneDungeon1Button);
        v("loadSceneDungeon2Button", loadSceneDungeon2Button);
        v("loadSceneOpenSeaButton", loadSceneOpenSeaButton);
        v("loadScenePortButton", loadScenePortButton);
        v("hideNpcsButton", hideNpcsButton);
        v("showNpcsButton", showNpcsButton);
        v("scene1", scene1);
        v("scene2", scene2);
        v("scene3", scene3);
        v("scene4", scene4);
        v("scene5", scene5);
        v("scene6", scene6);
        v("scene7", scene7);
        v("scene8", scene8);
        v("scene9", scene9);
        v("scene10", scene10);
        v("scene11", scene11);
        v("dungeon1", dungeon1);
        v("dungeon2", dungeon2);
        v("openSeaScene", openSeaScene);
        v("portScene", portScene);
        v("sceneToLoad", sceneToLoad);
    }

    // Wires every button (adding its listener).
    void Start() override;

    // 10000 keys.
    void AddBadgesAction();
    // 100000 cash.
    void AddMoneyAction();
    // Deletes every stored key, then loads sceneToLoad.
    void ClearPlayerPrefsAction();
    // Inverts the haptics manager's switch (the saved setting stays).
    void HapticsOnOff();
};
