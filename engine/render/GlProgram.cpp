/*
 * Compiles a vertex and a fragment body behind one shared prelude and links them into a program
 * whose name the object owns. Build must succeed before Use and Location have a program to work
 * on. Both the compile and the link step hand back the driver's log as text on failure.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace fc {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null and is 0 without a log; one zeroed char at least keeps
    // the text a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// An unbuilt or forgotten program holds 0, so no OpenGL call is made without a context.
GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

std::string GlProgram::Prelude(bool es) {
    // GLSL ES has no default precision for floats in fragment shaders nor for
    // shadow samplers, and plain samplers default to lowp there. Phones give
    // the fragment stage highp in ES 3.00; the shadow compare keeps its depth
    // steps, and a picture's 8-bit channels fit mediump.
    if (es) {
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n"
               "precision mediump sampler2D;\n";
    }
    return "#version 330 core\n";
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool es,
                      std::string& error, const char* defines) {
    // GLSL wants #version first, so defines follow it: "#version 330 core\n", "#define FC_FOG
    // 1\n", then the body.
    std::string prelude = Prelude(es) + defines;
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexBody, log);
    if (vs == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentBody, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go with the program, so both link outcomes release
    // them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " link: " + InfoLog(program_, true);
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the same name twice.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

// Gives -1 for a uniform this variant does not use; glUniform calls ignore that, so callers can
// set every uniform unconditionally.
int GlProgram::Location(const char* uniform) const {
    return glGetUniformLocation(program_, uniform);
}

}  // namespace fc
