#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestEnv.h"

// fontconfig (behind cairo's text) keeps its caches until exit; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    // Headless everywhere: no display, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testenv::GlobalEnv());
    return RUN_ALL_TESTS();
}
