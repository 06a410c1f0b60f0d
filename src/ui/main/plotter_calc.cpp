// The calculators of the Edit menu: the prompt converters, the shortcut conversions of the
// focused field, the whole-table conversion between feet and meters and the angle tools; and
// the Map menu's rule for Calculate Acres.

#include "platform/clipboard.h"
#include "ui/calc/angle_tools.h"
#include "ui/calc/unit_conversions.h"
#include "ui/main/grid_view.h"
#include "ui/main/plotter.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace terrion {

void Plotter::connectCalculators() {
    for (QAction* a : mnuConversions->actions()) {
        if (const PromptConverter* c = FindConverter(a->objectName().toStdString()))
            connect(a, &QAction::triggered, this, [this, c] { ConversionCommand(*c); });
    }
    connect(mnuConv, &QAction::triggered, this, [this] { ShortcutCommand(kChainFeet); });
    connect(mnuConv2, &QAction::triggered, this, [this] { ShortcutCommand(kPerchFeet); });
    connect(mnuGlobal1, &QAction::triggered, this, [this] { GlobalConversionCommand(true); });
    connect(mnuGlobal2, &QAction::triggered, this, [this] { GlobalConversionCommand(false); });

    struct Tool {
        QAction* action;
        const AngleTool* tool;
        CalcOutcome (*run)(std::string_view);
    };
    const Tool tools[] = {{mnuReciprocal, &kReciprocalTool, ReciprocalAngle},
                          {mnuConvArc, &kArcTool, GiveMeArc},
                          {mnuConvChord, &kChordTool, GiveMeChord},
                          {mnuConvAngle, &kAngleTool, GiveMeAngle}};
    for (const Tool& t : tools) {
        const AngleTool* tool = t.tool;
        auto* run = t.run;
        connect(t.action, &QAction::triggered, this,
                [this, tool, run] { AngleToolCommand(*tool, run); });
    }
    connect(mnuView, &QMenu::aboutToShow, this, &Plotter::updateMapMenu);
}

void Plotter::updateMapMenu() {
    // Acres make no sense over several lots; hectares stay available for them.
    mnuAcres->setEnabled(m_engine.MultiLot == 0);
}

void Plotter::showCalcOutcome(const CalcOutcome& o) {
    switch (o.kind) {
    case CalcOutcome::Nothing: return;
    case CalcOutcome::Warning: m_dialogs.warn(o.text); return;
    case CalcOutcome::Result:
        if (!o.clipboard.empty()) SetClipboardText(o.clipboard);
        Acresbox->setText(QString::fromStdString(o.text));
        return;
    }
}

void Plotter::ConversionCommand(const PromptConverter& c) {
    showCalcOutcome(RunPromptConverter(c, m_dialogs.prompt(kConversionTitle, ConverterPrompt(c), "")));
}

void Plotter::AngleToolCommand(const AngleTool& tool, CalcOutcome (*run)(std::string_view)) {
    showCalcOutcome(run(m_dialogs.prompt(tool.title, tool.prompt, "")));
}

void Plotter::ShortcutCommand(double factor) {
    // The control with the keyboard focus in this window, normally the field being typed in.
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (!edit || edit->isReadOnly()) return;
    if (auto t = ShortcutConversion(edit->text().toStdString(), factor))
        edit->setText(QString::fromStdString(*t));
}

void Plotter::GlobalConversionCommand(bool toMeters) {
    if (drawing()) return whenIdle([this, toMeters] { GlobalConversionCommand(toMeters); });
    if (m_dialogs.askYesNoCancel(GlobalConfirmation(toMeters), kGlobalTitle,
                                 MessageIcon::Exclamation) != YesNoCancel::Yes)
        return;
    // Every cell is checked before any changes, so a cell that cannot be converted leaves
    // the whole table as it was.
    const GlobalPlan plan = PlanGlobalConversion(m_grid, toMeters);
    if (!plan.failure.empty()) {
        m_dialogs.message(plan.failure, kGlobalTitle, MessageIcon::Exclamation);
        return;
    }
    const int col = Thegrid->currentColumn();
    const int row = Thegrid->currentGridRow();
    ApplyPlan(m_grid, plan);
    if (row >= 1) Thegrid->setCurrentGridRow(row, col);
    for (int k : {5, 6, 7}) {
        if (auto t = ConvertLength(fieldText(k), toMeters)) setFieldText(k, *t);
    }
    metrix[toMeters ? 1 : 0]->click();
    m_state.DataChanged = 1;
}

} // namespace terrion
