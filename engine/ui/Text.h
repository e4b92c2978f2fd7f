#pragma once
// A label: rich text (<color=…>, <b>, <size=…>) in its rect, aligned, in its colour.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text, engine::Graphic)
public:
    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAlign alignment = TextAlign::UpperLeft;

    template <class V> void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
    }

    void SetText(const std::string& t) { text = t; }
};

}  // namespace engine
