#pragma once
// Appends the screen-space UI to a draw list's UI items, in draw order (see UiTree.h): each
// enabled image as a rect (its sprite, its colour times its button state tint, alpha times the
// canvas groups'; a Horizontal or Vertical fill cut to its fill with the same cut of its sprite,
// a Radial360 fill as the rect with its sweep), each enabled text as a label (font size and
// <size> tags times the canvas scale). A UiEffect's greyscale factor goes with the item; the
// RectMasks above an item, intersected, are its clip rectangle. Items whose alpha is 0, that
// have no area, or that lie wholly outside their RectMasks are left out.

#include <glm/glm.hpp>

namespace engine {

class World;
struct DrawList;

void AppendUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize);

// Appends the world-space canvases (the labels and bars over characters) as the same items,
// facing the screen: each canvas's origin is projected through the list's camera, and its units
// become pixels by its world scale at that depth, so a canvas shrinks with distance. Canvases
// behind the camera are left out; farther canvases come first, so nearer ones draw over them.
// Call it before AppendUiToDrawList: the screen-space UI stays on top.
void AppendWorldUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize);

}  // namespace engine
