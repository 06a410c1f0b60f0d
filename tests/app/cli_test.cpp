// The command line as a user meets it: the real program on the sample lots and on bad files.

#include "program_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using terrion::test::Outcome;
using terrion::test::Slurp;

Outcome run(const std::string& command) { return terrion::test::RunShell(command); }

// Runs terrion with the arguments (each quoted), capturing both streams.
Outcome terrion(const std::string& args) { return run(std::string("'") + TERRION_EXE + "' " + args); }

std::string example(int n) {
    return std::string("'") + EXAMPLES_DIR + "/sample" + std::to_string(n) + ".map'";
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(Cli, ReportOnSampleLots) {
    const std::array<const char*, 4> gaps = {"Gap = ", "Gap = ", "Gap = ", "Gap = "};
    for (int n = 1; n <= 4; ++n) {
        Outcome r = terrion("report " + example(n));
        ASSERT_EQ(r.status, 0) << r.err;
        auto l = lines(r.out);
        ASSERT_EQ(l.size(), 3u) << r.out;
        EXPECT_NE(l[0].find(" acres ["), std::string::npos) << l[0];
        EXPECT_EQ(l[1].rfind("Perimeter = ", 0), 0u) << l[1];
        EXPECT_EQ(l[2].rfind(gaps[n - 1], 0), 0u) << l[2];
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST(Cli, ReportTextsOfSampleLots) {
    // Sample 1 closes with a curve, so its gap is the chord that the closing curve covers.
    const std::vector<std::vector<std::string>> expected = {
        {"25.81 acres [1,124,494.38 sq ft]", "Perimeter = 4,404.72",
         "Gap = 651.75.  N 45\xC2\xB0 0' W (14.80%)"},
        {"235.26 acres [10,247,887.00 sq ft]", "Perimeter = 16,025.10",
         "Gap = 165.31.  N 67\xC2\xB0 16' 54'' E (1.03%)"},
    };
    for (int n = 1; n <= 2; ++n) {
        Outcome r = terrion("report " + example(n));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines(r.out), expected[n - 1]);
    }
}

// The area line follows the lot's unit as the toolbar's area button does: hectares for a lot
// in meters, acres for one in feet or other units.
TEST(Cli, ReportAreaLineFollowsTheUnit) {
    const fs::path dir = fs::temp_directory_path() / ("terrion-unit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string square = "N\t\t\t\t\t100\r\nE\t\t\t\t\t100\r\nS\t\t\t\t\t100\r\n"
                               "W\t\t\t\t\t100\r\n\t\t\t\t\t\t\t\t\tC\r\n~\r\n*spec=";
    const std::pair<const char*, const char*> cases[] = {
        {"0Standard", "0.23 acres [10,000.00 sq ft]"},
        {"1Standard", "10000 Square Meters [1.00 Ha]"},
        {"2Standard", "0.23 acres [10,000.00 sq ft]"},
    };
    for (const auto& [spec, area] : cases) {
        std::ofstream(dir / "lot.map", std::ios::binary) << square << spec << "\r\n";
        Outcome r = terrion("report '" + (dir / "lot.map").string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto l = lines(r.out);
        ASSERT_EQ(l.size(), 3u) << r.out;
        EXPECT_EQ(l[0], area) << spec;
        EXPECT_EQ(l[1], "Perimeter = 400.00");
    }
    fs::remove_all(dir);
}

TEST(Cli, DescribeSampleOne) {
    Outcome r = terrion("describe " + example(1));
    ASSERT_EQ(r.status, 0) << r.err;
    auto l = lines(r.out);
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], " S 1000");
    EXPECT_EQ(l[1], " N 45\xC2\xB0 E 1000");
    EXPECT_EQ(l[7], " Back to pob, radius 600, right");
    EXPECT_EQ(l[8], "");
}

TEST(Cli, PlotWritesEachFormat) {
    const fs::path dir = fs::temp_directory_path() / ("terrion-plot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* ext : {"svg", "png", "pdf"}) {
        const fs::path out = dir / (std::string("lot.") + ext);
        Outcome r = terrion("plot " + example(2) + " -o '" + out.string() + "'");
        ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
        const std::string bytes = Slurp(out);
        ASSERT_GT(bytes.size(), 100u) << ext;
        if (std::string(ext) == "svg") {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
            EXPECT_NE(bytes.find("<path"), std::string::npos);
            EXPECT_EQ(bytes.find("nan"), std::string::npos);
        } else if (std::string(ext) == "png") {
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
        } else {
            EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
        }
    }
    fs::remove_all(dir);
}

// plot to SVG needs no windowing library, in each way of naming the output: it still works
// where starting Qt's windowing would abort, and writes what the whole program writes (a
// name starting with a dot is left to the whole program).
TEST(Cli, PlotToSvgRunsWithoutTheWindowingLibraries) {
    const fs::path dir = fs::temp_directory_path() / ("terrion-svg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string ref = (dir / ".whole.svg").string();
    ASSERT_EQ(terrion("plot " + example(1) + " -o '" + ref + "'").status, 0);
    const std::string whole = Slurp(ref);
    ASSERT_NE(whole.find("<path"), std::string::npos);
    const std::string noQt = "env DISPLAY=:97 QT_QPA_PLATFORM=bogus '" + std::string(TERRION_EXE) + "' ";
    const std::string out = "'" + (dir / "Lot.SVG").string() + "'";
    for (const std::string& args :
         {"plot " + example(1) + " -o " + out, "plot -o " + out + " " + example(1),
          "plot " + example(1) + " --output " + out, "plot --output=" + out + " " + example(1)}) {
        fs::remove(dir / "Lot.SVG");
        const Outcome r = run(noQt + args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        EXPECT_EQ(r.err, "") << args;
        EXPECT_EQ(Slurp(dir / "Lot.SVG"), whole) << args;
    }
    const Outcome missing = run(noQt + "plot /nonexistent/lot.map -o " + out);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/lot.map"), std::string::npos) << missing.err;
    fs::remove_all(dir);
}

struct BadUse {
    const char* args;
    int status;
};

TEST(Cli, ExitStatuses) {
    const BadUse cases[] = {
        {"report", 2},
        {"report a.map b.map", 2},
        {"plot SAMPLE", 2},                      // no -o
        {"plot SAMPLE -o out.bmp", 2},           // unknown format
        {"report --bogus SAMPLE", 2},
        {"report /nonexistent/lot.map", 1},
        {"describe /nonexistent/lot.map", 1},
        {"--help", 0},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        if (auto p = args.find("SAMPLE"); p != std::string::npos) args.replace(p, 6, example(1));
        Outcome r = terrion(args);
        EXPECT_EQ(r.status, c.status) << args << "\n" << r.err;
    }
    Outcome missing = terrion("report /nonexistent/lot.map");
    EXPECT_NE(missing.err.find("/nonexistent/lot.map"), std::string::npos) << missing.err;
    Outcome help = terrion("--help");
    for (const char* verb : {"report", "describe", "plot", "print"})
        EXPECT_NE(help.out.find(verb), std::string::npos) << verb;
    EXPECT_NE(help.out.find("hectares for one\n                         in meters"),
              std::string::npos) << help.out;
}

// A word that is no verb and names no file is refused, whatever follows it; it never starts
// the desktop program.
TEST(Cli, UnknownVerbIsAUsageError) {
    for (const char* args : {"traverse SAMPLE", "traverse", "Report SAMPLE", "Closure SAMPLE"}) {
        std::string a = args;
        if (auto p = a.find("SAMPLE"); p != std::string::npos) a.replace(p, 6, example(1));
        Outcome r = terrion(a);
        EXPECT_EQ(r.status, 2) << a;
        const std::string word = a.substr(0, a.find(' '));
        EXPECT_NE(r.err.find("unknown verb '" + word + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("report, describe, plot, print, closure, blunders, export and parse"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// Without a display the desktop program says what it needs instead of aborting in Qt.
TEST(Cli, DesktopWithoutDisplayExplains) {
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                            "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97"}) {
        for (const std::string& args : {std::string(), example(1)}) {
            const std::string cmd = std::string(env) + " '" + TERRION_EXE + "' " + args;
            const Outcome r = run(cmd);
            EXPECT_EQ(r.status, 2) << cmd << "\n" << r.err;
            EXPECT_NE(r.err.find("needs a graphical session"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("report, describe, plot, print, closure, blunders, export and parse work without one"),
                      std::string::npos) << r.err;
        }
    }
}

TEST(Cli, JunkFilesNeverCrash) {
    const fs::path dir = fs::temp_directory_path() / ("terrion-junk-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const std::pair<const char*, std::string> files[] = {
        {"binary.map", junk},
        {"nolineend.map", "N\t45\t\t\tE\t1000"},
        {"longline.map", std::string(1 << 20, '7')},
        {"tilde.map", "~"},
        {"notanumber.map", "N\t\t\t\t\tabc\r\n"},
        {"huge.map", "E\t\t\t\t\t1e30\r\nN\t\t\t\t\t1\r\n"},
        {"badcurve.map", "N\t\t\t\t\t\t900\t100\tR\r\n\t\t\t\t\t\t\t-5\tR\tC\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        for (const char* verb : {"report", "describe"}) {
            Outcome r = terrion(std::string(verb) + " '" + (dir / name).string() + "'");
            EXPECT_EQ(r.status, 0) << verb << " " << name << "\n" << r.err;
            EXPECT_EQ(r.out.find("nan"), std::string::npos) << name;
        }
        Outcome p = terrion("plot '" + (dir / name).string() + "' -o '" + (dir / "x.svg").string() + "'");
        EXPECT_EQ(p.status, 0) << name;
        EXPECT_EQ(Slurp(dir / "x.svg").find("nan"), std::string::npos) << name;
    }
    fs::remove_all(dir);
}

} // namespace
