// The main window's commands: Draw Map, Clear Entry, Clear ALL, Quit and Exit, the close
// question, the scale box and custom scales, the unit options, Copy Data and Copy Map, the
// toolbar and the sample lots.

#include "engine/descriptions.h"
#include "engine/reports.h"
#include "lot/open_lot.h"
#include "model/cell_number.h"
#include "model/number_format.h"
#include "platform/clipboard.h"
#include "ui/main/grid_view.h"
#include "ui/main/map_picture.h"
#include "ui/main/picture_button.h"
#include "ui/main/plotter.h"
#include "ui/main/sample_lots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace terrion {

namespace {
const char* const kDiscardQuestion = "Data has changed.  OK to discard the changes?";
}

void Plotter::DrawMapCommand() {
    if (drawing()) return whenIdle([this] { DrawMapCommand(); });
    int R = Thegrid->currentGridRow();
    if (R < 1) R = m_state.EditRow;
    int T = Thegrid->topGridRow();
    if (CommitEntry() == "error") return;
    if (!IsBlank(m_grid.row(m_grid.rowCount() - 2))) {
        // The new current row is scrolled to and the old top row put back at once.
        Thegrid->holdScrolling();
        m_grid.appendRow();
        if (m_grid.rowCount() > 10) ++T;
        ++R;
        setCurrentRow(R);
        LoadEntry();
        Thegrid->setTopGridRow(T);
        Thegrid->releaseScrolling();
    }
    setCurrentRow(R);
    m_state.LastClickedRow = R;
}

void Plotter::ClearEntryCommand() {
    for (int k = 0; k < 10; ++k) setFieldText(k, "");
    uncheckFlags();
    Acresbox->clear();
}

// Empties the lot (table, map, drawing results) and the window with it, as Clear ALL and
// Open File both do before anything else.
void Plotter::clearLot() {
    ClearLot(lotView());
    clearEditor();
}

void Plotter::clearEditor() {
    m_state.DataChanged = 0;
    for (int k = 0; k < 10; ++k) setFieldText(k, "");
    uncheckFlags();
    Headerbox->clear();
    Minmap->refresh();
    setCurrentRow(1);
    m_state.EditRow = 1;
    focusField(0);
    Acresbox->clear();
    Autoscalebox->clear();  // no scale note under an empty map
    setWindowTitle(QString::fromLatin1(kPlotterCaption));
    m_state.LastClickedRow = 1;
    updateMenuStates();
    lotReplaced();
}

void Plotter::ClearAllCommand() {
    if (drawing()) return whenIdle([this] { ClearAllCommand(); });
    if (!m_dialogs.askOkCancel("Are you sure you want to clear all entries", kAppTitle,
                               MessageIcon::Question))
        return;
    clearLot();
}

void Plotter::QuitCommand() {
    if (m_dialogs.askYesNo("Are you sure you want to exit the system?", "Quit",
                           MessageIcon::Question))
        emit exitRequested();
}

void Plotter::ExitCommand() {
    // Asks before the typed lot is lost, as closing the window does.
    if (!queryClose()) return;
    emit exitRequested();
}

bool Plotter::queryClose() {
    if (m_state.DataChanged != 1) return true;
    return m_dialogs.askYesNoCancel(kDiscardQuestion, kAppTitle, MessageIcon::Question) ==
           YesNoCancel::Yes;
}

void Plotter::chooseScale(int index) {
    if (Scalebox->itemText(index) == QLatin1String("Custom")) CustomScaleCommand();
    else DrawMapCommand();
}

void Plotter::CustomScaleCommand() {
    const std::string answer = m_dialogs.prompt(
        "Customized Scale",
        "Enter the customized scale.  For example, if you enter 1000, the system will create a "
        "1000:1 scale.\r\n\r\nThe customized scales are deleted when you exit the system.",
        "");
    if (answer.find_first_not_of(" \t") == std::string::npos) return;
    const int custom = Scalebox->findText(QStringLiteral("Custom"));
    const int at = custom < 0 ? Scalebox->count() : custom;
    Scalebox->insertItem(at, QString::fromStdString(PlainNumber(CellValue(answer)) + ":1"));
    QCoreApplication::processEvents();
    {
        const QSignalBlocker block(Scalebox);
        Scalebox->setCurrentIndex(at);
    }
    chooseScale(at);
}

void Plotter::chooseUnit(int k) {
    m_engine.UnitFactor = k == 1 ? 2.5f : 1.0f;
    applyUnitVisibility(k);
    Autoscalebox->clear();
    updateMenuStates();
}

void Plotter::CopyDataCommand() {
    if (drawing()) return whenIdle([this] { CopyDataCommand(); });
    if (m_state.DataChanged == 1 && CommitEntry() == "error") return;
    // Reads the rows directly: the editor's current row stays where it is.
    SetClipboardText(DescriptionsText(BuildDescriptions(m_engine, m_grid)));
}

void Plotter::CopyMapCommand() { SetClipboardImage(Minmap->image()); }

void Plotter::runReport(int kind) {
    if (drawing()) return whenIdle([this, kind] { runReport(kind); });
    m_engine.ScaleText = Scalebox->currentText().toStdString();
    DrawTargets t{Minmap->surface()};
    ++m_drawDepth;
    ReportOutcome out;
    switch (kind) {
    case 0: out = AcresCommand(m_engine, m_grid, t, engineSink()); break;
    case 1: out = HectaresCommand(m_engine, m_grid, t, engineSink()); break;
    case 2: out = PerimeterCommand(m_engine, m_grid, t, engineSink()); break;
    default: out = GapCommand(m_engine, m_grid, t, engineSink()); break;
    }
    --m_drawDepth;
    Minmap->refresh();
    if (out.warning) m_dialogs.warn(out.text);
    else Acresbox->setText(QString::fromStdString(out.text));
    updateMenuStates();
    runIdleQueue();
}

void Plotter::toolbarClick(int k) {
    Thebutton[size_t(k)]->showNormalFace();
    if (Thegrid->currentGridRow() < 1) return;
    QCoreApplication::processEvents();
    switch (k) {
    case 0: DrawMapCommand(); break;
    case 1: ClearEntryCommand(); break;
    case 2: ClearAllCommand(); break;
    case 3: PrintMapPage(); break;
    case 4: runReport(m_engine.UnitFactor == 1.0f ? 0 : 1); break;
    case 5: runReport(2); break;
    case 6: runReport(3); break;
    case 7: QuitCommand(); break;
    default: break;
    }
}

void Plotter::LoadSample(int n) {
    if (drawing()) return whenIdle([this, n] { LoadSample(n); });
    if (n < 1 || n > kSampleLotCount) return;
    std::vector<CourseRow> rows;
    for (const std::string& text : SampleLotRows(n)) rows.push_back(RowFromText(text));
    rows.emplace_back();  // the spare row; there is no blank entry row until the first commit
    m_grid.assignRows(std::move(rows));
    setHeading(kSampleHeading);
    drawMap();
    setCurrentRow(1);
    LoadEntry();
    m_state.LastClickedRow = 1;
    m_state.DataChanged = 0;
    lotReplaced();
}

} // namespace terrion
