/*
 * On Awake, hooks the button's click to a message: each click resolves target anew and sends it
 * method, or does nothing when that gives null.
 */
#include "engine/ui/ButtonMessage.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace engine {

void ButtonMessage::Awake() {
    Button* button = GetComponent<Button>();
    if (button == nullptr) {
        LogError("ButtonMessage on " + gameObject().name() + ": the object has no Button");
        return;
    }
    button->onClick.AddListener([this] {
        if (GameObject* to = target.get()) to->SendMessage(method);
    });
}

}  // namespace engine
