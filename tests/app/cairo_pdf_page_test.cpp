// The command line's PDF page drawn with cairo against the printer page over Qt's PDF writer:
// the same printouts (map page with a reference list over several pages, course data, two
// copies) give the same pages and the same words in the same places, read back with poppler.
// Then what the file itself must do: appear whole only once finished, and never replace the
// target after a failure.

#include "engine/draw_surface.h"
#include "engine/min_draw.h"
#include "io/settings.h"
#include "lot/lot_session.h"
#include "platform/cairo_pdf.h"
#include "platform/pdf_document.h"
#include "platform/printer_page.h"
#include "print/print_data.h"
#include "print/print_map.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace terrion {
namespace {

namespace fs = std::filesystem;

class Sink : public EngineSink {
public:
    std::vector<std::string> messages;
    void message(const std::string& t) override { messages.push_back(t); }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
    int page;
};

std::vector<Word> words(const fs::path& pdf) {
    const std::string xml = run("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> out;
    int page = 0;
    size_t pageAt = xml.find("<page");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
         ++it) {
        for (; pageAt != std::string::npos && pageAt < size_t(it->position());
             pageAt = xml.find("<page", pageAt + 1))
            ++page;
        out.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4]), page});
    }
    return out;
}

// A closed lot of `n` courses, a curve every seventh, its description two lines long.
std::string lotFile(int n) {
    std::string text;
    for (int i = 0; i < n - 1; ++i) {
        const double az = i * 360.0 / n;
        const int deg = static_cast<int>(az) % 90;
        const char* ns = az < 90 || az >= 270 ? "N" : "S";
        const char* ew = az < 180 ? "E" : "W";
        char row[128];
        if (i % 7 == 6)
            std::snprintf(row, sizeof row, "%s\t%d\t%d\t\t%s\t\t%.4f\t286.84\tR\t\r\n", ns, deg,
                          i % 60, ew, 25.0);
        else
            std::snprintf(row, sizeof row, "%s\t%d\t%d\t%d.5\t%s\t%.2f\t\t\t\t\r\n", ns, deg,
                          i % 60, i % 50, ew, 40 + (i % 13) * 1.5);
        text += row;
    }
    text += "\t\t\t\t\t\t\t\t\tC\r\n";
    text += "~Lot 7 of Block AV, WAVE Tract: To the Yard of the Office, as filed, fifty feet "
            "of frontage\r\n";
    return text;
}

class CairoPdfPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "cairo_pdf_page_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    fs::path dir = fs::temp_directory_path() / ("terrion-cairo-" + std::to_string(::getpid()) +
                                                "-" +
                                                ::testing::UnitTest::GetInstance()
                                                    ->current_test_info()
                                                    ->name());
    void SetUp() override {
        fs::create_directories(dir);
        std::ofstream(dir / "lot.map", std::ios::binary) << lotFile(400);
    }
    void TearDown() override { fs::remove_all(dir); }

    const QPageLayout layout{QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                             QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch};

    // One printout on `page`: the map page and its list, or the course data; two copies.
    PrintOutcome print(Page& page, bool data) {
        LotSession lot{Settings{}};
        NullSurface map(kMapWidthTwips, kMapHeightTwips);
        Sink sink;
        if (!lot.open((dir / "lot.map").string(), map, sink).opened()) return {false, "not opened"};
        MapPrintJob job{lot.heading, UnitOption::Feet, PrintOptions{}, 2};
        job.options.PrintFrame = 1;
        return data ? PrintData(lot.grid, lot.heading, 2, page, sink)
                    : PrintMap(lot.state, lot.grid, job, map, page, sink);
    }

    // The same printout through Qt's PDF writer, as the desktop program prints to a file.
    void printWithQt(const fs::path& out, bool data) {
        PdfDocument pdf;
        pdf.writer().setResolution(1440);
        pdf.writer().setPageLayout(layout);
        {
            PrinterPage page(pdf.writer(), PrinterPage::Documents::PagesOfOneFile, out.string());
            ASSERT_TRUE(print(page, data).ok);
            ASSERT_TRUE(page.finish());
        }
        std::ofstream(out, std::ios::binary) << std::string(pdf.bytes().constData(),
                                                            size_t(pdf.bytes().size()));
    }

    void printWithCairo(const fs::path& out, bool data) {
        CairoPdfPage page(out.string(), layout, out.string());
        ASSERT_TRUE(page) << page.fileStatus().message;
        ASSERT_TRUE(print(page, data).ok);
        ASSERT_TRUE(page.finish()) << page.errorText();
    }
};

TEST_F(CairoPdfPageTest, SamePagesAndWordsAsThePrinterPage) {
    for (bool data : {false, true}) {
        const fs::path qt = dir / "qt.pdf", cairo = dir / "cairo.pdf";
        printWithQt(qt, data);
        printWithCairo(cairo, data);
        const std::string info = run("pdfinfo '" + cairo.string() + "'");
        const std::string pages = run("pdfinfo '" + qt.string() + "' | grep Pages:");
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(info.find(pages), std::string::npos) << data << "\n" << info;
        EXPECT_EQ(run("pdftotext -layout '" + cairo.string() + "' -"),
                  run("pdftotext -layout '" + qt.string() + "' -"))
            << (data ? "data" : "map");

        // Every word where Qt put it: starts to a hundredth of a point, ends as the font's
        // widths put them (kerned, fixed pitch: within a tenth).
        std::vector<Word> a = words(qt), b = words(cairo);
        // In reading order: by line (tops within a point), then along it.
        for (auto* w : {&a, &b}) {
            std::stable_sort(w->begin(), w->end(), [](const Word& l, const Word& r) {
                return l.page != r.page ? l.page < r.page : l.yMin < r.yMin;
            });
            for (auto line = w->begin(); line != w->end();) {
                auto end = std::find_if(line, w->end(), [&](const Word& x) {
                    return x.page != line->page || x.yMin > line->yMin + 1;
                });
                std::stable_sort(line, end,
                                 [](const Word& l, const Word& r) { return l.xMin < r.xMin; });
                line = end;
            }
        }
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), data ? 2000u : 1500u);
        double startOff = 0, endOff = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].text, b[i].text) << i;
            startOff = std::max({startOff, std::fabs(a[i].xMin - b[i].xMin),
                                 std::fabs(a[i].yMin - b[i].yMin)});
            endOff = std::max(endOff, std::fabs(a[i].xMax - b[i].xMax));
        }
        EXPECT_LT(startOff, 0.05) << (data ? "data" : "map");
        EXPECT_LT(endOff, 0.1) << (data ? "data" : "map");
    }
}

// The map's lines, arcs and points are drawn as the printer page draws them: the pages look
// the same at 100 dots an inch, dark pixels for dark pixels.
TEST_F(CairoPdfPageTest, MapPageLooksTheSame) {
    const fs::path qt = dir / "qt.pdf", cairo = dir / "cairo.pdf";
    printWithQt(qt, false);
    printWithCairo(cairo, false);
    auto pgm = [&](const fs::path& pdf) {
        run("pdftoppm -r 100 -gray -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
            pdf.string() + "'");
        return slurp(pdf.string() + ".pgm");
    };
    const std::string a = pgm(qt), b = pgm(cairo);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100000u);
    size_t darkA = 0, darkB = 0, differ = 0;
    for (size_t i = a.size() / 50; i < a.size(); ++i) {
        const int pa = static_cast<unsigned char>(a[i]), pb = static_cast<unsigned char>(b[i]);
        darkA += pa < 128, darkB += pb < 128, differ += std::abs(pa - pb) > 128;
    }
    EXPECT_GT(darkA, 3000u);
    EXPECT_NEAR(double(darkB), double(darkA), double(darkA) * 0.03);
    EXPECT_LT(differ, darkA / 20);
}

// Nothing replaces the target until the document is finished: an old file stays as it was
// while the pages are drawn and after a failed printout, and no temporary file is left.
TEST_F(CairoPdfPageTest, TargetReplacedOnlyWhenFinished) {
    const fs::path out = dir / "out.pdf";
    std::ofstream(out) << "the old file";
    {
        CairoPdfPage page(out.string(), layout, out.string());
        ASSERT_TRUE(page);
        ASSERT_TRUE(print(page, true).ok);
        EXPECT_EQ(slurp(out), "the old file");
        page.abortDocument();
        EXPECT_FALSE(page.finish());
    }
    EXPECT_EQ(slurp(out), "the old file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    {
        CairoPdfPage page(out.string(), layout, out.string());
        ASSERT_TRUE(print(page, true).ok);
        EXPECT_EQ(slurp(out), "the old file");
        ASSERT_TRUE(page.finish()) << page.errorText();
    }
    EXPECT_EQ(slurp(out).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    // A folder that does not exist: refused before any page is drawn.
    CairoPdfPage nowhere((dir / "none" / "x.pdf").string(), layout, "x.pdf");
    EXPECT_FALSE(nowhere);
    EXPECT_NE(nowhere.fileStatus().message.find("Cannot write"), std::string::npos);
    EXPECT_FALSE(nowhere.beginDocument());
}

// A write that fails while the pages are still being made (the file size limit) stops the
// printout with the reason; the old file stays and no temporary file is left.
TEST_F(CairoPdfPageTest, WriteFailingPartWayStopsThePrintout) {
    std::ofstream(dir / "lot.map", std::ios::binary) << lotFile(15000);
    const fs::path out = dir / "out.pdf";
    std::ofstream(out) << "the old file";
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 << 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PrintOutcome outcome;
    std::string finishError;
    {
        CairoPdfPage page(out.string(), layout, out.string());
        outcome = print(page, true);
        if (outcome.ok && !page.finish()) finishError = page.errorText();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "Cannot write " + out.string() + ": File too large") << finishError;
    EXPECT_EQ(slurp(out), "the old file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

} // namespace
} // namespace terrion
