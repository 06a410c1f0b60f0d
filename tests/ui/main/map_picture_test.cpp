// The main window's map: the picture Draw Map leaves is the same pixel for pixel whether plain
// lines that repeat a line of their batch are left out or drawn, on the sample lots, the lot
// files of the examples and the tests, and long lots drawn with plain lines (a lot that goes
// round one square again and again, and one closed lot of 100,000 courses).

#include "plotter_fixture.h"
#include "ui/main/map_picture.h"

#include <QDirIterator>

#include <cmath>
#include <cstdio>

using namespace terrion;
using namespace terrion::test;

namespace {

void assignLot(Plotter& w, std::vector<CourseRow> rows) {
    rows.emplace_back();
    rows.emplace_back();
    const int n = int(rows.size()) - 2;
    w.grid().assignRows(std::move(rows));
    w.Thegrid->setCurrentGridRow(n + 1);
    w.LoadEntry();
}

std::vector<CourseRow> retracedSquare(int n) {
    static const char* const kTexts[4] = {"N\t\t\t\t\t10", "E\t\t\t\t\t10", "S\t\t\t\t\t10",
                                          "W\t\t\t\t\t10"};
    std::vector<CourseRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back(RowFromText(kTexts[i % 4]));
    rows.push_back(RowFromText("N\t\t\t\t\t10"));
    return rows;
}

// A closed lot of n courses round a circle, every tenth a curve.
std::vector<CourseRow> closedLot(int n) {
    std::vector<CourseRow> rows;
    char buf[32];
    for (int i = 0; i < n - 1; ++i) {
        const double az = std::fmod(90.0 + 360.0 * i / n, 360.0);
        const bool north = az >= 270 || az < 90, east = az < 180;
        const double q = north ? (east ? az : 360 - az) : (east ? 180 - az : az - 180);
        CourseRow r;
        r[ColNS] = north ? "N" : "S";
        r[ColEW] = east ? "E" : "W";
        std::snprintf(buf, sizeof buf, "%d", int(q));
        r[ColDeg] = buf;
        std::snprintf(buf, sizeof buf, "%.1f", (q - std::floor(q)) * 60);
        r[ColMin] = buf;
        if (i % 10 == 9) {
            r[ColChord] = "50", r[ColRadius] = "286.84", r[ColLR] = "R";
        } else {
            std::snprintf(buf, sizeof buf, "%.2f", 50 + 0.37 * std::sin(i * 1.7));
            r[ColDistance] = buf;
        }
        rows.push_back(r);
    }
    rows.push_back(RowFromText("\t\t\t\t\t\t\t\t\tC"));
    return rows;
}

// Draws the lot as it stands with repeats left out, then with every line drawn.
void expectSamePicture(Plotter& w, const QString& what, bool drawsSomething = true) {
    PictureSurface& map = w.Minmap->surface();
    map.setDropRepeatedLines(true);
    w.drawMap();
    const QImage fast = w.Minmap->image().copy();
    map.setDropRepeatedLines(false);
    w.drawMap();
    const QImage plain = w.Minmap->image().copy();
    map.setDropRepeatedLines(true);
    QVERIFY2(fast == plain, qPrintable(what));
    QImage blank = plain;
    blank.fill(plain.pixel(0, 0));
    QVERIFY2(plain != blank || !drawsSomething, qPrintable(what + " drew nothing"));
}

} // namespace

class MapPictureTest : public QObject {
    Q_OBJECT
  private slots:
    void samplesAndLotFiles() {
        PlotterFixture f;
        for (int n = 1; n <= 4; ++n) {
            f.w->LoadSample(n);
            expectSamePicture(*f.w, QStringLiteral("sample %1").arg(n));
        }
        int files = 0;
        for (const char* dir : {EXAMPLES_DIR, TEST_DATA_DIR}) {
            QDirIterator it(QString::fromUtf8(dir), {QStringLiteral("*.map")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                f.w->OpenLot(path.toStdString());
                expectSamePicture(*f.w, path, false);
                ++files;
            }
        }
        QVERIFY(files > 10);
    }
    void longLotsDrawnPlain() {
        PlotterFixture f;
        for (int n : {1000, 100000}) {
            assignLot(*f.w, retracedSquare(n));
            expectSamePicture(*f.w, QStringLiteral("square of %1").arg(n));
        }
        assignLot(*f.w, closedLot(100000));
        expectSamePicture(*f.w, QStringLiteral("closed lot"));
        // The long lots really were drawn with repeats left out.
        QVERIFY(f.w->Minmap->surface().linesLeftOut() > 0);
    }
};

QTEST_MAIN(MapPictureTest)
#include "map_picture_test.moc"
