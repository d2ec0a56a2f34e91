#pragma once
// The one rule for tests that need an OpenGL context: on a continuous
// integration machine (the CI environment variable set, as CI services do) a
// missing context fails the test, so a broken driver cannot pass the run as
// skipped; on a developer's machine the test is skipped with its reason.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace fc::test {

// True when CI is set to anything but "", "0" or "false".
inline bool OpenGlRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           std::strcmp(ci, "false") != 0;
}

}  // namespace fc::test

// Ends the current test (or its SetUp) for want of OpenGL: a failure under CI,
// a skip elsewhere. `message` is streamed, e.g. "no context: " << error.
#define FC_NO_OPENGL(message)                                                 \
    switch (0)                                                                \
    case 0:                                                                   \
    default:                                                                  \
        if (::fc::test::OpenGlRequired())                                     \
            GTEST_FAIL() << message << " (CI is set, so OpenGL is required)"; \
        else                                                                  \
            GTEST_SKIP() << message
