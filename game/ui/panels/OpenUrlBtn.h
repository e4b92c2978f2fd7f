#pragma once
// A button that opens a web page in the system browser; its button calls OpenUri (bound in the
// scene). The address is the scene object's, with no built-in value.

#include <string>

#include "engine/Engine.h"

class OpenUrlBtn : public engine::Behaviour {
    ENGINE_COMPONENT(OpenUrlBtn, engine::Behaviour)
public:
    std::string uri;  // an http or https address (scene data); anything else is refused and logged

    template <class V> void Fields(V& v) { v("uri", uri); }
    static void Bind(engine::ComponentBinding<OpenUrlBtn>& b) { b.Method("OpenUri", &OpenUrlBtn::OpenUri); }

    void OpenUri();
};
