#pragma once
// An axis-aligned rectangle in screen pixels (bottom-left origin, y up) or in a world-space
// canvas's own units. min <= max on both axes for every rect the UI computes.

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included, so a press on the border of two widgets hits one of them.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The overlap; an empty overlap has min == max.
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
