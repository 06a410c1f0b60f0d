// The printer page over Qt as the desktop program uses it: a printer from the print dialog
// (here one that writes a PDF file), its copies, its printable area, fonts and failures.

#include "engine/min_draw.h"
#include "platform/printer_page.h"
#include "print/print_data.h"
#include "print/print_map.h"

#include <QGuiApplication>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace terrion {
namespace {

namespace fs = std::filesystem;

class Sink : public EngineSink {
public:
    std::vector<std::string> messages;
    void message(const std::string& t) override { messages.push_back(t); }
};

CourseGrid lot() {
    CourseGrid g;
    g.assignRows({RowFromText("S\t\t\t\t\t100\t\t\t\tB"), RowFromText("E\t\t\t\t\t100"),
                  RowFromText("\t\t\t\t\t\t\t\t\tC"), CourseRow{}});
    return g;
}

int pdfPages(const fs::path& file) {
    const fs::path info = file.string() + ".info";
    const std::string cmd = "pdfinfo '" + file.string() + "' >'" + info.string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream in(info);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    const size_t at = s.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(s.c_str() + at + 6);
}

class PrinterPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "printer_page_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    fs::path dir = fs::temp_directory_path() / ("terrion-printer-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PrinterPageTest, PrinterWritingAFileGetsEveryCopyAsPages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "copies.pdf").string()));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setCopyCount(2);
    const int copies = TakeCopies(printer);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(printer.copyCount(), 1);

    auto page = PageForPrinter(printer);
    // Letter, less the printer's margins.
    EXPECT_GT(page->width(), 10000);
    EXPECT_LE(page->width(), 12240);
    EXPECT_LE(page->height(), 15840);
    page->setFont({"Courier", 12, false});
    EXPECT_NEAR(page->textWidth("0"), 144, 2);  // a fixed-pitch 12-point font: 0.6 em

    Sink sink;
    ASSERT_TRUE(PrintData(lot(), "Lot 7", copies, *page, sink));
    ASSERT_TRUE(page->finish());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(pdfPages(dir / "copies.pdf"), 2);
}

TEST_F(PrinterPageTest, PrinterThatCannotStartIsReported) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "no/such/folder/map.pdf").string()));
    auto page = PageForPrinter(printer);
    EngineState state;
    Sink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    const PrintOutcome r = PrintMap(state, lot(), MapPrintJob{}, map, *page, sink);
    EXPECT_FALSE(r);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find("map.pdf"), std::string::npos) << sink.messages[0];
    EXPECT_EQ(state.PrintTarget, 0);
}

} // namespace
} // namespace terrion
