// A text written on a map surface moves the current point down one line of the map's
// 8.25-point font, 195 twips, on every surface and whatever font is set or installed; a
// printer page measures its own font.

#include "platform/painter_surface.h"
#include "platform/picture_surface.h"
#include "platform/printer_page.h"
#include "engine/svg_surface.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace terrion;

class MapSurfacesTest : public QObject {
    Q_OBJECT
  private slots:
    void textAdvanceIsFixed() {
        QImage image(300, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        QFont big = painter.font();
        big.setPointSizeF(30);
        painter.setFont(big);
        PainterSurface painted(painter, 4095, 4095, 1.0 / kTwipsPerPixel);
        PictureSurface picture(4095, 4095, Qt::gray);
        SvgSurface svg(4095, 4095);
        for (DrawSurface* s : std::initializer_list<DrawSurface*>{&painted, &picture, &svg}) {
            s->setLeft(-360);
            s->setCurrent(0, 600);
            s->text("CANNOT CLOSE.");
            s->text("Error in curve");
            QCOMPARE(s->currentY(), 600 + 2 * 195.0);
            QCOMPARE(s->currentX(), -360.0);
        }
    }

    void printerPageKeepsItsFontsLine() {
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath("page.pdf"));
        writer.setResolution(1440);
        PrinterPage page(writer, PrinterPage::Documents::PagesOfOneFile, "page.pdf");
        page.setFont({"Arial", 12, false});
        const double twelve = page.textHeight();
        page.setFont({"Arial", 24, false});
        QVERIFY(page.textHeight() > 1.5 * twelve);
        QVERIFY(twelve > 195);
        QVERIFY(page.finish());
    }
};

QTEST_MAIN(MapSurfacesTest)
#include "map_surfaces_test.moc"
