// The player parts the core game calls before the player's own work fills them in.
#include "engine/core/Log.h"
#include "game/player/CameraFollow.h"
#include "game/player/DoubleCoins.h"
#include "game/player/InfrontOfPlayerTrigger.h"
#include "game/player/PickupBase.h"
#include "game/player/PlayerCarryMultiple.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerControllerBoat.h"
#include "game/player/PlayerWeapon.h"
#include "game/player/PowerMode.h"

void PlayerController::RagdollPlayer() { engine::Log("PlayerController:RagdollPlayer"); }

void PlayerControllerBoat::OnDeathFx() { engine::Log("PlayerControllerBoat:OnDeathFx"); }

void PowerMode::TurnOn() { engine::Log("PowerMode:TurnOn"); }

void DoubleCoins::TurnOn() { engine::Log("DoubleCoins:TurnOn"); }
