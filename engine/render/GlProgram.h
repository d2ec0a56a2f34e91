#pragma once
// One linked GLSL program. The version line is chosen at run time: GLSL 3.30
// core on desktop OpenGL, GLSL ES 3.00 on OpenGL ES. Needs a current context.

#include <string>

namespace fc {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure fills `error` with the compiler's log.
    // `defines` (lines such as "#define X 1\n") go after the version line.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool es,
               std::string& error, const char* defines = "");
    void Use() const;
    int Location(const char* uniform) const;
    unsigned int Id() const { return program_; }
    // Drops the program without deleting it: its context is gone.
    void Forget() { program_ = 0; }

    // The version line put before every body, and on ES the default precision
    // of floats, ints and the sampler types the bodies use, so a body declares
    // no precision itself and never holds a #version line.
    static std::string Prelude(bool es);

  private:
    unsigned int program_ = 0;
};

}  // namespace fc
