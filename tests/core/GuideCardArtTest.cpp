#include <gtest/gtest.h>

#include <string>

#include "core/ResRef.h"
#include "engine/render/Art.h"
#include "engine/render/Texture.h"
#include "tests/support/TestEnv.h"

namespace {

// Every introduction card finds its picture by name, drawn from a recipe of its own (not the
// checker of a name nobody describes), at the cards' size; there is none beyond the last.
TEST(GuideCardArtTest, EveryCardPictureIsDrawnArt) {
    testenv::ResetEngine();
    for (int n = 0; n < 30; ++n) {
        const std::string name = "ktv_Guide" + std::to_string(n);
        SCOPED_TRACE(name);
        EXPECT_TRUE(eng::Art::Has(name));
        auto texture = ResRef::GetTextureByName(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 480);
        EXPECT_EQ(texture->height(), 300);
    }
    EXPECT_FALSE(eng::Art::Has("ktv_Guide30"));
}

}  // namespace
