/*
 * Finds the main camera and hands out camera settings as a CameraView, which does the screen and
 * ray maths. Cameras enter a shared list in OnEnable and leave it in OnDisable, so main() usually
 * needs no scene search. It falls back to one when the list gives no match or more than one.
 */
#include "engine/render/Camera.h"

#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// The first camera in scene order, through the whole scene.
Camera* MainBySearch() {
    for (GameObject* tagged : GameObject::FindGameObjectsWithTag(kMainCameraTag))
        for (Camera* camera : tagged->GetComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

}  // namespace

// One list for all worlds, in the order cameras were switched on, which is why main() checks the
// world and doesn't trust the order.
std::vector<Ref<Camera>>& Camera::SwitchedOn() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

void Camera::OnEnable() {
    std::vector<Ref<Camera>>& cameras = SwitchedOn();
    // Removing this camera before adding it keeps it listed once; dead references go in the same
    // pass.
    std::erase_if(cameras, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
    cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(SwitchedOn(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
    const World& world = World::Current();
    Camera* found = nullptr;
    for (const Ref<Camera>& ref : SwitchedOn()) {
        Camera* camera = ref.get();
        if (camera == nullptr || &camera->gameObject().world() != &world || !camera->isActiveAndEnabled() ||
            camera->gameObject().tag() != kMainCameraTag)
            continue;
        // Two main cameras: the scene's order decides, as the search gives it.
        if (found != nullptr) return MainBySearch();
        // Keeps looping after a match, since only a second one shows that scene order must decide.
        found = camera;
    }
    // None switched on yet (asked during a load, before the camera's OnEnable): search.
    return found != nullptr ? found : MainBySearch();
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
