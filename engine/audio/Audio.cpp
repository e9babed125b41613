#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Logger.h"

namespace eng {

Audio::Audio(Engine& engine) : engine_(engine) {}

Audio::~Audio() {
  stopMaking_ = true;  // what is still being made would never be heard
  CloseDevice();
}

Audio* Audio::Find(Engine* engine) { return engine ? engine->FindSystem<Audio>() : nullptr; }

void Audio::AddClip(std::string name, SoundClip clip) {
  if (Lookup(name)) {
    engine_.log().Error("sound '" + name + "' was added twice: each sound is added once, at start-up");
    return;
  }
  clips_.push_back(std::make_unique<Clip>(Clip{std::move(name), std::move(clip)}));
}

void Audio::AddClipsToMake(std::vector<ClipRecipe> recipes) {
  for (ClipRecipe& r : recipes) {
    if (Lookup(r.name)) {
      engine_.log().Error("sound '" + r.name + "' was added twice: each sound is added once, at start-up");
      continue;
    }
    clips_.push_back(std::make_unique<Clip>(Clip{std::move(r.name), SoundClip{}, false}));
    toMake_.emplace_back(clips_.back().get(), std::move(r.make));
  }
  StartMaking();
}

void Audio::StartMaking() {
  if (output_ == Output::None) return;
  FinishClips();  // one batch at a time
  if (toMake_.empty()) return;
  std::vector<std::function<SoundClip()>> makers;
  makers.reserve(toMake_.size());
  makingFor_.clear();
  for (const auto& [clip, make] : toMake_) {
    makingFor_.push_back(clip);
    makers.push_back(make);
  }
  stopMaking_ = false;
  making_ = std::async(std::launch::async, [makers = std::move(makers), stop = &stopMaking_] {
    std::vector<SoundClip> made;
    made.reserve(makers.size());
    for (const auto& make : makers) {
      if (stop->load(std::memory_order_relaxed)) break;
      made.push_back(make());
    }
    return made;
  });
}

void Audio::FinishClips() {
  if (!making_.valid()) return;
  std::vector<SoundClip> made = making_.get();
  // Set before any command names them: the ring hands them to the mixer's thread in order.
  for (std::size_t i = 0; i < made.size(); ++i) {
    Clip& c = *makingFor_[i];
    c.clip = std::move(made[i]);
    c.made = true;
    // Music asked for before there was anything to hear it starts now.
    if (!music_.empty() && c.name == music_) Send({Command::Kind::Music, &c.clip, 1.0f, 0.0f});
  }
  // A batch stopped early (the card would not open) leaves the rest for a later output.
  std::erase_if(toMake_, [](const auto& entry) { return entry.first->made; });
  makingFor_.clear();
}

int Audio::madeClips() const {
  int n = 0;
  for (const auto& c : clips_) n += c->made ? 1 : 0;
  return n;
}

void Audio::InputStage() {
  if (making_.valid() && making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishClips();
  ReportOpening();
}

const Audio::Clip* Audio::Lookup(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  return nullptr;
}

const Audio::Clip* Audio::Find(std::string_view name) {
  if (const Clip* c = Lookup(name)) {
    if (!c->made && making_.valid()) FinishClips();
    return c;
  }
  if (clips_.empty()) return nullptr;
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    engine_.log().Error("sound '" + std::string(name) + "' is not known: add its clip with Audio::AddClip at start-up");
  }
  return nullptr;
}

void Audio::Send(const Command& c) {
  // With nobody rendering, nothing would ever take the commands.
  if (output_ == Output::None) return;
  // Full only if the audio thread stalled for a long while; that sound is lost, not waited for.
  commands_.Push(c);
}

void Audio::WriteLog(std::string_view kind, std::string_view name) {
  log_.Write(engine_.time().frameCount, engine_.time().time, kind, name, muted_);
}

void Audio::Play(std::string_view name, float volume, float pan) {
  const Clip* c = Find(name);
  if (!c) return;
  WriteLog("sound", c->name);
  if (c->made) Send({Command::Kind::Effect, &c->clip, volume, pan});
}

void Audio::PlayMusic(std::string_view name) {
  const Clip* c = Find(name);
  if (!c || music_ == c->name) return;
  music_ = c->name;
  WriteLog("music", c->name);
  // Unmade only without an output; the music asked for is still the one the game shows.
  if (c->made) Send({Command::Kind::Music, &c->clip, 1.0f, 0.0f});
}

void Audio::StopMusic() {
  if (music_.empty()) return;
  music_ = {};
  WriteLog("music", "stop");
  Send({Command::Kind::Music, nullptr, 0.0f, 0.0f});
}

void Audio::SetMuted(bool muted) {
  muted_ = muted;
  // The flag travels in the volume slot as 1 or 0, and Render reads it back with a test against
  // 0.5.
  Send({Command::Kind::Muted, nullptr, muted ? 1.0f : 0.0f, 0.0f});
}

void Audio::SetMasterGain(float gain) {
  masterGain_ = gain;
  Send({Command::Kind::Master, nullptr, gain, 0.0f});
}

void Audio::UseCallerOutput() {
  output_ = Output::Caller;
  mixer_.SetMuted(muted_);
  mixer_.SetMasterGain(masterGain_);
  StartMaking();
}

void Audio::OpenDeviceInBackground() {
  if (opener_.joinable() || device_.open()) return;
  // Set before the device starts, so what is played meanwhile waits in the queue.
  output_ = Output::Device;
  mixer_.SetMuted(muted_);
  mixer_.SetMasterGain(masterGain_);
  opening_ = Opening::Busy;
  StartMaking();  // beside the driver search, which takes as long
  opener_ = std::thread([this] {
    device_.Open(&Audio::FillFromDevice, this, openError_);
    AudioDevice::ForgetThreadState();
    opening_.store(Opening::Done, std::memory_order_release);
  });
}

void Audio::SetAway(bool away) {
  if (away == away_) return;
  away_ = away;
  // While the card is still being opened the opener owns it: the choice is applied once it is done.
  if (!opener_.joinable()) device_.SetPaused(away);
}

void Audio::ReportOpening(bool wait) {
  if (!opener_.joinable() || (!wait && opening_.load(std::memory_order_acquire) != Opening::Done)) return;
  opener_.join();
  if (away_) device_.SetPaused(true);
  if (device_.open()) {
    engine_.log().Info("sound: playing through " + device_.driver());
  } else {
    output_ = Output::None;
    stopMaking_ = true;  // nobody will hear them
    engine_.log().Info("sound: off (" + openError_ + "); the game runs silent");
  }
}

void Audio::CloseDevice() {
  // Joining comes first: the opener may still be writing device_, and destroying a joinable thread
  // would end the program.
  ReportOpening(/*wait=*/true);
  device_.Close();
  if (output_ == Output::Device) output_ = Output::None;
}

void Audio::FillFromDevice(void* self, float* out, int frames) { static_cast<Audio*>(self)->Render(out, frames); }

void Audio::Render(float* out, int frames) {
  // Drained before mixing, so a sound queued by now starts in this block; later ones wait for the
  // next.
  commands_.Drain([this](const Command& c) {
    switch (c.kind) {
      case Command::Kind::Effect: mixer_.Play(*c.clip, c.volume, c.pan); break;
      case Command::Kind::Music: mixer_.PlayMusic(c.clip, c.volume); break;
      case Command::Kind::Muted: mixer_.SetMuted(c.volume > 0.5f); break;
      case Command::Kind::Master: mixer_.SetMasterGain(c.volume); break;
    }
  });
  mixer_.Render(out, frames);
}

}  // namespace eng
