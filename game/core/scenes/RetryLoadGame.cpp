#include "game/core/scenes/RetryLoadGame.h"

// The device SDKs of this game are stand-ins without objects of their own in the scene, so nothing
// needs removing before the BootScene makes its objects again.
void RetryLoadGame::Start() { engine::SceneManager::LoadScene(0); }
