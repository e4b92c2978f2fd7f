// The scene descriptors only hold data; the flags' repaint is the one thing they do.
#include "game/core/manager/OpenSeaManager.h"
#include "game/core/manager/SceneSpecifics.h"

void SceneSpecifics::PaintFlagsBlue() {
    for (const engine::Ref<engine::MeshRenderer>& ref : redFlagsMeshRenderers) {
        if (engine::MeshRenderer* flag = ref.get()) flag->material() = blueFlagMaterial;
    }
}
