#pragma once
// A trail behind a moving object: the positions its object passed through in the last `time`
// seconds (scaled time), newest first, drawn as a strip that thins from `startWidth` to
// `endWidth` and fades from `startColor` to `endColor` toward its tail. A point is kept each
// LateUpdate once the object has moved `minVertexDistance` from the last one; the strip always
// ends at the object's current position. Recorded headless as in a window.

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class TrailRenderer : public Behaviour {
    ENGINE_COMPONENT(TrailRenderer, Behaviour)
public:
    float time = 0.5f;  // seconds a point stays, > 0
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;  // false: no new points; the old ones still age away

    template <class V> void Fields(V& v) {
        v("time", time);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
    }
    static void Bind(ComponentBinding<TrailRenderer>& b) { b.Method("Clear", &TrailRenderer::Clear); }

    // Forgets every point: a teleported object leaves no streak across the world.
    void Clear();
    // The points of the strip, the object's current position first, then older ones.
    std::vector<glm::vec3> Points() const;
    int positionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        glm::vec3 position;
        double stamp;  // scaled time it was kept at
    };
    std::deque<Point> points_;  // newest at the front
};

}  // namespace engine
