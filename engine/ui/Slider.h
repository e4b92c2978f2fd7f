#pragma once
// A value between minValue and maxValue (whole numbers when asked). Setting it clamps (and
// rounds); when the stored value changes the onValueChanged listeners get it (not with
// SetValueWithoutNotify). A press or drag on the slider sets the value from the finger's place
// along it, left to right. The fill rect's right anchor and the handle's anchors follow the
// normalised value.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider, engine::Selectable)
public:
    Ref<RectTransform> fillRect;    // may be empty
    Ref<RectTransform> handleRect;  // may be empty
    UiEvent<float> onValueChanged;

    template <class V> void Fields(V& v) {
        Selectable::Fields(v);
        v("minValue", minValue_);
        v("maxValue", maxValue_);
        v("wholeNumbers", wholeNumbers_);
        v("value", value_);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
    }

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value, notifying when it changes.
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    // 0..1 between min and max (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override { Set(value_, false); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool keepsDrag() const override { return true; }

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void FollowValue();
    void SetFromPointer(const PointerEvent& e);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;  // >= minValue_
    bool wholeNumbers_ = false;
    float value_ = 0.0f;     // always within min..max (and whole when wholeNumbers_)
};

}  // namespace engine
