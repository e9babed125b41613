// Broken copies of the shipped level that --validate once passed while the engine logged the
// fault in play, or drew the level wrong without a word: each is refused with the file and
// the JSON path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/BrokenCopy.h"
#include "tests/common/PlayToEnd.h"

namespace {

using brokencopy::BrokenCopy;
using brokencopy::Edit;

// A value out of range is reported at this template, under /components/1. A missing rig or an
// unknown bone is reported where the player holds the model, at /children/0 of
// templates/player.json, with this file in brackets.
const std::string kModel = "templates/runner_model.json";
// Ends after a comma, so a case can append a field. That field needs its own trailing comma,
// because the rig's other fields follow it.
const std::string kRig = R"({"type": "RunnerRig", )";
// The match runs over a line break, so the indentation here must equal the template's. Replacing
// it drops only the UiRect, which moves the ScrollContainer up to /components/0 in the expected
// path.
const std::string kRows =
    R"({"type": "UiRect", "_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1], "_pivot": [0.5, 1], "_size": [840, 0]},
            {"type": "ScrollContainer")";
const std::string kCamera = "templates/level.json";
// The far plane case sets the near plane to 0.5, inside its range of 0.001 to 1, so that only the
// order is at fault: 0.2 lies before 0.5.
const std::string kMainCamera = R"({"type": "Camera", "_fieldOfView": 60, "_farClip": 150, "_isMain": true})";
// Replaced by itself twice over; the copy is the one reported, at /components/4.
const std::string kBody = R"({"type": "RigidBody", "_kinematic": true, "_useGravity": false})";

struct Case {
  const char* name;
  std::vector<Edit> edits;
  std::string refusedAt;  // the start of a message --validate gives
};
// gtest finds this through the namespace of Case and prints the name on a failure, instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The sun direction of 1e-30 is not zero, but its square, 1e-60, underflows to 0 in a float, so
// its length cannot be used to scale it.
const Case kCases[] = {
    {"a sun direction of zero",
     {{"templates/level.json", R"("_sunDirection": [-0.4, -1, 0.6])", R"("_sunDirection": [0, 0, 0])"}},
     "scenes/level02.json: /objects/0/objects/worldSettings/components/0/_sunDirection: is [0, 0, 0], which points "
     "nowhere"},
    {"a theme's sun direction of 1e-30",
     {{"templates/themes/morning.json", R"("_sunDirection": [0.6, -0.7, 0.5])", R"("_sunDirection": [1e-30, 0, 0])"}},
     "scenes/level02.json: /objects/0/children/0: RenderSettings._sunDirection (from templates/themes/morning.json: "
     "/components/0): is [1e-30, 0, 0]"},
    {"a camera's near plane 5 units out",
     {{kCamera, kMainCamera,
       R"({"type": "Camera", "_fieldOfView": 60, "_nearClip": 5, "_farClip": 150, "_isMain": true})"}},
     "templates/level.json: /children/9/components/3/_nearClip: expects a number from 0.001 to 1"},
    {"a camera's far plane before its near one",
     {{kCamera, kMainCamera,
       R"({"type": "Camera", "_fieldOfView": 60, "_nearClip": 0.5, "_farClip": 0.2, "_isMain": true})"}},
     "scenes/level02.json: /objects/0: Camera._farClip (from templates/level.json: "},
    {"an animator without its rig",
     {{kModel,
       R"(, {"type": "RunnerRig", "_carryArmAngle": 165, "_carryArmsIn": 10, "_carryElbowBend": 15, "_turnSpeed": 720})",
       ""}},
     "templates/player.json: /children/0: Animator (from templates/runner_model.json: /components/0): the Animator has "
     "no rig"},
    {"a rig bone named after no child",
     {{kModel, kRig, kRig + R"("_hips": "Pelvis", )"}},
     "templates/player.json: /children/0: RunnerRig._hips (from templates/runner_model.json: /components/1): no object "
     "named 'Pelvis' below the rig"},
    {"a carry layer past the animator's",
     {{kModel, kRig, kRig + R"("_carryLayer": 99, )"}},
     "templates/runner_model.json: /components/1/_carryLayer: expects a whole number from 1 to 7"},
    {"a carry layer on the base pose",
     {{kModel, kRig, kRig + R"("_carryLayer": 0, )"}},
     "templates/runner_model.json: /components/1/_carryLayer: expects a whole number from 1 to 7"},
    {"a runner's stride of 1e30 strides a second",
     {{kModel, kRig, kRig + R"("_cycleRate": 1e30, )"}},
     "templates/runner_model.json: /components/1/_cycleRate: expects a number from 0 to 20"},
    {"a runner's tumble of an hour",
     {{kModel, kRig, kRig + R"("_fallDuration": 3600, )"}},
     "templates/runner_model.json: /components/1/_fallDuration: expects a number from 0 to 10"},
    {"a scroll list without its rect",
     {{"templates/ui/results.json", kRows, R"({"type": "ScrollContainer")"}},
     "scenes/level02.json: /objects/0: ScrollContainer (from templates/ui/results.json: "
     "/children/1/children/0/components/0): the ScrollContainer has no UiRect"},
    {"two rigid bodies on the player",
     {{"templates/player.json", kBody, kBody + ", " + kBody}},
     "templates/player.json: /components/4: a second RigidBody on 'Player'"},
};

class SweepCases : public ::testing::TestWithParam<Case> {};

TEST_P(SweepCases, AreRefusedWithFileAndPath) {
  // An empty text would ask ExpectBrokenCopy for a copy that is accepted and plays, so a row
  // without a message must stop here.
  ASSERT_FALSE(GetParam().refusedAt.empty());
  ExpectBrokenCopy(GetParam().edits, "scenes/level02.json", 2, GetParam().refusedAt);
}

INSTANTIATE_TEST_SUITE_P(BrokenCopies, SweepCases, ::testing::ValuesIn(kCases), brokencopy::RowName());

}  // namespace
