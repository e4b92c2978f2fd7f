#pragma once
// Layout groups place the active children of their object that have a RectTransform (their
// own anchors and positions are then not used; their sizes are, unless the group controls
// them). Padding and spacing are canvas units. childAlignment places the whole block of
// children inside the padded area, and each child across the layout axis.
//
//   HorizontalLayoutGroup  left to right, `spacing` apart; with childControlWidth the padded
//                          width is shared equally, with childControlHeight each child is as
//                          tall as the padded area.
//   VerticalLayoutGroup    top to bottom, the same with the axes swapped.
//   GridLayoutGroup        cells of cellSize, left to right then top to bottom, `spacing`
//                          apart; columns: as many as fit (Flexible), constraintCount
//                          (FixedColumnCount), or enough for constraintCount rows
//                          (FixedRowCount). Children are sized to the cell.

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiCodecs.h"

namespace engine {

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    template <class V> void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup, engine::Behaviour)
public:
    Padding padding;
    TextAlign childAlignment = TextAlign::UpperLeft;

    template <class V> void Fields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    // The children's rects inside `self` (screen pixels) at `scale` pixels per canvas unit;
    // `sizes` are the children's own sizes in pixels, in sibling order.
    virtual std::vector<Rect> Arrange(const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const;

protected:
    Rect PaddedArea(const Rect& self, glm::vec2 scale) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup, engine::LayoutGroup)
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;

    template <class V> void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
    }

protected:
    std::vector<Rect> ArrangeAlong(int axis, const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
public:
    template <class V> void Fields(V& v) { HorizontalOrVerticalLayoutGroup::Fields(v); }
    std::vector<Rect> Arrange(const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const override {
        return ArrangeAlong(0, self, scale, sizes);
    }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
public:
    template <class V> void Fields(V& v) { HorizontalOrVerticalLayoutGroup::Fields(v); }
    std::vector<Rect> Arrange(const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const override {
        return ArrangeAlong(1, self, scale, sizes);
    }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
template <> struct EnumNames<GridConstraint> {
    static inline const std::vector<std::pair<GridConstraint, const char*>> names = {
        {GridConstraint::Flexible, "Flexible"},
        {GridConstraint::FixedColumnCount, "FixedColumnCount"},
        {GridConstraint::FixedRowCount, "FixedRowCount"}};
};
template <> struct JsonCodec<GridConstraint> : NamedEnumCodec<GridConstraint> {};

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup, engine::LayoutGroup)
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // >= 1

    template <class V> void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    // How many columns `count` children take in `self`.
    int ColumnCount(const Rect& self, glm::vec2 scale, int count) const;
    std::vector<Rect> Arrange(const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const override;
};

}  // namespace engine
