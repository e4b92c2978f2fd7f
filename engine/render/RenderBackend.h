#pragma once
// The drawing backend a windowed run plugs in; headless runs have none.

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame into the current target of `viewport` pixels.
    virtual void Draw(const DrawList& frame, const glm::ivec2& viewport) = 0;
};

}  // namespace engine
