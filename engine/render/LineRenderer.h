#pragma once
// A line through points, drawn as a camera-facing strip. Points are in world space, or in the
// object's space when `useWorldSpace` is false. Width and colour run from the first point's
// values to the last's.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class LineRenderer : public Behaviour {
    ENGINE_COMPONENT(LineRenderer, Behaviour)
public:
    std::vector<glm::vec3> points;  // two or more to draw anything
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    template <class V> void Fields(V& v) {
        v("points", points);
        v("useWorldSpace", useWorldSpace);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
    }

    void SetPosition(int index, const glm::vec3& point);
    void SetPositionCount(int count);
    // The points in world space, as drawn.
    std::vector<glm::vec3> WorldPoints() const;
};

}  // namespace engine
