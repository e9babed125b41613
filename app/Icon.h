#pragma once
#include "engine/render/Bitmap.h"

namespace app {
// The game's icon, a robot head on an orange gear, drawn at `size` pixels square over
// transparency. The same picture is the window's icon and the installed PNGs.
eng::Bitmap DrawIcon(int size);
}  // namespace app
