#include "engine/services/SocialClient.h"

#include "engine/core/Log.h"

namespace eng {

void SocialClient::Initialize() {
  ++startCount_;
  Log::Info("social network client started");
}

}  // namespace eng
