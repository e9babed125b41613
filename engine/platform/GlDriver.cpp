#include "engine/platform/GlDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace eng {

void KeepGlDriverLoaded() {
  // Asking again only counts one more reference to a library that is never unloaded anyway.
  for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace eng
