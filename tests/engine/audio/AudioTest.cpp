/*
 * Tests the Audio system by acting as its sound device: UseCallerOutput hands the output to the
 * test, which then pulls stereo frames with Render and compares samples. Clips hold one constant
 * value, so a sample is simply the sum of value × volume over what is playing. Other checks read
 * the sound log file or the captured engine log. Tests outside the fixture build their own engine
 * because they need control over when clips and the output arrive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/LogCapture.h"

namespace {
eng::SoundClip Constant(float value, int frames, bool loops = false) {
  eng::SoundClip c;
  c.samples.assign(static_cast<std::size_t>(frames), value);
  c.loops = loops;
  return c;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An engine with sound rendered by the test, as a device would pull it.
class AudioTest : public ::testing::Test {
 protected:
  // The beep is long enough to go on sounding through the few single frames a test pulls, so a
  // second beep adds to the first.
  void SetUp() override {
    engine.log().SetEcho(false);
    audio.AddClip("beep", Constant(0.25f, 4800));
    audio.AddClip("tune", Constant(0.1f, 100, true));
    audio.UseCallerOutput();
  }
  // Gives the left sample of one new frame; each call moves playback on by that frame.
  float Next() {
    float frame[2];
    audio.Render(frame, 1);
    return frame[0];
  }

  // The engine must stay declared before audio, since members are initialized in order and the
  // reference comes from engine.AddSystem.
  eng::Engine engine;
  eng::Audio& audio = engine.AddSystem<eng::Audio>();
};
}  // namespace

TEST_F(AudioTest, APlayedNameIsHeardAtItsVolumeFromTheNextRender) {
  audio.Play("beep", 0.5f);
  EXPECT_FLOAT_EQ(Next(), 0.125f);
  audio.Play("beep", 1.0f);
  // The first beep is still playing at half volume, so the two sum: 0.25 × 0.5 + 0.25 × 1 = 0.375.
  EXPECT_FLOAT_EQ(Next(), 0.125f + 0.25f);
}

TEST_F(AudioTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
  eng::LogCapture log(engine.log());
  for (int i = 0; i < 3; ++i) audio.Play("bleep");
  audio.PlayMusic("bleep");
  // Three Play calls and one PlayMusic share a single report, so a name reported for sounds is not
  // reported again for music.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("'bleep' is not known")) << (log.lines().empty() ? "" : log.lines()[0].text);
  EXPECT_EQ(Next(), 0.0f);
  EXPECT_TRUE(audio.music().empty());
}

// Clips still being made when a sound is asked for are waited for, not reported unknown.
TEST(AudioInBackground, ASoundAskedForBeforeItsClipIsMadeWaitsForIt) {
  eng::Engine engine;
  eng::Audio& audio = engine.AddSystem<eng::Audio>();
  audio.UseCallerOutput();
  eng::LogCapture log(engine.log());
  std::promise<void> go;
  // A shared future can be copied along with the lambda that captures it; a plain std::future
  // would make the lambda move-only.
  std::shared_future<void> started = go.get_future().share();
  audio.AddClipsToMake({{"late", [started] {
                           started.wait();  // still under way when Play comes
                           return Constant(0.5f, 10);
                         }}});
  // This thread must be running before Play is called: Play waits for the clip and the clip waits
  // for go, so releasing it after Play would hang the test.
  std::thread release([&go] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    go.set_value();
  });
  audio.Play("late");
  release.join();
  float frame[2];
  audio.Render(frame, 1);
  EXPECT_FLOAT_EQ(frame[0], 0.5f);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// Without an output nothing could hear a clip: its name is known and logged as played, but
// it is made only once an output comes, and then it plays.
TEST(AudioInBackground, ClipsAreMadeOnlyOnceSomethingCanHearThem) {
  const std::filesystem::path path =
      std::filesystem::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") / "audio-test-unmade.log";
  eng::Engine engine;
  eng::Audio& audio = engine.AddSystem<eng::Audio>();
  eng::LogCapture log(engine.log());
  std::string error;
  ASSERT_TRUE(audio.OpenLog(path.string(), error)) << error;
  // The count is atomic because clips may be made on another thread, and shared so that each
  // lambda owns a hold on it.
  auto makes = std::make_shared<std::atomic<int>>(0);
  audio.AddClipsToMake({{"beep",
                         [makes] {
                           ++*makes;
                           return Constant(0.25f, 10);
                         }},
                        {"tune", [makes] {
                           ++*makes;
                           return Constant(0.1f, 100, true);
                         }}});
  audio.Play("beep");
  audio.PlayMusic("tune");
  // Even an explicit finish makes nothing while there is no output.
  audio.FinishClips();
  EXPECT_EQ(*makes, 0);
  EXPECT_EQ(audio.madeClips(), 0);
  EXPECT_TRUE(audio.HasClip("beep"));
  EXPECT_EQ(audio.music(), "tune");
  // The file is read while the log is still open, so lines have to reach it as they are written.
  EXPECT_EQ(ReadAll(path), "frame 0 time 0.000 sound beep\nframe 0 time 0.000 music tune\n");

  audio.UseCallerOutput();
  audio.Play("beep");
  float frame[2];
  audio.Render(frame, 1);
  EXPECT_EQ(*makes, 2);
  // Only the new beep is heard: had the one asked for without an output been kept, this would be
  // about 0.5.
  EXPECT_NEAR(frame[0], 0.25f, 0.001f);  // the music asked for before starts, fading in
  // By the end of these frames the 10-frame beep is over and the fade complete, leaving the tune
  // alone at 0.1.
  for (int i = 0; i < 48000; ++i) audio.Render(frame, 1);
  EXPECT_FLOAT_EQ(frame[0], 0.1f);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  std::filesystem::remove(path);
}

TEST(AudioWithoutClips, SaysNothingWhenNoSoundWasEverSetUp) {
  eng::Engine engine;
  eng::LogCapture log(engine.log());
  EXPECT_EQ(eng::Audio::Find(&engine), nullptr);
  // With no clips ever added, an unknown name is not reported, unlike in the fixture, where clips
  // exist.
  engine.AddSystem<eng::Audio>().Play("anything");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioTest, TheLogTellsFrameTimeAndNameOfEverySoundAndMusicChangeMarkingMuted) {
  const std::filesystem::path path =
      std::filesystem::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") / "audio-test-sounds.log";
  std::string error;
  ASSERT_TRUE(audio.OpenLog(path.string(), error)) << error;
  engine.Frame(0.5f);
  audio.Play("beep");
  audio.PlayMusic("tune");
  audio.PlayMusic("tune");  // no change, no line
  engine.Frame(0.05f);
  audio.SetMuted(true);
  audio.Play("beep");
  audio.StopMusic();
  audio.StopMusic();
  // Six calls leave four lines, as the repeated PlayMusic and the second StopMusic change nothing.
  // Time goes 0.100, then 0.100 + 0.05 = 0.150.
  EXPECT_EQ(ReadAll(path),
            "frame 1 time 0.100 sound beep\n"  // a frame counts at most maximumDeltaTime
            "frame 1 time 0.100 music tune\n"
            "frame 2 time 0.150 sound beep muted\n"
            "frame 2 time 0.150 music stop muted\n");
  std::filesystem::remove(path);
}

TEST_F(AudioTest, MutingSilencesTheOutputButNotTheGameOfSound) {
  audio.PlayMusic("tune");
  audio.SetMuted(true);
  std::vector<float> out(2 * 48000);
  audio.Render(out.data(), 48000);
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(audio.music(), "tune");
  // size - 2 is the left sample of the last frame. Checking there, 48000 frames on, leaves time
  // for the change of level to finish.
  EXPECT_EQ(out[out.size() - 2], 0.0f);
  audio.SetMuted(false);
  audio.Render(out.data(), 48000);
  EXPECT_FLOAT_EQ(out[out.size() - 2], 0.1f);
}

TEST(AudioSetUp, ANameAddedTwiceKeepsTheFirstClip) {
  eng::Engine engine;
  eng::Audio& audio = engine.AddSystem<eng::Audio>();
  eng::LogCapture log(engine.log());
  engine.log().SetEcho(false);
  audio.AddClip("beep", Constant(0.25f, 10));
  audio.AddClip("beep", Constant(0.75f, 10));
  EXPECT_TRUE(log.ContainsSubstring("'beep' was added twice"));
  audio.UseCallerOutput();
  audio.Play("beep");
  float frame[2];
  audio.Render(frame, 1);
  // 0.25 shows the second clip neither replaced the first (0.75) nor was mixed with it (1.0).
  EXPECT_FLOAT_EQ(frame[0], 0.25f);
}
