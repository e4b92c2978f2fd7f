/*
 * Lets callers find the overlay covering the game with one null check.
 */
#include "engine/services/ScreenOverlay.h"

#include "engine/core/Services.h"

namespace engine {

ScreenOverlay* ScreenOverlay::Showing() {
    ScreenOverlay* overlay = Services::Overlay();
    return overlay && overlay->up() ? overlay : nullptr;
}

}  // namespace engine
