#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestEnv.h"

// fontconfig (behind cairo's text) keeps its caches until exit; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    // Headless everywhere: no display, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // ctest passes only the first entry of its environment list; a test binary run by hand
    // gets nothing. The fixture folder is known at build time.
    setenv("BG_TEST_FIXTURES", BG_TEST_FIXTURES_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testenv::GlobalEnv());
    return RUN_ALL_TESTS();
}
