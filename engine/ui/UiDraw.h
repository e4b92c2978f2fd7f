#pragma once
// Appends the screen-space UI to a draw list's UI items, in draw order (see UiTree.h): each
// enabled image as a rect (its sprite, its colour times its button state tint and its
// UiEffect look, alpha times the canvas groups'; a filled image shrunk to its fill), each
// enabled text as a text run (font size times the canvas scale). Items whose alpha is 0, that
// have no area, or that lie wholly outside their RectMasks are left out.

#include <glm/glm.hpp>

namespace engine {

class World;
struct DrawList;

void AppendUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize);

}  // namespace engine
