#pragma once
#include <epoxy/gl.h>

#include <string>

namespace eng {

// Compiles and links a GLSL ES program in the current context. Returns 0 and says which
// stage failed, with the driver's log, in `error`; nothing is left allocated on failure.
GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

}  // namespace eng
