// Writes the game's icon as the PNGs a desktop looks for:
//   make_icons DIR  ->  DIR/<N>x<N>/apps/scrap-rumble.png for each size below.
// The build runs it; the install copies DIR into share/icons/hicolor.
#include <cstdio>
#include <string>

#include "app/Icon.h"
#include "engine/platform/Screenshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DIR\n");
    return 2;
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const eng::Bitmap icon = app::DrawIcon(size);
    const std::string n = std::to_string(size);
    const std::string path = std::string(argv[1]) + "/" + n + "x" + n + "/apps/scrap-rumble.png";
    std::string error;
    if (!eng::WritePng(path, icon.width, icon.height, icon.rgba, error)) {
      std::fprintf(stderr, "make_icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
