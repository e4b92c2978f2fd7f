#pragma once
// A click bound in content: when the button on this object is clicked, `method` is called by
// name on `target` (every component of it that declares the method, as SendMessage does). Scene
// content uses it for buttons whose action no code wires, such as a screen's close button. It
// adds its listener when its object is created, after which code may add or remove others.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

namespace engine {

class ButtonMessage : public Behaviour {
    ENGINE_COMPONENT(ButtonMessage, engine::Behaviour)
public:
    Ref<GameObject> target;  // empty: the click calls nothing
    std::string method;      // a method `target` declares as callable by name

    template <class V> void Fields(V& v) {
        v("target", target);
        v("method", method);
    }

    void Awake() override;
};

}  // namespace engine
