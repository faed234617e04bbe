/*
 * Compares Fmt's output for composite placeholders with the expected text.
 */
#include <gtest/gtest.h>

#include "core/Fmt.h"

TEST(FmtTest, CompositeFormatting) {
    // Ties round away from zero: 0.125 gives 0.13 and 2.5 gives 3. A placeholder without an
    // argument stays as written.
    struct Case {
        std::string got, want;
    } cases[] = {
        {Fmt("{0}-{1:D2}-{2:D2} | {3:D3}", 2026, 3, 12, 7), "2026-03-12 | 007"},
        {Fmt("ui {0} is busy", "GameSetting"), "ui GameSetting is busy"},
        {Fmt("{1}{0}", "a", "b"), "ba"},
        {Fmt("{0:F2}|{3:F0}|{1:N0}|{2:X2}", 0.125, 1234567, 10, 2.5), "0.13|3|1,234,567|0A"},
        {Fmt("{{literal}} {0}", 1), "{literal} 1"},
        {Fmt("{0} {1}", 0.5f, true), "0.5 True"},
        {Fmt("missing {1}", 1), "missing {1}"},
        {Fmt("[{0,4}][{0,-4}]", 7), "[   7][7   ]"},
        {Fmt("{0:D2}", -5), "-05"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}
