/*
 * Mixes a colour toward its weighted grey, keeping alpha: red (1, 0, 0) at factor 0.5 becomes
 * about (0.65, 0.15, 0.15).
 */
#include "engine/ui/Image.h"

namespace engine {

glm::vec4 UiEffect::Apply(glm::vec4 c) const {
    if (!enabled() || effectMode != UiEffectMode::Greyscale) return c;
    const float f = effectFactor < 0.0f ? 0.0f : (effectFactor > 1.0f ? 1.0f : effectFactor);
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), f), c.a);
}

}  // namespace engine
