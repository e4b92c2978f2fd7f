#pragma once
// Everything game components use from the engine's object model, time and scenes.

#include "engine/core/Coroutine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
