#pragma once
// One tab of the unified menu's tab bar. Selecting it lights it and switches the main canvas to
// its view; the Chests tab opens the chest page, the others close it (the Quests, Gems and
// Weapons tabs consume a chest left on the wheel after a spin). The skin grid, the achievement
// window and the gem offers behind the tabs come with their own screens. Its alert shows the
// tab's notification object.

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ui/hud/MenuButtonType.h"

class MenuButton : public engine::Behaviour {
    ENGINE_COMPONENT(MenuButton, engine::Behaviour)
public:
    MenuButtonType mbType = MenuButtonType::Gems;
    engine::Ref<engine::GameObject> on;        // shown while this tab is selected
    engine::Ref<engine::GameObject> off;       // shown while another tab is selected
    engine::Ref<engine::GameObject> notifObj;  // the tab's alert marker
    engine::Ref<engine::Button> b;             // the tab's button (its own when empty)

    template <class V> void Fields(V& v) {
        v("mbType", mbType);
        v("on", on);
        v("off", off);
        v("notifObj", notifObj);
        v("b", b);
    }

    void Start() override;
    void OnButtonClicked();
    // Lights or clears this tab's alert.
    void Alert(bool state);

    bool hasAlert = false;  // what the alert shows now
};
