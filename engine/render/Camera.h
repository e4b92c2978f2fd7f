#pragma once
// A camera in the scene. The one whose object is tagged "MainCamera" draws the frame; its view
// is its object's world position and rotation (looking along the transform's forward, +z).

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"
#include "engine/core/Ref.h"
#include "engine/render/LayerMask.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera, Behaviour)
public:
    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask;  // the layers drawn; every layer by default

    template <class V> void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
        v("cullingMask", cullingMask);
    }

    // The first enabled camera on an active object tagged "MainCamera", or null. Asked every
    // frame by every world-space label, so it looks among the cameras that are switched on, not
    // through the whole scene (which it does only when that finds none, or more than one).
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    // What the drawing and the screen projections use this frame.
    CameraView View() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const;

private:
    // The cameras between their OnEnable and OnDisable, of every world, each once; an entry
    // reads empty once its camera is destroyed.
    static std::vector<Ref<Camera>>& SwitchedOn();
};

}  // namespace engine
