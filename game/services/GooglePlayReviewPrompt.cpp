/*
 * Answers a review request with one log line, no dialog.
 */
#include "game/services/GooglePlayReviewPrompt.h"

#include "engine/core/Log.h"

void GooglePlayReviewPrompt::InitViaEvent() { engine::Log("Call In-app review API"); }
