#include "engine/services/ScreenOverlay.h"

namespace engine {
namespace {
ScreenOverlay* gMain = nullptr;  // not owned; set by the app for its run
}  // namespace

ScreenOverlay* ScreenOverlay::Main() { return gMain; }
void ScreenOverlay::SetMain(ScreenOverlay* overlay) { gMain = overlay; }
ScreenOverlay* ScreenOverlay::Showing() { return gMain && gMain->up() ? gMain : nullptr; }

}  // namespace engine
