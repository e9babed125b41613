#pragma once

namespace eng {

// Mesa keeps a few allocations in the driver's globals for the life of the process. If the
// driver is unloaded at exit, LeakSanitizer reports them with frames it can no longer name;
// kept mapped they stay nameable, so sanitizer runs can set them aside and report only ours.
// Call before the first GL context; harmless where the libraries are not found.
void KeepGlDriverLoaded();

}  // namespace eng
