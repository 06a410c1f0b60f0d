// Opening a lot file into the window: the table, heading, unit and scale, then the map.

#include "io/map_file.h"
#include "ui/main/grid_view.h"
#include "ui/main/map_picture.h"
#include "ui/main/plotter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace terrion {

bool Plotter::OpenLot(const std::string& path) {
    if (drawing()) {
        whenIdle([this, path] { OpenLot(path); });
        return true;
    }
    m_state.DataChanged = 0;
    ResetTable(m_grid);
    for (int k = 0; k < 10; ++k) setFieldText(k, "");
    uncheckFlags();
    Headerbox->clear();
    Minmap->surface().clear();
    Minmap->refresh();
    setCurrentRow(1);
    m_state.EditRow = 1;
    focusField(0);
    Acresbox->clear();
    setWindowTitle(QString::fromLatin1(kPlotterCaption));
    m_engine.LotDrawn = 0;
    m_state.LastClickedRow = 1;

    if (!QFileInfo::exists(QString::fromStdString(path))) {
        m_dialogs.warn("File " + path + " not found.");
        return false;
    }
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    MapFileContent content = ParseMapFile(bytes);
    content.rows.emplace_back();  // one blank row: the first commit adds the entry row
    m_grid.assignRows(std::move(content.rows));
    if (content.hasHeader) {
        const int unit = static_cast<int>(content.unit);
        metrix[size_t(unit)]->setChecked(true);
        chooseUnit(unit);
        const QString scale = QString::fromStdString(content.scaleText);
        int at = Scalebox->findText(scale);
        if (at < 0) {
            // A scale of the file's own, offered like a custom scale.
            at = std::max(0, Scalebox->findText(QStringLiteral("Custom")));
            Scalebox->insertItem(at, scale);
        }
        const QSignalBlocker block(Scalebox);
        Scalebox->setCurrentIndex(at);
        setHeading(content.heading);
    }
    drawMap();
    setCurrentRow(1);
    LoadEntry();
    m_state.DataChanged = 0;
    return true;
}

} // namespace terrion
