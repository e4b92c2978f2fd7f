/*
 * Edits a line's points and gives them in world space, converting through the object's transform
 * when they are stored in its local space.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    // SetPosition never grows the list, so SetPositionCount must make room first.
    if (index < 0 || index >= static_cast<int>(points.size())) {
        LogError(Format("LineRenderer on \"{0}\": point {1} is outside its {2} points",
                        {gameObject().name(), std::to_string(index), std::to_string(points.size())}));
        return;
    }
    points[static_cast<size_t>(index)] = point;
}

// A negative count empties the line. Shrinking drops points from the end, and growing adds points
// at the origin.
void LineRenderer::SetPositionCount(int count) { points.resize(static_cast<size_t>(std::max(count, 0))); }

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const glm::vec3& p : points) out.push_back(transform().TransformPoint(p));
    return out;
}

}  // namespace engine
