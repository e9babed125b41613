#include "game/core/SoundChoice.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

namespace game {
namespace {
std::optional<bool> g_applied;
}  // namespace

bool SoundOn() { return eng::Settings().GetBool(kSoundSetting, true); }

void SetSoundOn(bool on) {
  eng::Settings().SetBool(kSoundSetting, on);
  ApplySoundChoice(on);
}

void ApplySoundChoice(bool on) {
  g_applied = on;
  eng::Log::Info(on ? "sound on" : "sound off");
}

std::optional<bool> AppliedSoundChoice() { return g_applied; }

}  // namespace game
