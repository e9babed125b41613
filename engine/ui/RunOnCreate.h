#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"

namespace eng {

// Runs its data-bound actions once, when its object is first created (active), the way a
// button runs them on a press: a screen can fill itself from data before anyone sees it
// without a line of code that knows when.
//   {"type": "RunOnCreate", "_actions": [{"target": "results", "action": "InitLeaderboardData"}]}
class RunOnCreate final : public Component {
 public:
  std::string TypeName() const override { return "RunOnCreate"; }
  void Fields(FieldVisitor& v) override;

  const std::vector<ActionBinding>& actions() const { return actions_; }

 protected:
  void OnCreate() override;

 private:
  std::vector<ActionBinding> actions_;
};

}  // namespace eng
