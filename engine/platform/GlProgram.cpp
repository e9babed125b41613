/*
 * Compiles the vertex shader, then the fragment shader, then links them, stopping at the first
 * failure. Whatever was created up to that point is deleted, and the caller gets 0 with the reason
 * in error.
 */
#include "engine/platform/GlProgram.h"

namespace eng {
namespace {

GLuint CompileShader(GLenum type, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
  GLuint v = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
  if (!v) return 0;
  GLuint f = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // While attached, the shaders are only marked for deletion and GL frees them with the program.
  // That is why a failed link has just the program left to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace eng
