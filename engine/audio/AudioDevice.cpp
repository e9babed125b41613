#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"

namespace eng {

bool AudioDevice::Open(Fill fill, void* user, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio driver: ") + SDL_GetError();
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
