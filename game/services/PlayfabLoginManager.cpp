// The sign-in and the remote configuration come with the services work; until then the record
// set on the login object (content) stands for the title data.
#include "game/services/PlayfabLoginManager.h"
