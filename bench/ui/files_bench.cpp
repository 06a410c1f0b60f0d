// Timings of the lot file commands on the offscreen platform, with a lot of 100,000 courses:
//  - Open File: clearing the window, reading and parsing the file, filling the table and
//    drawing the map, until the map has been painted;
//  - Save As: formatting the lot and writing it through a temporary file (flushed to disk).
// Each figure is the median of several runs in milliseconds, beside its goal, and beside the
// file layer alone (read and parse; format and write) measured in the same run, so the cost
// of the window's part shows as a ratio.

#include "io/map_file.h"
#include "io/settings.h"
#include "platform/scripted_dialogs.h"
#include "ui/main/grid_view.h"
#include "ui/main/map_picture.h"
#include "ui/main/plotter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace terrion;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeRuns(int reps, const std::function<void()>& f) {
    std::vector<double> runs;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

// n courses turning round a square, some with curves, and the spare row.
std::vector<CourseRow> lotRows(int n) {
    static const char* const kTexts[4] = {
        "N\t12\t30\t\tE\t10\t\t\t\t", "S\t77\t30\t\tE\t10\t\t\t\t", "S\t12\t30\t\tW\t10\t\t25\tR\t",
        "N\t77\t30\t\tW\t10\t\t\t\t"};
    std::vector<CourseRow> rows;
    rows.reserve(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        rows.push_back(RowFromText(kTexts[i % 4]));
    rows.back()[ColPOB] = "C";
    rows.emplace_back();
    return rows;
}

struct Figure {
    const char* name;
    double ms, baseline, goal;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string file = dir.filePath("large.map").toStdString();
    constexpr int kCourses = 100000;

    Settings settings;
    ScriptedDialogs dialogs;
    Plotter w(settings, dialogs);
    w.show();
    w.grid().assignRows(lotRows(kCourses));
    w.setHeading("Lot 100,000\r\nA long traverse");
    w.drawMap();

    WriteFileAtomic(file, "earlier lot\r\n"); // every timed save meets the overwrite question
    const double save = timeRuns(7, [&] {
        dialogs.answer(file);
        dialogs.answer("yes"); // overwrite the previous run's file
        w.SaveMapFile();
    });
    std::vector<CourseRow> rows;
    for (int r = 1; r <= w.grid().lastCourseRow(); ++r)
        rows.push_back(w.grid().row(r));
    const double saveBase = timeRuns(7, [&] {
        const EncodedText text = FormatMapFile(rows, w.heading(), LotUnit::Feet, "Standard");
        WriteFileAtomic(file, text.bytes);
    });

    const double open = timeRuns(5, [&] {
        w.OpenLot(file);
        w.Minmap->repaint();
    });
    const double openBase = timeRuns(5, [&] {
        std::string bytes;
        ReadFileBytes(file, bytes);
        const MapFileContent content = ParseMapFile(bytes);
        if (content.rows.size() != size_t(kCourses)) std::puts("short read");
    });

    const bool loaded = w.grid().rowCount() == kCourses + 2 && w.engine().LotDrawn == 1;
    // Nothing but the save dialogs and the overwrite questions.
    std::vector<std::string> texts;
    for (const ShownDialog& d : dialogs.shown())
        if (d.kind != "save" && d.text != "File already exists.  Do you want to overwrite it?")
            texts.push_back(d.text);
    const bool quiet = texts.empty() && dialogs.pendingAnswers() == 0;

    const Figure figures[] = {
        {"Open File + draw, 100,000 courses", open, openBase, 1000.0},
        {"Save As, 100,000 courses", save, saveBase, 500.0},
    };
    std::printf("%-36s %10s %12s %8s %9s\n", "figure", "median ms", "file layer", "ratio",
                "goal ms");
    bool ok = loaded && quiet;
    for (const Figure& f : figures) {
        std::printf("%-36s %10.1f %12.1f %8.2f %9.1f\n", f.name, f.ms, f.baseline,
                    f.ms / f.baseline, f.goal);
        ok = ok && f.ms < f.goal;
    }
    if (!loaded) std::puts("the lot did not load");
    if (!quiet)
        for (const std::string& t : texts)
            std::printf("message: %s\n", t.c_str());
    return ok ? 0 : 1;
}
