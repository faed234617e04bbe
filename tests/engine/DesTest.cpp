#include <gtest/gtest.h>

#include "engine/core/Des.h"

using namespace eng;

TEST(DesTest, RoundTripPaddingAndWrongKey) {
    const uint8_t key[8] = {'k', 'e', 'y', '1', '2', '3', '4', '5'};
    const uint8_t other[8] = {'o', 't', 'h', 'e', 'r', 'k', 'e', 'y'};
    for (std::string text : {std::string(), std::string("a"), std::string("12345678"), std::string("中文 text, 8 bytes+")}) {
        auto c = DesCbcEncrypt(text, key, key);
        EXPECT_EQ(c.size() % 8, 0u);
        EXPECT_GT(c.size(), text.size());
        auto p = DesCbcDecrypt(c, key, key);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, text);
    }
    EXPECT_EQ(DesCbcEncrypt("", key, key).size(), 8u);  // one padding block: 16 hex digits
    auto c = DesCbcEncrypt("some level text that is long enough", key, key);
    auto wrong = DesCbcDecrypt(c, other, other);
    // A wrong key almost always breaks the padding; when it does not, the text is garbage.
    if (wrong) {
        EXPECT_NE(*wrong, "some level text that is long enough");
    }
    EXPECT_FALSE(DesCbcDecrypt({1, 2, 3}, key, key));
    EXPECT_FALSE(DesCbcDecrypt({}, key, key));
}
