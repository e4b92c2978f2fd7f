#include "game/player/control/FaceUp.h"

#include "engine/scene/GameObject.h"

// The rotation that turns forward (+z) onto up (+y): a quarter turn about x, backwards.
void FaceUp::Update() { transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))); }
