// Every description of tests/data/descriptions/ read against its expected calls: the kind,
// the ten cells, where the call's words begin, and what its note must say.
//
// NAME.expected holds one line per call, "kind|ten cells|words|note", fields split at "|":
// the call's words must begin with `words`, its note must contain `note` (when not empty).
// A last line "area|VALUE|UNIT" or "area|none" gives the stated area.

#include "describe/description_reader.h"

#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace terrion {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t bar = line.find('|', at);
        out.push_back(line.substr(at, bar - at));
        if (bar == std::string::npos) return out;
        at = bar + 1;
    }
}

std::vector<std::string> corpusNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(TERRION_TEST_DATA "/descriptions"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DescriptionCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(DescriptionCorpus, ReadsTheExpectedCalls) {
    const fs::path dir = TERRION_TEST_DATA "/descriptions";
    const std::string text = DescriptionTextFromBytes(test::Slurp(dir / (GetParam() + ".txt")));
    const Description d = ReadDescription(text);
    std::istringstream expected(test::Slurp(dir / (GetParam() + ".expected")));
    size_t k = 0;
    bool areaChecked = false;
    for (std::string line; std::getline(expected, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line);
        if (f[0] == "area") {
            areaChecked = true;
            if (f[1] == "none") {
                EXPECT_FALSE(d.statedArea.has_value());
            } else {
                ASSERT_TRUE(d.statedArea);
                EXPECT_DOUBLE_EQ(d.statedArea->value, std::stod(f[1]));
                EXPECT_EQ(d.statedArea->unit, f[2]);
            }
            continue;
        }
        ASSERT_EQ(f.size(), 13u) << line;
        ASSERT_LT(k, d.calls.size()) << "missing call: " << line;
        const DescribedCall& c = d.calls[k++];
        const std::string words = text.substr(c.start, c.end - c.start);
        SCOPED_TRACE("call " + std::to_string(k) + ": " + words + "\nnote: " + c.note);
        EXPECT_EQ(CallKindName(c.kind), f[0]);
        for (int col = 0; col < kCourseColumns; ++col)
            EXPECT_EQ(c.row[col], f[size_t(col) + 1]) << "column " << kColumns[col].title;
        EXPECT_EQ(words.substr(0, f[11].size()), f[11]);
        if (!f[12].empty()) {
            EXPECT_NE(c.note.find(f[12]), std::string::npos) << f[12];
        }
        EXPECT_EQ(CourseRowProblem(c.row), "");
    }
    EXPECT_EQ(k, d.calls.size()) << "more calls than expected";
    EXPECT_TRUE(areaChecked);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, DescriptionCorpus, ::testing::ValuesIn(corpusNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
} // namespace terrion
