#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunGame.h"

// The sound choice as a player makes it, kept across launches of the built game in one data
// folder. The HUD's sound button sits 48 px in and 278 px down from the top-left corner of the
// 1080x1920 reference, 160 px square: on the default 540x960 window its middle is (64, 781)
// from the lower-left.
namespace fs = std::filesystem;

namespace {
constexpr const char* kTapSoundButton = "--tap 100:64,781";

using e2e::ReadFile;

class SoundChoiceTest : public e2e::ScratchTest {
 protected:
  // One short launch into level 2 (the run's start screen); its output is its log.
  e2e::Outcome Play(const std::string& flags) const {
    return e2e::RunGame("--headless --seed 1 --scene 2 --frames 120 " + flags + " --data-dir " + data.string(),
                        {.errorsOnly = true});
  }
  nlohmann::json Settings() const { return nlohmann::json::parse(ReadFile(data / "settings.json")); }
};

// Whether a launch's log ends with the sound off: the last choice applied wins.
bool EndsMuted(const std::string& log) {
  const std::size_t off = log.rfind("sound off"), on = log.rfind("sound on");
  return off != std::string::npos && (on == std::string::npos || off > on);
}
}  // namespace

TEST_F(SoundChoiceTest, TheChoiceOfEachLaunchIsStoredAndTheNextLaunchStartsWithIt) {
  struct Step {
    const char* flags;
    bool storedOn;  // in settings.json after the launch
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"--mute, then a plain launch", {{"--mute", false}, {"", false}}},
      {"the HUD button, then a plain launch", {{kTapSoundButton, false}, {"", false}}},
      {"the HUD button twice over two launches", {{kTapSoundButton, false}, {kTapSoundButton, true}, {"", true}}},
      {"--reset-progress leaves the choice", {{"--mute", false}, {"--reset-progress", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    bool before = true;  // a fresh install has sound
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.flags);
      const e2e::Outcome r = Play(step.flags);
      ASSERT_EQ(r.exitCode, 0) << r.output;
      // Sound starts on and each change is logged, so a plain launch says "sound off" just
      // when it starts muted, and a tap turns the stored choice over.
      const std::string flags = step.flags;
      if (flags.empty()) {
        EXPECT_EQ(r.output.find("sound off") != std::string::npos, !before) << r.output;
      }
      if (flags == kTapSoundButton) {
        EXPECT_EQ(step.storedOn, !before) << "the case is written wrong";
      }
      EXPECT_EQ(!EndsMuted(r.output), step.storedOn) << r.output;
      EXPECT_EQ(Settings(), (nlohmann::json{{"sound", step.storedOn}})) << r.output;
      before = step.storedOn;
    }
  }
}
