// Windows-1252 bytes and UTF-8 text: every byte reads and writes back unchanged.

#include "model/codepage.h"

#include <gtest/gtest.h>

namespace terrion {
namespace {

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    const Cp1252Result back = Utf8ToCp1252(utf8);
    EXPECT_EQ(back.bytes, all);
    EXPECT_TRUE(back.unmappable.empty());
}

TEST(Codepage, KnownCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("\xB0"), "\xC2\xB0");          // degree sign
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C").bytes, "\x93");  // left double quote
}

TEST(Codepage, UnmappableCharactersAreReported) {
    const Cp1252Result r = Utf8ToCp1252("Lot \xE2\x86\x92 \xE2\x86\x92 \xCE\xA9");  // arrow, omega
    EXPECT_EQ(r.bytes, "Lot ? ? ?");
    EXPECT_EQ(r.unmappable, "\xE2\x86\x92\xCE\xA9");
}

TEST(Codepage, MalformedUtf8IsTakenByteForByte) {
    EXPECT_EQ(Utf8ToCp1252("a\xE9z").bytes, "a\xE9z");
}

} // namespace
} // namespace terrion
