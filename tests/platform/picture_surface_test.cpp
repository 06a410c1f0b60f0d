// The map picture: lines drawn in batches give the very pixels of lines drawn one by one,
// smooth or plain, on lots whose courses are shorter and longer than a pixel; plain lines
// left out because they repeat a line of their batch change no pixel either.

#include "engine/min_draw.h"
#include "io/settings.h"
#include "lot/lot_session.h"
#include "platform/picture_surface.h"
#include "ui/main/sample_lots.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <random>

namespace terrion {
namespace {

class NoSink : public EngineSink {
public:
    void message(const std::string&) override {}
};

// A closed lot of n courses round a circle, with some rows starting new lots and some
// curves, so runs of lines break on every kind of primitive.
CourseGrid circleLot(int n) {
    std::vector<CourseRow> rows;
    for (int i = 0; i < n; ++i) {
        const double az = 90.0 + 360.0 * i / n;
        const double a = std::fmod(az, 360.0);
        CourseRow r;
        const bool north = a >= 270 || a < 90, east = a < 180;
        const double q = north ? (east ? a : 360 - a) : (east ? 180 - a : a - 180);
        r[ColNS] = north ? "N" : "S";
        r[ColEW] = east ? "E" : "W";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(q));
        r[ColDeg] = buf;
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>((q - std::floor(q)) * 60));
        r[ColMin] = buf;
        if (i % 97 == 50) {
            r[ColChord] = "30", r[ColRadius] = "200", r[ColLR] = "R";
        } else {
            std::snprintf(buf, sizeof buf, "%.2f", 10 + 5 * std::sin(i * 1.7));
            r[ColDistance] = buf;
        }
        if (i == 0) r[ColPOB] = "B";
        rows.push_back(r);
    }
    rows.push_back(RowFromText("\t\t\t\t\t\t\t\t\tC"));
    rows.emplace_back();
    CourseGrid g;
    g.assignRows(rows);
    return g;
}

QImage draw(const CourseGrid& g, bool smooth, bool batch) {
    PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::lightGray);
    map.setAntialiased(smooth);
    map.setBatchLines(batch);
    EngineState s;
    NoSink sink;
    MinDraw(s, g, {map}, sink);
    return map.image().copy();
}

TEST(PictureSurface, BatchedLinesGiveTheSamePixels) {
    for (int n : {12, 400, 20000}) {
        const CourseGrid g = circleLot(n);
        for (bool smooth : {false, true}) {
            const QImage lines = draw(g, smooth, false);
            EXPECT_EQ(draw(g, smooth, true), lines) << n << " courses, smooth " << smooth;
            EXPECT_NE(lines, draw(CourseGrid{}, smooth, false));  // something was drawn
        }
    }
}

// A lot that goes round one square again and again, as a surveyor's retraced line does:
// every fourth course repeats, up to the rounding of the running pen position.
CourseGrid retracedSquare(int n) {
    static const char* const kTexts[4] = {"N\t\t\t\t\t10", "E\t\t\t\t\t10",
                                          "S\t\t\t\t\t10", "W\t\t\t\t\t10"};
    std::vector<CourseRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back(RowFromText(kTexts[i % 4]));
    rows.push_back(RowFromText("N\t\t\t\t\t10"));
    rows.emplace_back();
    rows.emplace_back();
    CourseGrid g;
    g.assignRows(rows);
    return g;
}

CourseGrid sampleLot(int n) {
    std::vector<CourseRow> rows;
    for (const std::string& t : SampleLotRows(n)) rows.push_back(RowFromText(t));
    rows.emplace_back();
    CourseGrid g;
    g.assignRows(rows);
    return g;
}

struct Plain {
    QImage image;
    unsigned long long leftOut;
};

Plain drawPlain(const CourseGrid& g, bool dropRepeats, double dpr) {
    PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::lightGray, dpr);
    map.setAntialiased(false);
    map.setDropRepeatedLines(dropRepeats);
    EngineState s;
    NoSink sink;
    MinDraw(s, g, {map}, sink);
    return {map.image().copy(), map.linesLeftOut()};
}

TEST(PictureSurface, RepeatedPlainLinesLeftOutGiveTheSamePixels) {
    std::vector<std::pair<std::string, CourseGrid>> lots;
    for (int n : {12, 400, 20000})
        lots.emplace_back("circle " + std::to_string(n), circleLot(n));
    for (int n : {8, 1000, 30000})
        lots.emplace_back("square " + std::to_string(n), retracedSquare(n));
    for (int n = 1; n <= kSampleLotCount; ++n)
        lots.emplace_back("sample " + std::to_string(n), sampleLot(n));
    for (double dpr : {1.0, 2.0, 1.5}) {
        for (const auto& [name, g] : lots) {
            const Plain all = drawPlain(g, false, dpr), some = drawPlain(g, true, dpr);
            EXPECT_EQ(all.leftOut, 0u);
            EXPECT_EQ(some.image, all.image) << name << " at " << dpr;
            if (name.starts_with("square") && name != "square 8") {
                EXPECT_GT(some.leftOut, 0u) << name << " at " << dpr;
            }
        }
    }
}

// The lot files of the examples and of the tests, opened as the command line opens them.
TEST(PictureSurface, RepeatedPlainLinesLeftOutOnTheLotFiles) {
    int files = 0;
    for (const char* dir : {EXAMPLES_DIR, TEST_DATA_DIR}) {
        QDirIterator it(QString::fromUtf8(dir), {QStringLiteral("*.map")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string path = it.next().toStdString();
            QImage pictures[2];
            for (bool drop : {false, true}) {
                PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::lightGray);
                map.setAntialiased(false);
                map.setDropRepeatedLines(drop);
                LotSession lot{Settings{}};
                NoSink sink;
                lot.open(path, map, sink);
                pictures[drop] = map.image().copy();
            }
            EXPECT_EQ(pictures[1], pictures[0]) << path;
            ++files;
        }
    }
    EXPECT_GT(files, 10);
}

// Straight at the surface: lines repeated with ends moved by less and more than the 1/64
// pixel the rasterizer works in, reversed, shorter than a pixel, reaching out of the picture,
// in two colours, at three pixel ratios.
TEST(PictureSurface, RepeatedPlainLinesLeftOutWhateverTheirEnds) {
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> pos(-600, kMapWidthTwips + 600);
    std::uniform_int_distribution<int> pick(0, 7);
    const double kJitter[] = {0, 1e-9, 1e-6, 15.0 / 256, 15.0 / 128, 15.0 / 64, 1, 15};
    struct L { double x0, y0, x1, y1; };
    std::vector<L> base;
    for (int i = 0; i < 400; ++i) {
        double x0 = pos(rng), y0 = pos(rng), x1 = pos(rng), y1 = pos(rng);
        if (i % 5 == 0) x1 = x0 + (x1 - x0) / 400, y1 = y0 + (y1 - y0) / 400;  // under a pixel
        if (i % 7 == 0) y1 = y0;  // level
        base.push_back({x0, y0, x1, y1});
    }
    std::vector<std::pair<L, Rgb>> lines;
    std::uniform_int_distribution<size_t> which(0, base.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        L l = base[which(rng)];
        const double j = kJitter[pick(rng)], k = kJitter[pick(rng)];
        l.x0 += j, l.y0 -= k, l.x1 -= k, l.y1 += j;
        if (pick(rng) == 0) std::swap(l.x0, l.x1), std::swap(l.y0, l.y1);
        lines.push_back({l, i % 3000 < 2500 ? kDarkBlue : kDarkRed});
    }
    for (double dpr : {1.0, 2.0, 1.5}) {
        QImage pictures[2];
        unsigned long long leftOut = 0;
        for (bool drop : {false, true}) {
            PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::lightGray, dpr);
            map.setAntialiased(false);
            map.setDropRepeatedLines(drop);
            map.clear();
            for (const auto& [l, c] : lines) {
                map.setColor(c);
                map.line(l.x0, l.y0, l.x1, l.y1);
            }
            pictures[drop] = map.image().copy();
            leftOut = map.linesLeftOut();
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "at " << dpr;
        EXPECT_GT(leftOut, 500u) << "at " << dpr;
    }
}

// Smooth lines blend into what is under them: a repeat darkens, so none is left out.
TEST(PictureSurface, SmoothLinesAreAllDrawn) {
    PictureSurface map(kMapWidthTwips, kMapHeightTwips, Qt::lightGray);
    EngineState s;
    NoSink sink;
    MinDraw(s, retracedSquare(1000), {map}, sink);
    map.image();
    EXPECT_EQ(map.linesLeftOut(), 0u);
}

} // namespace
} // namespace terrion

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
