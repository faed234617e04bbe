/*
 * Checks the two text codecs by round trips, fixed examples and malformed input. DESUtil turns
 * text into upper-case hex and back, while Base64Util also has forms that take a text encoding.
 * The calls share no state, so the tests can run in any order. Failure looks different by
 * direction: decoding returns an empty optional, whereas DESUtil::Encrypt returns an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Base64Util.h"
#include "core/DESUtil.h"

namespace {

// Also true for an empty string, so the length checks in the round trip are what rule out an empty
// result.
bool IsUpperHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

TEST(DESUtilTest, RoundTripIsDeterministicUpperCaseHex) {
    for (std::string text : {std::string(), std::string("{\"Move\":25}"), std::string("中文关卡 ✓ and ASCII"),
                             std::string(64, 'x')}) {
        std::string hex = DESUtil::Encrypt(text);
        EXPECT_TRUE(IsUpperHex(hex)) << hex;
        // A block is 8 bytes, which is 16 hex digits.
        EXPECT_EQ(hex.size() % 16, 0u);
        // Strictly greater, because padding is added even when the text fills its last block: 64
        // bytes become 72, or 144 digits against 128.
        EXPECT_GT(hex.size(), text.size() * 2);
        EXPECT_EQ(DESUtil::Encrypt(text), hex);  // the IV is fixed
        auto back = DESUtil::Decrypt(hex);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, text);
    }
    EXPECT_EQ(DESUtil::Encrypt("").size(), 16u);  // one padding block
}

TEST(DESUtilTest, KeyFormAndTolerantReading) {
    const std::string text = "level text, long enough for several blocks";
    std::string a = DESUtil::Encrypt(text, "abcdefgh");
    EXPECT_NE(a, DESUtil::Encrypt(text, "abcdefgi"));
    EXPECT_EQ(DESUtil::Decrypt(a, "abcdefgh"), text);
    auto wrong = DESUtil::Decrypt(a, "zzzzzzzz");
    // A wrong key usually spoils the padding, but it can leave a valid one by chance, so other
    // text is accepted as well as failure.
    EXPECT_TRUE(!wrong || *wrong != text);

    // Lower-case digits, surrounding white space and a last odd character are accepted.
    std::string lower = a;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DESUtil::Decrypt("  " + lower + "\r\n", "abcdefgh"), text);
    EXPECT_EQ(DESUtil::Decrypt(a + "F", "abcdefgh"), text);

    // Not hex, a cut text and a key of the wrong length fail.
    std::string bad = a;
    bad[5] = 'G';
    EXPECT_FALSE(DESUtil::Decrypt(bad, "abcdefgh"));
    // Two digits are one whole byte: the 96 digits become 94, or 47 bytes, which is not a multiple
    // of 8. A single extra digit, as above, is dropped instead.
    EXPECT_FALSE(DESUtil::Decrypt(a.substr(0, a.size() - 2), "abcdefgh"));
    EXPECT_FALSE(DESUtil::Decrypt("", "abcdefgh"));
    EXPECT_FALSE(DESUtil::Decrypt(a, "short"));
    // The empty string is free to mean failure, since even an empty text encrypts to 16 digits.
    EXPECT_EQ(DESUtil::Encrypt(text, "much too long"), "");
}

TEST(Base64UtilTest, StandardAlphabetWithPadding) {
    // One, two and three bytes cover two, one and no padding signs. The last case yields both /
    // and +, and its escaped question marks keep the compiler from reading trigraphs.
    struct Case {
        const char* plain;
        const char* base64;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
                 {"\xE4\xB8\xAD\xE6\x96\x87", "5Lit5paH"}, {"?\?\?>>>", "Pz8/Pj4+"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Util::Encode(c.plain), c.base64) << c.plain;
        EXPECT_EQ(Base64Util::Decode(c.base64), c.plain) << c.base64;
    }
    EXPECT_EQ(Base64Util::Decode("Zm9v\nYmFy"), "foobar");
    // In turn: padding too short, padding too long, data after padding, a foreign character, and
    // padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"}) EXPECT_FALSE(Base64Util::Decode(bad)) << bad;
}

TEST(Base64UtilTest, EncodingFormsReturnTheInputWhenTheTextDoesNotFit) {
    EXPECT_EQ(Base64Util::Encode("abc", TextEncoding::Ascii), "YWJj");
    EXPECT_EQ(Base64Util::Encode("中文", TextEncoding::Ascii), "中文");
    EXPECT_EQ(Base64Util::Encode("\xFF\xFE", TextEncoding::Utf8), "\xFF\xFE");
    EXPECT_EQ(Base64Util::Decode("5Lit5paH", TextEncoding::Utf8), "中文");
    EXPECT_EQ(Base64Util::Decode("5Lit5paH", TextEncoding::Ascii), "5Lit5paH");
    // These are the bytes FF FE, valid Base64 but not UTF-8, so the input comes back unchanged.
    // Text that is not Base64 at all gives no value.
    EXPECT_EQ(Base64Util::Decode("//4=", TextEncoding::Utf8), "//4=");
    EXPECT_FALSE(Base64Util::Decode("#", TextEncoding::Utf8));
    // The one-argument form keeps broken bytes visible as the replacement character.
    EXPECT_EQ(Base64Util::Decode("//4="), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
