/*
 * Checks what the log says when a component reads a reference that is empty or whose object has
 * been destroyed. A table case fills the fields of a probe behaviour and hands it a function; one
 * frame then runs that function with the log captured. The field names quoted in the messages are
 * the ones a class passes to its FieldVisitor, and the namer is installed on the engine before a
 * frame runs. The last test reads an empty field from a coroutine instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/MissingFieldNamer.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;

namespace {

// Uses its references the way a gameplay class would, in whatever way a case asks.
class Seeker : public Behaviour {
 public:
  Ref<SceneObject> _target;
  Ref<Marker> _joy;
  Ref<Marker> _spareJoy;
  std::vector<Ref<SceneObject>> _joints;
  std::function<void(Seeker&)> use;

  // `use` must be set before the first frame, as calling an empty std::function throws
  // std::bad_function_call.
  void OnFrame() override { use(*this); }
  void Fields(FieldVisitor& v) override {
    v.Field("_target", _target);
    v.Field("_joy", _joy);
    v.Field("_spareJoy", _spareJoy);
    v.Field("_joints", _joints);
  }
};

// Both members that hold code are plain function pointers, so the lambdas in the table cannot
// capture; they work through the Seeker and Engine passed in.
struct MissingCase {
  const char* name;
  // Sets the fields up (destroying what it likes), then says how OnFrame uses them.
  void (*arrange)(Seeker& s, Engine& engine);
  const char* logged;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingFieldTest : public ::testing::TestWithParam<MissingCase> {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    InstallMissingFieldNamer(engine);  // as every program that loads data does
  }
  Engine engine;
};

TEST_P(MissingFieldTest, TheLogNamesTheFieldAndTheObjectItWasReadOn) {
  Seeker& s = engine.scene().CreateObject("Player").AddComponent<Seeker>();
  GetParam().arrange(s, engine);
  // Opened after arrange, so the count below covers the frame and not the setup.
  LogCapture log(engine.log());
  engine.Frame(0.01f);
  ASSERT_EQ(log.lines().size(), 1u);
  // Types declared in tests keep their namespaces in the log.
  const std::string& text = log.lines()[0].text;
  const std::string logged = GetParam().logged;
  // Compares the end of the line only. The size check comes first because the unsigned subtraction
  // would wrap for a shorter text and make compare throw.
  EXPECT_TRUE(text.size() >= logged.size() && text.compare(text.size() - logged.size(), logged.size(), logged) == 0)
      << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFieldTest,
    ::testing::Values(
        MissingCase{"EmptyField", [](Seeker& s, Engine&) { s.use = [](Seeker& me) { (void)me._target->name(); }; },
                    "Seeker.OnFrame on 'Player': missing reference to SceneObject; field _target is empty"},
        MissingCase{"DestroyedTarget",
                    [](Seeker& s, Engine& e) {
                      s._target = &e.scene().CreateObject("Gone");
                      s._joy = &e.scene().CreateObject("Pad").AddComponent<Marker>();
                      // The target is destroyed after being assigned, so the message must say "was
                      // destroyed" and not "is empty".
                      e.Destroy(*s._target);
                      s.use = [](Seeker& me) { (void)me._target->name(); };
                    },
                    "Seeker.OnFrame on 'Player': field _target (SceneObject) was destroyed"},
        MissingCase{"DestroyedListItem",
                    [](Seeker& s, Engine& e) {
                      s._joints = {&e.scene().CreateObject("J0"), &e.scene().CreateObject("J1")};
                      // J0 stays alive, so the loop passes index 0 and stops at index 1, which the
                      // message quotes as _joints[1].
                      e.Destroy(*s._joints[1]);
                      s.use = [](Seeker& me) {
                        for (auto& j : me._joints) (void)j->name();
                      };
                    },
                    "Seeker.OnFrame on 'Player': field _joints[1] (SceneObject) was destroyed"},
        MissingCase{
            "SeveralEmptyOfTheType", [](Seeker& s, Engine&) { s.use = [](Seeker& me) { me._spareJoy->Press(); }; },
            "Seeker.OnFrame on 'Player': missing reference to datatest::Marker; fields _joy, _spareJoy are empty"},
        MissingCase{"NotAField",
                    [](Seeker& s, Engine& e) {
                      // With both Marker fields filled, no field can explain the empty local
                      // below, and the message names none.
                      s._joy = s._spareJoy = &e.scene().CreateObject("Pad").AddComponent<Marker>();
                      s.use = [](Seeker&) {
                        Ref<Marker> local;
                        local->Press();
                      };
                    },
                    "Seeker.OnFrame on 'Player': missing reference to datatest::Marker (empty or destroyed)"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(MissingFieldTest, ARoutineNamesTheFieldToo) {
  class Waiter : public Behaviour {
   public:
    Ref<Marker> _pad;
    void Fields(FieldVisitor& v) override { v.Field("_pad", _pad); }
    void OnStart() override { StartRoutine(Run()); }
    Routine Run() {
      // Suspends first, so the read happens when the routine is resumed and is logged under
      // "Waiter.routine", not OnStart.
      co_await WaitFrame();
      _pad->Press();
    }
  };
  engine.scene().CreateObject("Waiter").AddComponent<Waiter>();
  LogCapture log(engine.log());
  for (int i = 0; i < 3; ++i) engine.Frame(0.01f);
  EXPECT_TRUE(
      log.ContainsSubstring("Waiter.routine on 'Waiter': missing reference to datatest::Marker; field _pad is empty"))
      << (log.lines().empty() ? "nothing logged" : log.lines()[0].text);
}

}  // namespace
