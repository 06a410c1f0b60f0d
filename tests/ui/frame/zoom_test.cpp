// The magnify window: its size, picture and scroll bars on a given screen, where the picture
// sits while the thumb is dragged and after a scroll, the redraw on activation from the main
// window's last table (leaving the main map's results alone, keeping the pan), and the Map
// menu's Magnify through the frame.

#include "platform/scripted_dialogs.h"
#include "ui/frame/mdi_form.h"
#include "ui/frame/zoom_form.h"
#include "ui/main/map_picture.h"
#include "ui/main/plotter.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>

using namespace terrion;

namespace {

int px(double twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// Pixels of the picture in the map's drawing colour.
int drawnPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qBlue(img.pixel(x, y)) > 100 && qRed(img.pixel(x, y)) < 60) ++n;
    return n;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
  private slots:
    void sizesOnAScreen_data();
    void sizesOnAScreen();
    void scrollPositions();
    void redrawOnActivation();
    void noTableNoRedraw();
    void magnifyMenu();
};

void ZoomTest::sizesOnAScreen_data() {
    QTest::addColumn<double>("screenW");
    QTest::addColumn<double>("screenH");
    QTest::addColumn<int>("scrollMax");
    QTest::newRow("9000 twips high") << 12000.0 << 9000.0 << 12600;
    QTest::newRow("1080 pixels high") << 28800.0 << 16200.0 << 22680;
    QTest::newRow("odd maximum") << 9000.0 << 7005.0 << 9807; // 0.7 * 14010 = 9807
}

void ZoomTest::sizesOnAScreen() {
    QFETCH(double, screenW);
    QFETCH(double, screenH);
    QFETCH(int, scrollMax);
    ScriptedDialogs dialogs;
    Zoomform z(nullptr, dialogs, QSizeF(screenW, screenH));
    QCOMPARE(z.windowTitle(), QString("Zoom"));
    QCOMPARE(z.windowSide(), screenH - 720);
    QCOMPARE(z.size(), QSize(px(screenH - 720), px(screenH - 720)));
    QCOMPARE(z.pos(), QPoint(px((screenW - (screenH - 720)) / 2), px(240)));
    QCOMPARE(z.minmapSide(), 2 * screenH);
    QCOMPARE(z.minmap->size(), QSize(px(2 * screenH), px(2 * screenH)));
    QCOMPARE(z.minmap->surface().width(), 2 * screenH);
    for (QScrollBar* bar : {z.HScroll1, z.VScroll1}) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), scrollMax);
        QCOMPARE(bar->pageStep(), scrollMax / 10);
    }
    z.show();
    // The bars run along the right and bottom edges.
    QCOMPARE(z.VScroll1->geometry().right(), z.width() - 1);
    QCOMPARE(z.HScroll1->geometry().bottom(), z.height() - 1);
}

void ZoomTest::scrollPositions() {
    ScriptedDialogs dialogs;
    Zoomform z(nullptr, dialogs, QSizeF(12000, 9000));
    z.show();
    z.HScroll1->setSliderDown(true);
    z.HScroll1->setSliderPosition(1000);
    QCOMPARE(z.minmapLeft(), -1000.0); // dragging
    z.HScroll1->setSliderDown(false);
    QCOMPARE(z.minmapLeft(), -940.0); // released
    QCOMPARE(z.minmap->x(), px(-940));

    z.VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(z.VScroll1->value(), 1260);
    QCOMPARE(z.minmapTop(), -1200.0);
    QCOMPARE(z.minmapLeft(), -940.0);
}

void ZoomTest::redrawOnActivation() {
    Settings settings;
    ScriptedDialogs dialogs;
    Plotter main(settings, dialogs);
    main.show();
    main.LoadSample(1);
    const EngineState before = main.engine();
    Zoomform z([&] { return &main.engine().CourseTable; }, dialogs, QSizeF(12000, 9000));
    z.VScroll1->setValue(3000);
    z.show();
    z.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&z));
    QCOMPARE(z.redrawCount(), 1);
    const int drawn = drawnPixels(z.minmap->image());
    QVERIFY2(drawn > 100, qPrintable(QString::number(drawn)));
    // The magnify scale fits the picture; the main map keeps its own results.
    QVERIFY(z.zoomState().DrawScale > 4 * before.DrawScale);
    QCOMPARE(main.engine().DrawScale, before.DrawScale);
    QCOMPARE(main.engine().PenX, before.PenX);
    QCOMPARE(main.engine().AreaSum, before.AreaSum);
    QVERIFY(dialogs.shown().empty());

    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    z.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&z));
    QCOMPARE(z.redrawCount(), 2);
    QCOMPARE(z.VScroll1->value(), 3000); // the pan stays
    QCOMPARE(z.minmapTop(), -2940.0);
    QCOMPARE(drawnPixels(z.minmap->image()), drawn);
}

// While the main window draws there is no table to read: the magnify window waits.
void ZoomTest::noTableNoRedraw() {
    ScriptedDialogs dialogs;
    Zoomform z([] { return nullptr; }, dialogs, QSizeF(12000, 9000));
    z.show();
    z.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&z));
    QCOMPARE(z.redrawCount(), 0);
}

void ZoomTest::magnifyMenu() {
    Settings settings;
    ScriptedDialogs dialogs;
    MDIForm1 frame(settings, dialogs);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.plotter()->LoadSample(2);
    QVERIFY(frame.zoomForm() == nullptr);
    frame.plotter()->mnuMagnify->trigger();
    Zoomform* z = frame.zoomForm();
    QVERIFY(z && z->isVisible());
    QVERIFY(z->isWindow());
    QTRY_VERIFY(z->redrawCount() >= 1);
    QVERIFY(drawnPixels(z->minmap->image()) > 100);
    z->close();
    frame.plotter()->mnuMagnify->trigger();
    QCOMPARE(frame.zoomForm(), z); // the same window, with its pan position
    QVERIFY(z->isVisible());
    frame.close();  // the magnify window goes with the program
    QVERIFY(!z->isVisible());
}

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
