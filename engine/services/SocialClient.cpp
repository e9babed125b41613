/*
 * Counts each start of the social client and logs it.
 */
#include "engine/services/SocialClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace eng {

void SocialClient::Initialize() {
  ++startCount_;
  log_.Info("social network client started");
}

}  // namespace eng
