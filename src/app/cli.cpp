#include "app/cli.h"

#include "app/lot_session.h"
#include "engine/descriptions.h"
#include "engine/min_draw.h"
#include "engine/reports.h"
#include "io/map_file.h"
#include "io/settings.h"
#include "platform/painter_surface.h"
#include "platform/svg_surface.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace terrion {

namespace {

constexpr const char* kVerbs[] = {"report", "describe", "plot"};

const char* const kUsage =
    "Usage: terrion [FILE.map]             start the desktop program\n"
    "       terrion report FILE.map        print acres, hectares, perimeter and gap\n"
    "       terrion describe FILE.map      print the course descriptions\n"
    "       terrion plot FILE.map -o OUT   draw the map to OUT (.svg, .pdf or .png)\n";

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
    for (const auto& path : SettingsFileCandidates(programDir.toStdString())) {
        if (QFileInfo::exists(QString::fromStdString(path)))
            return ReadSettings(Profile::fromFile(path), IsUsMeasurementLocale(MeasurementLocaleName()));
    }
    return ReadSettings(Profile{}, IsUsMeasurementLocale(MeasurementLocaleName()));
}

// Starts as the main window does (one draw of the empty table), then opens the file as Open
// File does and draws it once. False (after a message) when the file cannot be read.
bool openLot(LotSession& lot, DrawSurface& map, EngineSink& sink, const std::string& path) {
    MinDraw(lot.state, lot.grid, {map}, sink);
    std::string bytes;
    if (FileResult r = ReadFileBytes(path, bytes); !r) {
        std::fprintf(stderr, "terrion: %s\n", r.message.c_str());
        return false;
    }
    lot.load(ParseMapFile(bytes));
    MinDraw(lot.state, lot.grid, {map}, sink);
    return true;
}

int runReport(LotSession& lot, const std::string& path) {
    StderrSink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!openLot(lot, map, sink, path)) return 1;
    const ReportOutcome outcomes[] = {
        AcresCommand(lot.state, lot.grid, {map}, sink),
        HectaresCommand(lot.state, lot.grid, {map}, sink),
        PerimeterCommand(lot.state, lot.grid, {map}, sink),
        GapCommand(lot.state, lot.grid, {map}, sink),
    };
    std::string out;
    for (const auto& o : outcomes) out += o.text + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int runDescribe(LotSession& lot, const std::string& path) {
    StderrSink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!openLot(lot, map, sink, path)) return 1;
    const auto d = BuildDescriptions(lot.state, lot.grid);
    std::string out;
    for (size_t r = 1; r < d.size(); ++r) out += d[r] + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

bool writeAll(const QString& out, const std::string& bytes) {
    FileResult r = WriteFileAtomic(out.toStdString(), bytes);
    if (!r) std::fprintf(stderr, "terrion: %s\n", r.message.c_str());
    return r.ok;
}

int runPlot(LotSession& lot, const std::string& path, const QString& out) {
    StderrSink sink;
    const QString ext = QFileInfo(out).suffix().toLower();
    if (ext == "svg") {
        SvgSurface map(kMapWidthTwips, kMapHeightTwips);
        if (!openLot(lot, map, sink, path)) return 1;
        return writeAll(out, map.document()) ? 0 : 1;
    }
    if (ext == "png") {
        ImageSurface map(kMapWidthTwips, kMapHeightTwips);
        if (!openLot(lot, map, sink, path)) return 1;
        if (!map.image().save(out, "PNG")) {
            std::fprintf(stderr, "terrion: cannot write %s\n", out.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    // PDF: one page the size of the map picture, one unit a twip.
    {
        QPdfWriter writer(out + ".part");
        writer.setResolution(1440);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(kMapWidthTwips / 1440.0, kMapHeightTwips / 1440.0),
                                     QPageSize::Inch));
        writer.setTitle(QStringLiteral("Lot map"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            std::fprintf(stderr, "terrion: cannot write %s\n", out.toLocal8Bit().constData());
            return 1;
        }
        PainterSurface map(painter, kMapWidthTwips, kMapHeightTwips, 1.0);
        if (!openLot(lot, map, sink, path)) {
            painter.end();
            QFile::remove(out + ".part");
            return 1;
        }
        painter.end();
    }
    QFile::remove(out);
    if (!QFile::rename(out + ".part", out)) {
        std::fprintf(stderr, "terrion: cannot write %s\n", out.toLocal8Bit().constData());
        QFile::remove(out + ".part");
        return 1;
    }
    return 0;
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

} // namespace

bool IsCliInvocation(int argc, char** argv) {
    if (argc < 2) return false;
    for (const char* v : kVerbs)
        if (std::strcmp(argv[1], v) == 0) return true;
    return std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
           std::strcmp(argv[1], "--version") == 0;
}

int RunCli(int argc, char** argv) {
    const bool needsGui = argc >= 2 && std::strcmp(argv[1], "plot") == 0;
    if (needsGui && !hasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (needsGui) ensureRuntimeDir();
    std::unique_ptr<QCoreApplication> app;
    if (needsGui) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("terrion"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5a"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws, reports and describes land-survey lots kept in .map files.\n\nVerbs:\n"
        "  report FILE.map        acres, hectares, perimeter and gap, one line each\n"
        "  describe FILE.map      the course descriptions, one line a row\n"
        "  plot FILE.map -o OUT   the map picture as SVG, PDF or PNG (by OUT's extension)"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption outOpt({QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Output file (plot)."), QStringLiteral("OUT"));
    parser.addOption(outOpt);
    parser.addPositionalArgument(QStringLiteral("verb"), QStringLiteral("report, describe or plot"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The lot file (.map)."));
    if (!parser.parse(QCoreApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::puts("terrion 2.5a");
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) return usageError(QStringLiteral("expected a verb and one lot file"));
    const QString verb = args[0];
    const std::string path = QFile::encodeName(args[1]).toStdString();
    LotSession lot(loadSettings(QCoreApplication::applicationDirPath()));
    if (verb == QLatin1String("report")) {
        if (parser.isSet(outOpt)) return usageError(QStringLiteral("report takes no -o"));
        return runReport(lot, path);
    }
    if (verb == QLatin1String("describe")) {
        if (parser.isSet(outOpt)) return usageError(QStringLiteral("describe takes no -o"));
        return runDescribe(lot, path);
    }
    if (verb == QLatin1String("plot")) {
        if (!parser.isSet(outOpt)) return usageError(QStringLiteral("plot needs -o OUT"));
        const QString out = parser.value(outOpt);
        const QString ext = QFileInfo(out).suffix().toLower();
        if (ext != "svg" && ext != "pdf" && ext != "png")
            return usageError(QStringLiteral("the output must end in .svg, .pdf or .png"));
        return runPlot(lot, path, out);
    }
    return usageError(QStringLiteral("unknown verb ") + verb);
}

} // namespace terrion
