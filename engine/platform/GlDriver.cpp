/*
 * Opens two Mesa libraries once per process with RTLD_NODELETE, which keeps them mapped; a failed
 * dlopen is ignored.
 */
#include "engine/platform/GlDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace eng {

void KeepGlDriverLoaded() {
  static const bool done = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
  }();
  (void)done;
}

}  // namespace eng
