// The reader's whole output (every call's offsets, kind, row and note, the stated area and
// the heading) on the corpus, on the benchmark's generated megabyte and on a scrambled copy
// of it, held to fingerprints taken from a reading known to be right. A change made for
// speed must leave every one of them as it is.

#include "describe/description_json.h"
#include "describe/description_reader.h"
#include "describe/quantities.h"
#include "describe/text_scan.h"
#include "describe/words.h"
#include "model/number_format.h"
#include "description_generator.h"

#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>

namespace terrion {
namespace {

namespace fs = std::filesystem;

uint64_t fnv1a(std::string_view s, uint64_t h = 0xcbf29ce484222325ull) {
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// The reading in feet and in meters, everything in it.
uint64_t fingerprint(const std::string& text) {
    uint64_t h = fnv1a("");
    for (DescriptionUnit unit : {DescriptionUnit::Feet, DescriptionUnit::Meters}) {
        DescriptionOptions o;
        o.unit = unit;
        const Description d = ReadDescription(text, o);
        h = fnv1a(DescriptionJson(text, d), h);
        h = fnv1a(d.heading, h);
        std::string area = d.statedArea ? std::to_string(d.statedArea->start) + "-" +
                                              std::to_string(d.statedArea->end)
                                        : "none";
        h = fnv1a(area, h);
    }
    return h;
}

// The generated text with scanning and typing noise dropped in at places a fixed seed picks:
// line-end hyphens, digit-like letters, Unicode marks, stray case and malformed bytes.
std::string scrambled(std::string s) {
    static const char* const kNoise[] = {
        "-\n", "\n", "O", "l", "I", "5", "0", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xC2\xBA",
        "\xE2\x80\x94", "\xC2\xBD", "*", "`", "  ", "\xFF", "\xCE\x94", ".", ",", "(2)", "THENCE ",
        "\xC2\xA0", "\xE2\x80\x9D", "''", "\r\n", ";"};
    uint64_t seed = 20261225;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(seed >> 33);
    };
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (size_t i = 0; i < s.size(); ++i) {
        const uint32_t r = next() % 64;
        if (r == 0) out += kNoise[next() % std::size(kNoise)];
        else if (r == 1) continue;
        char c = s[i];
        if (r == 2 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        out += c;
    }
    return out;
}

TEST(ReadingIdentity, CorpusReadsAsBefore) {
    const std::pair<const char*, uint64_t> kExpected[] = {
        {"commencing_curve", 13918786746737724722ull}, {"curve_forms", 18097567941939647450ull}, {"numbered_calls", 1202378567603317185ull}, {"old_units", 13156051101981038536ull},
        {"quadrant_lot", 8147647250006984527ull},     {"refusals", 496582330379248436ull},    {"scanned_noise", 14778187109268260873ull},  {"written_forms", 11255117222179802716ull},
    };
    for (const auto& [name, expected] : kExpected) {
        const fs::path p = fs::path(TERRION_TEST_DATA) / "descriptions" / (std::string(name) + ".txt");
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_EQ(fingerprint(DescriptionTextFromBytes(test::Slurp(p))), expected) << name;
    }
}

TEST(ReadingIdentity, GeneratedMegabyteReadsAsBefore) {
    const std::string text = bench::description(1 << 20);
    EXPECT_EQ(fingerprint(text), 4420596510134586919ull);
    EXPECT_EQ(fingerprint(scrambled(bench::description(256 << 10))), 14234372167476279718ull);
}

// Cells take the short way for whole numbers and a few decimals; the figures must be those
// of the general conversion, for converted lengths and for the figures a deed gives.
TEST(ReadingIdentity, ShortFiguresAreThePlainFigures) {
    std::vector<double> values;
    for (int k = 1; k < 200000; k += 7) {
        values.push_back(k / 100.0);
        values.push_back(k / 10000.0);
        values.push_back(k * 0.3048);
        values.push_back(std::round(k * 0.3048 * 10000) / 10000);
        values.push_back(std::round(k * 16.5 / 3.2808 * 10000) / 10000);
        values.push_back(k * 1e4 + 0.25);
    }
    for (double v : {0.1, 0.0001, 0.00015, 999999999.9999, 1e9 - 0.5, 1e9 + 0.5, 123456.789,
                     5e-324, 1e300, 0.30000000000000004})
        values.push_back(v);
    for (double v : values) {
        ASSERT_EQ(describe::ShortNumber(v), PlainNumber(v)) << v;
        ASSERT_EQ(describe::CellNumber(v, true), PlainNumber(std::round(v * 10000) / 10000)) << v;
    }
}

// Words are looked up straight from the cleaned text, whatever follows them there.
TEST(ReadingIdentity, WordsLookedUpInPlaceAsAlone) {
    std::vector<std::string> words = {"n", "North", "NORTHERLY", "northwestwardly", "thence",
                                      "THEN", "d", "Deg", "fortyfive", "NinetyNine", "seventyseven",
                                      "twentyzero", "fiftyfifty", "pob", "nontangent", "centerline",
                                      "southwesterly", "southwesterlyx", "a", "An", "zz", ""};
    uint64_t seed = 7;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        std::string w;
        for (size_t n = 1 + (seed >> 60), i = 0; i < n; ++i)
            w += "aeinorsthdfwyulcmAENOST"[(seed >> (4 * i % 56)) % 23];
        words.push_back(w);
    }
    for (const std::string& w : words) {
        const describe::WordInfo alone = describe::LookUpWord(w);
        for (const char* after : {"", "ZZZZZZZZZZZZZZZZ", "\x01\x02\xFF  thence north"}) {
            std::string buf = w + after + std::string(16, 'x');
            const describe::WordInfo inPlace = describe::LookUpWordPadded(buf.data(), w.size());
            ASSERT_EQ(int(inPlace.word), int(alone.word)) << w;
            ASSERT_EQ(inPlace.value, alone.value) << w;
        }
    }
}

// Words and figures are cut eight or sixteen bytes at a time; whatever their length and
// whatever follows them, they read as when cut one byte at a time.
TEST(ReadingIdentity, RunsCutAsOneByteAtATime) {
    const std::string letters = "ThenceSouthwesterlyNorthwestwardlyX";
    const std::string figures = "12345678901234567";
    for (size_t n = 1; n <= 17; ++n) {
        for (const char* after : {"", " x", ". x", ".5", ", x", ",123 ", ";", "-", "'", "\xC2\xB0"}) {
            for (size_t from : {size_t(0), size_t(6), size_t(11), size_t(19)}) {
                // A word: found as LookUpWord finds it alone ("Thence", "Southwesterly", ...).
                const std::string w = letters.substr(from, n);
                describe::ScannedText s = describe::ScanText(w + after);
                ASSERT_FALSE(s.tokens.empty());
                EXPECT_EQ(int(s.tokens[0].kind), int(describe::TokenKind::Word)) << w << after;
                EXPECT_EQ(s.textOf(s.tokens[0]), w) << after;
                const describe::WordInfo alone = describe::LookUpWord(w);
                EXPECT_EQ(int(s.tokens[0].word), int(alone.word)) << w << after;
                EXPECT_EQ(s.tokens[0].value, alone.value) << w << after;
            }
            // A figure, whole or with decimals; a comma and three digits are thousands.
            for (size_t point : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(8)}) {
                std::string f = figures.substr(0, n);
                if (point > 0 && point < n) f.insert(point, ".");
                std::string text = f + after, digits = f;
                if (std::string_view(after) == ",123 " && f.find('.') == std::string::npos)
                    digits += "123";
                else if (std::string_view(after) == ".5" && f.find('.') == std::string::npos)
                    digits += ".5";
                describe::ScannedText s = describe::ScanText(text);
                ASSERT_FALSE(s.tokens.empty());
                const describe::Token& t = s.tokens[0];
                EXPECT_EQ(int(t.kind), int(describe::TokenKind::Number)) << text;
                EXPECT_EQ(t.number, std::strtod(digits.c_str(), nullptr)) << text;
                const size_t dot = digits.find('.');
                EXPECT_EQ(t.decimals, dot == std::string::npos ? 0 : int(digits.size() - dot - 1))
                    << text;
            }
        }
    }
}

// The cleaner passes plain text eight bytes at a time; every other byte, wherever it falls
// in such a block, must still be cleaned.
TEST(ReadingIdentity, CleanerCleansEveryByteOfABlock) {
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        char expected = c;  // plain ASCII stays
        if (b == '`') expected = '\'';
        else if (b < 0x20 || b >= 0x7F) expected = ' ';  // line breaks, controls, stray bytes
        for (size_t at = 0; at < 16; ++at) {
            std::string text(24, '1');
            text[at] = c;
            std::string want = text;
            // An asterisk after a figure is a degree sign.
            want[at] = b == '*' && at > 0 ? describe::kDegreeMark : expected;
            EXPECT_EQ(describe::ScanText(text).clean, want) << "byte " << b << " at " << at;
        }
    }
}

// Notes written through the buffer read as the same pieces appended one by one, pieces
// longer than the buffer and figures of the general conversion included.
TEST(ReadingIdentity, NoteWriterWritesWhatAppendsWould) {
    std::string written = "start";
    std::string appended = written;
    {
        describe::TextWriter w(written);
        const std::string longPiece(500, 'q');
        for (int k = 0; k < 40; ++k) {
            w.put("; piece ");
            appended += "; piece ";
            w.put('x');
            appended += 'x';
            const double v = k % 3 == 0 ? 1e300 : k % 3 == 1 ? 0.1 + 0.2 : k * 1234.5;
            w.figures(v);
            appended += describe::ShortNumber(v);
            w.cellFigures(v / 3.281, true);
            appended += describe::CellNumber(v / 3.281, true);
            if (k % 7 == 0) {
                w.put(longPiece);
                appended += longPiece;
            }
        }
    }
    EXPECT_EQ(written, appended);
}

} // namespace
} // namespace terrion
