#pragma once
// The errors the current OpenGL context has recorded since the last call,
// as text ("" when none). An OpenGL ES context refuses enums and calls that
// only desktop OpenGL has with such an error while the picture may still
// look right, so the tests that draw on ES check this too.

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

namespace fc::test {

inline std::string TakeGlErrors() {
    std::string errors;
    // Bounded: a lost context reports the same error for ever.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (!errors.empty()) errors += ", ";
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", e);
        errors += code;
    }
    return errors;
}

}  // namespace fc::test
