/*
 * Passes the actions read from data to RunBoundActions at creation, with labels naming the object.
 */
#include "engine/ui/RunOnCreate.h"

#include "engine/data/BoundActions.h"

namespace eng {

void RunOnCreate::Fields(FieldVisitor& v) { v.Field("_actions", actions_); }

void RunOnCreate::OnCreate() {
  RunBoundActions(actions_, *this, "RunOnCreate on '" + name() + "'", "creation of '" + name() + "'");
}

}  // namespace eng
