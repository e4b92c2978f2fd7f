/*
 * Packs a light component's fields into the plain struct the drawing takes, with its object's
 * forward as the direction.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"

namespace engine {

DirectionalLight Light::Directional() const {
    DirectionalLight d;
    d.direction = glm::normalize(transform().forward());
    d.color = color;
    d.intensity = intensity;
    d.shadows = shadows;
    d.ambient = ambient;
    return d;
}

}  // namespace engine
