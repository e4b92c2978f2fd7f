/*
 * Computes where a group's children go, as pixel rects in the order of the sizes passed in,
 * without touching the children. The row, column and grid layouts trim the padding, measure the
 * whole block, align it in the trimmed area and then step through it child by child. Canvas-unit
 * settings are multiplied by scale before use. The y axis points up, so running from top to bottom
 * means subtracting.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LayoutGroup::PaddedArea(const Rect& self, glm::vec2 scale) const {
    Rect area{self.min + glm::vec2(padding.left, padding.bottom) * scale,
              self.max - glm::vec2(padding.right, padding.top) * scale};
    // Padding larger than the group would turn the rect inside out; it collapses to zero size at
    // its min corner instead.
    area.max = glm::max(area.max, area.min);
    return area;
}

std::vector<Rect> LayoutGroup::Arrange(const Rect& self, glm::vec2, const std::vector<glm::vec2>& sizes) const {
    // The base class places nothing: every child fills the group.
    return std::vector<Rect>(sizes.size(), self);
}

std::vector<Rect> HorizontalOrVerticalLayoutGroup::ArrangeAlong(int axis, const Rect& self, glm::vec2 scale,
                                                                const std::vector<glm::vec2>& sizes) const {
    const int cross = 1 - axis;
    const Rect area = PaddedArea(self, scale);
    const size_t n = sizes.size();
    const float gap = spacing * scale[axis];
    const bool controlAlong = axis == 0 ? childControlWidth : childControlHeight;
    const bool controlAcross = axis == 0 ? childControlHeight : childControlWidth;

    std::vector<glm::vec2> s = sizes;
    float along = 0.0f, across = 0.0f;
    for (glm::vec2& size : s) {
        // Each child gets an equal share of what the gaps leave: 320 pixels, three children and
        // gaps of 10 give (320 - 20) / 3 = 100. When the gaps alone exceed the area, the size is
        // 0, not negative.
        if (controlAlong && n > 0)
            size[axis] = std::max(0.0f, (area.size()[axis] - gap * static_cast<float>(n - 1)) / static_cast<float>(n));
        if (controlAcross) size[cross] = area.size()[cross];
        along += size[axis];
        across = std::max(across, size[cross]);
    }
    if (n > 1) along += gap * static_cast<float>(n - 1);

    glm::vec2 block;
    block[axis] = along;
    block[cross] = across;
    const glm::vec2 blockMin = AlignIn(area.min, area.size(), block, childAlignment);

    std::vector<Rect> out;
    out.reserve(n);
    // Horizontal runs left to right from the block's left; vertical top to bottom from its top.
    float cursor = axis == 0 ? blockMin.x : blockMin.y + block.y;
    for (const glm::vec2& size : s) {
        glm::vec2 min;
        // Each child is aligned on its own across the axis, so children of different heights in a
        // row can share a top, middle or bottom line. The other coordinate of this result is
        // unused, as the cursor sets it.
        const glm::vec2 acrossPlace = AlignIn(area.min, area.size(), size, childAlignment);
        min[cross] = acrossPlace[cross];
        if (axis == 0) {
            min.x = cursor;
            cursor += size.x + gap;
        } else {
            min.y = cursor - size.y;
            cursor -= size.y + gap;
        }
        out.push_back(Rect{min, min + size});
    }
    return out;
}

int GridLayoutGroup::ColumnCount(const Rect& self, glm::vec2 scale, int count) const {
    const int fixed = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount: return fixed;
        // Rounded up so that the rows suffice: 7 children in 3 rows take (7 + 2) / 3 = 3 columns.
        case GridConstraint::FixedRowCount: return std::max(1, (count + fixed - 1) / fixed);
        case GridConstraint::Flexible: break;
    }
    const Rect area = PaddedArea(self, scale);
    // A row has one gap fewer than cells, so one spacing is added to the width before dividing:
    // width 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
    const float step = (cellSize.x + spacing.x) * scale.x;
    if (step <= 0.0f) return std::max(1, count);
    // A hair of slack so that cells that fit exactly are not pushed to the next row.
    return std::max(1, static_cast<int>(std::floor((area.width() + spacing.x * scale.x) / step + 1e-4f)));
}

std::vector<Rect> GridLayoutGroup::Arrange(const Rect& self, glm::vec2 scale, const std::vector<glm::vec2>& sizes) const {
    const int n = static_cast<int>(sizes.size());
    std::vector<Rect> out;
    if (n == 0) return out;
    const Rect area = PaddedArea(self, scale);
    const int columns = ColumnCount(self, scale, n);
    const int rows = (n + columns - 1) / columns;
    // A single unfilled row is measured by the cells it has, so 2 children in a 5-column grid are
    // aligned as a block 2 cells wide.
    const int usedColumns = std::min(columns, n);
    const glm::vec2 cell = cellSize * scale;
    const glm::vec2 gap = spacing * scale;
    const glm::vec2 block(static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * gap.x,
                          static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y);
    const glm::vec2 blockMin = AlignIn(area.min, area.size(), block, childAlignment);
    out.reserve(sizes.size());
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row: with 3 columns, child 4 lands in column 1 of row 1, counting from
        // 0.
        const int column = i % columns, row = i / columns;
        const float top = blockMin.y + block.y - static_cast<float>(row) * (cell.y + gap.y);
        const glm::vec2 min(blockMin.x + static_cast<float>(column) * (cell.x + gap.x), top - cell.y);
        out.push_back(Rect{min, min + cell});
    }
    return out;
}

}  // namespace engine
