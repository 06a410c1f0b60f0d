// Timings of the desktop program on the offscreen platform:
//  - from process start to the first drawn map of a lot (the program started as a child
//    process, with the first sample lot, until its map has been painted);
//  - typing one key and Draw Map on a lot of 1,000 and of 100,000 courses, and the same with
//    every line drawn (none left out for repeating a line already drawn), as the baseline
//    of the ratio; the same on a lot of 100,000 courses once round a circle, which has no
//    repeats to leave out; the check: both ways leave the very same picture.
// Each figure is the median of several runs, in milliseconds, beside its goal.
// --draw N REPS runs only the key + Draw Map figure on N courses, for a profiler.

#include "io/settings.h"
#include "platform/scripted_dialogs.h"
#include "ui/frame/mdi_form.h"
#include "ui/main/grid_view.h"
#include "ui/main/map_picture.h"
#include "ui/main/plotter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace terrion;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The child: the program's frame with the first sample lot, ended once the map is painted.
int firstMapChild() {
    Settings settings;
    ScriptedDialogs dialogs;
    MDIForm1 frame(settings, dialogs);
    frame.showMaximized();
    frame.plotter()->LoadSample(1);
    frame.plotter()->Minmap->repaint();
    QCoreApplication::processEvents();
    std::puts("drawn");
    return 0;
}

double startToFirstMap(const QString& self) {
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(self, {"--first-map"});
        p.waitForFinished(10000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (p.exitCode() != 0 || !p.readAllStandardOutput().contains("drawn")) return -1;
        runs.push_back(ms);
    }
    return median(runs);
}

enum class Lot { Square, Circle };

// A lot of n straight courses turning round a square again and again, or once round a circle
// (each course then far shorter than a pixel), and a blank entry row.
void fillLot(Plotter& w, int n, Lot lot) {
    static const char* const kTexts[4] = {"N\t\t\t\t\t10", "E\t\t\t\t\t10", "S\t\t\t\t\t10",
                                          "W\t\t\t\t\t10"};
    std::vector<CourseRow> rows;
    rows.reserve(size_t(n) + 2);
    for (int i = 0; i < n; ++i) {
        if (lot == Lot::Square) {
            rows.push_back(RowFromText(kTexts[i % 4]));
            continue;
        }
        const double az = std::fmod(90.0 + 360.0 * i / n, 360.0);
        const bool north = az >= 270 || az < 90, east = az < 180;
        const double q = north ? (east ? az : 360 - az) : (east ? 180 - az : az - 180);
        char text[64];
        std::snprintf(text, sizeof text, "%s\t%d\t%d\t\t%s\t%.2f", north ? "N" : "S", int(q),
                      int((q - std::floor(q)) * 60), east ? "E" : "W",
                      50 + 0.37 * std::sin(i * 1.7));
        rows.push_back(RowFromText(text));
    }
    rows.emplace_back();
    rows.emplace_back();
    w.grid().assignRows(std::move(rows));
    w.Thegrid->setCurrentGridRow(n + 1);
    w.LoadEntry();
}

// The median time of a key and Draw Map; `picture` gets the last map drawn.
double keyThenDraw(int n, int reps, bool dropRepeats, QImage* picture, Lot lot = Lot::Square) {
    Settings settings;
    ScriptedDialogs dialogs;
    Plotter w(settings, dialogs);
    w.show();
    // Painted as on a screen: a window not yet exposed paints nothing.
    if (!QTest::qWaitForWindowExposed(&w)) return -1;
    w.Minmap->surface().setDropRepeatedLines(dropRepeats);
    fillLot(w, n, lot);
    std::vector<double> runs;
    for (int i = 0; i < reps; ++i) {
        QLineEdit* ns = w.Field[0];
        ns->setFocus();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ns, Qt::Key_N);
        w.Field[5]->setText("10");
        w.DrawMapCommand();
        w.Minmap->repaint();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (picture) *picture = w.Minmap->image().copy();
    if (!dialogs.shown().empty()) return -1;
    return median(runs);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--first-map") {
        QApplication app(argc, argv);
        return firstMapChild();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 3 && QByteArray(argv[1]) == "--draw") {
        const double ms = keyThenDraw(std::atoi(argv[2]), std::atoi(argv[3]), true, nullptr);
        std::printf("key + Draw Map, %s courses: %.2f ms\n", argv[2], ms);
        return ms >= 0 ? 0 : 1;
    }
    const double start = startToFirstMap(QCoreApplication::applicationFilePath());
    QImage pictures[6];
    // A first long lot warms the memory up, so neither way pays for it.
    keyThenDraw(100000, 1, false, nullptr);
    const double small = keyThenDraw(1000, 21, true, &pictures[0]);
    const double smallAll = keyThenDraw(1000, 21, false, &pictures[1]);
    const double large = keyThenDraw(100000, 7, true, &pictures[2]);
    const double largeAll = keyThenDraw(100000, 7, false, &pictures[3]);
    const double round = keyThenDraw(100000, 7, true, &pictures[4], Lot::Circle);
    const double roundAll = keyThenDraw(100000, 7, false, &pictures[5], Lot::Circle);
    const bool same = pictures[0] == pictures[1] && pictures[2] == pictures[3] &&
                      pictures[4] == pictures[5];
    std::printf("%-44s %10s %10s %8s\n", "figure", "median ms", "goal ms", "ratio");
    std::printf("%-44s %10.1f %10.1f\n", "process start to first drawn map", start, 500.0);
    std::printf("%-44s %10.2f %10.1f %8.2f\n", "key + Draw Map, 1,000 courses", small, 2.0,
                small / smallAll);
    std::printf("%-44s %10.2f\n", "  every line drawn", smallAll);
    std::printf("%-44s %10.1f %10.1f %8.2f\n", "key + Draw Map, 100,000 courses", large, 30.0,
                large / largeAll);
    std::printf("%-44s %10.1f\n", "  every line drawn", largeAll);
    std::printf("%-44s %10.1f %10.1f %8.2f\n", "key + Draw Map, 100,000 courses round", round, 30.0,
                round / roundAll);
    std::printf("%-44s %10.1f\n", "  every line drawn", roundAll);
    std::printf("same picture both ways: %s\n", same ? "yes" : "NO");
    const bool ok = start >= 0 && small >= 0 && large >= 0 && smallAll >= 0 && largeAll >= 0 &&
                    round >= 0 && roundAll >= 0;
    return ok && same ? 0 : 1;
}
