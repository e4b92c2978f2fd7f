#include "engine/render/Camera.h"

#include "engine/scene/World.h"

namespace engine {

Camera* Camera::main() {
    for (GameObject* tagged : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* camera : tagged->GetComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

CameraView Camera::View() const {
    CameraView view;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    view.farClip = farClipPlane;
    view.clearColor = backgroundColor;
    view.cullingMask = cullingMask.bits;
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    return View().WorldToScreenPoint(world, screenSize);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const {
    return View().ScreenPointToRay(screen, screenSize);
}

}  // namespace engine
