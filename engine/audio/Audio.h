#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/CommandRing.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Engine.h"

namespace eng {

// The engine's sound: clips by name, effects and music played from game code, the sound
// log, and the output (the device, or a caller that renders, as tests do).
//
// Play and PlayMusic hand a small command to the mixer through a lock-free ring and never
// allocate, so they are free to call on any frame. Sound is one-way: nothing here feeds
// back into time or rules, and a run sounds or is silent with the very same play.
//
// Names: every clip is added once at start-up. Once any clip is there, asking for a name
// that never was is a programmer's error, logged once per name; an engine to which no
// clip was ever added (a test fixture, a tool) plays and says nothing.
class Audio final : public EngineSystem {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;
  // The engine's audio, or null without an engine or without one added to it (a fixture that
  // never set sound up): game code plays through this, and then plays nothing.
  static Audio* Find(Engine* engine);

  // A name taken twice is refused (logged): a voice may be playing the first clip.
  void AddClip(std::string name, SoundClip clip);
  // A clip known by its name at once (the log, the check for unknown names) and made only
  // once something can hear it: when an output is set up (a device being opened, a caller
  // rendering), on a thread of its own so the first frame need not wait. A headless run
  // never makes them. A made clip is added at the first frame after it is ready, or at once
  // when its sound is asked for before that.
  struct ClipRecipe {
    std::string name;
    std::function<SoundClip()> make;
  };
  void AddClipsToMake(std::vector<ClipRecipe> recipes);
  // Waits for clips still being made and adds them (a benchmark's load, say, so that no
  // measured frame takes them).
  void FinishClips();
  // Known by that name, made or not.
  bool HasClip(std::string_view name) const { return Lookup(name) != nullptr; }
  // Clips whose samples are there to play.
  int madeClips() const;

  void Play(std::string_view name, float volume = 1.0f, float pan = 0.0f);
  // Cross-fades to a loop; asking for the loop already playing changes nothing.
  void PlayMusic(std::string_view name);
  void StopMusic();
  // The music asked for last, empty when none.
  std::string_view music() const { return music_; }

  // Silences the output; the log still records each sound, marked muted.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  void SetMasterGain(float gain);
  // Away (minimised, in the background) the card goes quiet, as players expect of a game
  // they left; on return the sounds carry on where they stood.
  void SetAway(bool away);

  // --- output. Opens the sound card on a thread of its own, since a driver search can
  // take a tenth of a second that the first frame should not wait for. Without a card the
  // game runs silent. Sounds played meanwhile wait in the queue.
  // The outcome is logged once, one line, at the first frame after it is known (or at
  // CloseDevice if that comes first).
  void OpenDeviceInBackground();
  // Stops the output for good; call it before SDL itself shuts down.
  void CloseDevice();
  // For tests and offline rendering: the caller renders with Render instead of a device.
  void UseCallerOutput();
  // Takes what was played since the last call and writes the next frames (the device's
  // thread, or the caller's).
  void Render(float* out, int frames);
  void InputStage() override;

  // Every sound and music change from now on, a line each; false (error set) when the
  // file cannot be written.
  bool OpenLog(const std::string& path, std::string& error) { return log_.Open(path, error); }
  // The log itself: to hand it a stream opened elsewhere, ask whether a line was lost, close it.
  SoundLog& log() { return log_; }

 private:
  struct Clip {
    std::string name;
    SoundClip clip;
    bool made = true;  // false until its recipe ran; only made clips go to the mixer
  };
  struct Command {
    enum class Kind : unsigned char { Effect, Music, Muted, Master } kind = Kind::Effect;
    const SoundClip* clip = nullptr;
    float volume = 0.0f;
    float pan = 0.0f;
  };
  enum class Output : unsigned char { None, Device, Caller };

  const Clip* Lookup(std::string_view name) const;
  // The clip, or null after reporting an unknown name (once per name).
  const Clip* Find(std::string_view name);
  void Send(const Command& c);
  void WriteLog(std::string_view kind, std::string_view name);
  static void FillFromDevice(void* self, float* out, int frames);
  void ReportOpening(bool wait = false);
  void StartMaking();

  Engine& engine_;
  std::vector<std::unique_ptr<Clip>> clips_;                          // by pointer: voices hold the clips' addresses
  std::vector<std::pair<Clip*, std::function<SoundClip()>>> toMake_;  // not made yet
  std::vector<Clip*> makingFor_;                                      // what making_ is under way for, in its order
  std::atomic<bool> stopMaking_{false};                               // before making_: its thread reads it to the end
  std::future<std::vector<SoundClip>> making_;                        // clips under way on their own thread
  std::vector<std::string> reported_;
  std::string_view music_;  // a name in clips_
  bool muted_ = false;
  bool away_ = false;
  float masterGain_ = 1.0f;
  Output output_ = Output::None;
  CommandRing<Command, 256> commands_;
  Mixer mixer_;  // touched only by whoever renders
  SoundLog log_;
  AudioDevice device_;  // after what the callback uses: closed first, so it is gone before the rest
  enum class Opening : int { None, Busy, Done };
  std::atomic<Opening> opening_{Opening::None};
  std::string openError_;  // the opener's, read once it is Done
  std::thread opener_;
};

}  // namespace eng
