#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"

namespace eng {
namespace {
// ALSA with no card fills stderr with a dozen lines of its own before it fails, and nothing
// can quiet it short of linking it. A sound server would have been chosen ahead of ALSA, so
// plain ALSA without a playback device node has nothing to open.
bool AlsaHasNoCard() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "alsa") != 0) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return false;  // a playback device
  }
  return true;
}
}  // namespace

bool AudioDevice::Open(Fill fill, void* user, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio driver: ") + SDL_GetError();
    return false;
  }
  if (AlsaHasNoCard()) {
    error = "no audio device: ALSA finds no sound card (nothing in /dev/snd)";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  fill_ = fill;
  user_ = user;
  SDL_AudioSpec want{};
  want.freq = SoundClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  // About 21 ms a buffer: short enough that a punch is heard with its hit.
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts, so the mixer always renders the one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "unknown";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::ForgetThreadState() { SDL_TLSCleanup(); }

void AudioDevice::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback under way
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  device->fill_(device->user_, reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
