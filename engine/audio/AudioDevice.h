#pragma once
#include <string>

namespace eng {

// The sound card through SDL: 48 kHz float stereo, pulled by SDL's audio thread through
// a plain callback. The only file of the engine that speaks to SDL's audio.
class AudioDevice {
 public:
  // Fills `frames` interleaved stereo frames; runs on the audio thread.
  using Fill = void (*)(void* user, float* out, int frames);

  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens and starts the device. False with `error` saying why (no driver, no device).
  bool Open(Fill fill, void* user, std::string& error);
  // Stops the callback for good: after it returns nothing of `user` is touched again.
  void Close();
  // SDL keeps a little per-thread state (its error text) that a thread it did not start must
  // hand back itself: call it last on such a thread that opened a device.
  static void ForgetThreadState();
  bool open() const { return device_ != 0; }
  // Stops or restarts pulling sound; what was playing carries on where it stood.
  void SetPaused(bool paused);
  // SDL's name for the driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  Fill fill_ = nullptr;
  void* user_ = nullptr;
  std::string driver_;
};

}  // namespace eng
