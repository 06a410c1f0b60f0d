#include "app/cli.h"

#include "app/cli_args.h"
#include "app/cli_extras.h"
#include "app/text_verbs.h"

#include "engine/descriptions.h"
#include "engine/min_draw.h"
#include "engine/reports.h"
#include "io/map_file.h"
#include "io/settings.h"
#include "lot/lot_session.h"
#include "platform/painter_surface.h"
#include "platform/pdf_document.h"
#include "platform/picture_surface.h"
#include "platform/printer_page.h"
#include "print/print_data.h"
#include "print/print_map.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace terrion {

namespace {

constexpr const char* kVerbs[] = {"report",  "describe", "plot",   "print",
                                  "closure", "blunders", "export", "parse"};

const char* const kUsage =
    "Usage: terrion [FILE.map]             start the desktop program\n"
    "       terrion report FILE.map        print the area, perimeter and gap\n"
    "       terrion describe FILE.map      print the course descriptions\n"
    "       terrion plot FILE.map -o OUT   draw the map to OUT (.svg, .pdf or .png)\n"
    "       terrion print [--data] FILE.map -o OUT.pdf\n"
    "                                      print the map page (or the course data) to OUT.pdf\n"
    "       terrion closure FILE.map [--method M] [--start N,E] [--hold ROWS]\n"
    "                       [--format text|json|csv]\n"
    "                                      the closure report, adjusted by a method\n"
    "       terrion blunders FILE.map [--top N] [--format text|json]\n"
    "                                      likely slips that keep the lot from closing\n"
    "       terrion export FILE.map -o OUT [--pob-latlon LAT,LON | --pob E,N --crs EPSG:N]\n"
    "                                      the lots as DXF, GeoPackage, Shapefile, GeoJSON or KML\n"
    "       terrion parse DESCRIPTION.txt [-o OUT.map] [--units feet|meters] [--format text|json]\n"
    "                                      read a written description into calls\n";

bool hasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

int usageError(const QString& message) {
    std::fprintf(stderr, "terrion: %s\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

Settings loadSettings(const QString& programDir) {
    return LoadVerbSettings(programDir.toStdString());
}

bool openLot(LotSession& lot, DrawSurface& map, EngineSink& sink, const std::string& path) {
    return OpenVerbLot(lot, map, sink, path);
}

// Writes a finished output through the safe writer; false after "Cannot write FILE: reason".
bool writeOutput(const QString& out, std::string_view bytes) {
    FileResult r = WriteFileAtomic(QFile::encodeName(out).toStdString(), bytes);
    if (!r) std::fprintf(stderr, "terrion: %s\n", r.message.c_str());
    return r.ok;
}

bool writeOutput(const QString& out, const QByteArray& bytes) {
    return writeOutput(out, std::string_view(bytes.constData(), size_t(bytes.size())));
}

int cannotRender(const QString& out, const char* what) {
    std::fprintf(stderr, "terrion: Cannot write %s: %s\n", QFile::encodeName(out).constData(),
                 what);
    return 1;
}

// Each picture is made whole in memory first; the file is written only when it succeeded.
int runPlot(LotSession& lot, const std::string& path, const QString& out) {
    StderrSink sink;
    const QString ext = QFileInfo(out).suffix().toLower();
    if (ext == "svg") return RunSvgPlot(lot, path, QFile::encodeName(out).toStdString());
    if (ext == "png") {
        PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::white);
        if (!openLot(lot, map, sink, path)) return 1;
        const QByteArray png = PngBytes(map.image());
        if (png.isEmpty()) return cannotRender(out, "the picture could not be encoded");
        return writeOutput(out, png) ? 0 : 1;
    }
    // PDF: one page the size of the map picture, one unit a twip.
    PdfDocument pdf;
    QPdfWriter& writer = pdf.writer();
    writer.setResolution(1440);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSizeF(kMapWidthTwips / 1440.0, kMapHeightTwips / 1440.0), QPageSize::Inch));
    writer.setTitle(QStringLiteral("Lot map"));
    QPainter painter;
    if (!painter.begin(&writer)) return cannotRender(out, "the PDF page could not be started");
    QFont font = painter.font();
    font.setPointSizeF(8.25);  // the map's font, whose line the surface advances
    painter.setFont(font);
    PainterSurface map(painter, kMapWidthTwips, kMapHeightTwips, 1.0);
    if (!openLot(lot, map, sink, path)) return 1;
    if (!painter.end()) return cannotRender(out, "the PDF page could not be finished");
    return writeOutput(out, pdf.bytes()) ? 0 : 1;
}

// Without a session (CI, ssh) Qt would warn on every start that it has no runtime folder.
void ensureRuntimeDir() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    const QString dir = QDir::tempPath() + QStringLiteral("/terrion-runtime-") +
                        QString::number(::getuid());
    if (QDir().mkpath(dir) &&
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

UnitOption unitOption(LotUnit u) {
    return u == LotUnit::Meters ? UnitOption::Meters
           : u == LotUnit::Other ? UnitOption::Other
                                 : UnitOption::Feet;
}

// Prints to a PDF file as to a printer whose printable area is the sheet less a quarter inch
// all round; the file is written only when the whole printout succeeded.
int runPrint(LotSession& lot, const std::string& path, const QString& out, const PrintRequest& r) {
    StderrSink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!openLot(lot, map, sink, path)) return 1;
    if (r.scale) lot.state.ScaleText = *r.scale;
    PdfDocument pdf;
    QPdfWriter& writer = pdf.writer();
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(QPageSize(r.paper), QPageLayout::Portrait,
                                     QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    writer.setTitle(r.data ? QStringLiteral("Lot data") : QStringLiteral("Lot map"));
    writer.setCreator(QStringLiteral("Terrion 2.5a"));
    bool ok = false;
    {
        PrinterPage page(writer, PrinterPage::Documents::PagesOfOneFile,
                         QFile::encodeName(out).toStdString());
        const MapPrintJob job{lot.heading, unitOption(lot.unit), r.options, r.copies};
        if (!r.data && !MapFitsPage(lot.state, lot.grid, job, page))
            std::fprintf(stderr, "terrion: the map does not fit the page at this scale; "
                                 "printed anyway\n");
        const PrintOutcome outcome =
            r.data ? PrintData(lot.grid, lot.heading, r.copies, page, sink)
                   : PrintMap(lot.state, lot.grid, job, map, page, sink);
        ok = outcome.ok && page.finish();
        if (outcome.ok && !ok) sink.message(page.errorText());
    }
    return ok && writeOutput(out, pdf.bytes()) ? 0 : 1;
}

} // namespace

bool IsCliInvocation(int argc, char** argv) {
    if (argc < 2) return false;
    for (const char* v : kVerbs)
        if (std::strcmp(argv[1], v) == 0) return true;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "--version") == 0)
        return true;
    // A word that names no file is a verb this program does not have, not a lot to open.
    const std::string_view a = argv[1];
    const bool word = std::isalpha(static_cast<unsigned char>(a.front())) &&
                      std::all_of(a.begin(), a.end(), [](char c) {
                          return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                      });
    return word && !QFileInfo::exists(QFile::decodeName(argv[1]));
}

int RunCli(int argc, char** argv, ExtraVerbRunner runExtra) {
    const bool needsGui =
        argc >= 2 && (std::strcmp(argv[1], "plot") == 0 || std::strcmp(argv[1], "print") == 0);
    if (needsGui && !hasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (needsGui) ensureRuntimeDir();
    std::unique_ptr<QCoreApplication> app;
    if (needsGui) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("terrion"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5a"));

    const Settings settings = loadSettings(QCoreApplication::applicationDirPath());
    QString usage;
    const CliExtras extras;
    const CliRequest request =
        ReadCliArguments(QCoreApplication::arguments(), settings, usage, extras.specs());
    if (!usage.isEmpty()) return usageError(usage);
    LotSession lot(settings);
    const std::string& path = request.lotPath;
    using Verb = CliRequest::Verb;
    int code = 2;
    try {
        switch (request.verb) {
        case Verb::Help:
            std::fputs(request.helpText.toLocal8Bit().constData(), stdout);
            code = 0;
            break;
        case Verb::Version:
            std::puts("terrion 2.5a");
            code = 0;
            break;
        case Verb::Report: code = RunReport(lot, path); break;
        case Verb::Describe: code = RunDescribe(lot, path); break;
        case Verb::Plot: code = runPlot(lot, path, request.out); break;
        case Verb::Print: code = runPrint(lot, path, request.out, request.print); break;
        case Verb::Extra:
            if (runExtra) {
                code = runExtra(request, extras, lot);
            } else {
                std::fprintf(stderr, "terrion: %s is not in this program module\n",
                             request.extraVerb.toLocal8Bit().constData());
                code = 2;
            }
            break;
        }
    } catch (const std::bad_alloc&) {
        // Nothing was written: every output is made whole in memory first.
        std::fprintf(stderr, "terrion: not enough memory to %s %s\n",
                     QCoreApplication::arguments().value(1).toLocal8Bit().constData(),
                     path.c_str());
        code = 1;
    }
    // Every output is written and closed by now: the process gives its memory back whole,
    // faster than freeing a large lot piece by piece.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

} // namespace terrion
