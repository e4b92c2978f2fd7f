#pragma once
// The on-screen circle joystick. Its deflection (Horizontal, Vertical, Direction) lies in the
// unit circle: the finger's offset from the stick's origin divided by its radius, cut to
// length 1.
//
// What drives it, one at a time (the first to take it keeps it until it lets go):
//   - a finger pressed on one of its graphics, or pressed on no blocking UI inside its rect
//     (so a full-screen joystick area leaves world presses flagged as not over UI);
//   - the stick finger (Input::kStickFinger: the script's `stick` or the WASD keys), whose
//     deflection is taken as it is.
// Fixed: the origin is the centre of its rect. Floating: the origin is where the finger
// pressed. The handle (when set) is moved to origin + deflection × radius, as an
// anchoredPosition relative to where it rests.

#include "engine/scene/Behaviour.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/UiCodecs.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class JoystickMode { Fixed = 0, Floating = 1 };
template <> struct EnumNames<JoystickMode> {
    static inline const std::vector<std::pair<JoystickMode, const char*>> names = {{JoystickMode::Fixed, "Fixed"},
                                                                                   {JoystickMode::Floating, "Floating"}};
};
template <> struct JsonCodec<JoystickMode> : NamedEnumCodec<JoystickMode> {};

class Joystick : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Joystick, engine::Behaviour)
public:
    float radius = 0.0f;  // canvas units; 0 means half its rect's width
    Ref<RectTransform> handle;
    JoystickMode mode = JoystickMode::Fixed;

    template <class V> void Fields(V& v) {
        v("radius", radius);
        v("handle", handle);
        v("mode", mode);
    }

    float Horizontal() const { return deflection_.x; }
    float Vertical() const { return deflection_.y; }
    glm::vec2 Direction() const { return deflection_; }
    bool isPressed() const { return finger_ >= 0; }
    int finger() const { return finger_; }       // -1 when free
    glm::vec2 origin() const { return origin_; }  // screen pixels; valid while pressed

    bool AcceptsPress() const override;
    bool keepsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel() override { LetGo(); }
    void OnDisable() override { LetGo(); }

private:
    void Follow(const PointerEvent& e);
    void LetGo();

    int finger_ = -1;
    glm::vec2 origin_{0.0f};
    glm::vec2 deflection_{0.0f};
};

}  // namespace engine
