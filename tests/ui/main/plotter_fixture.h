#pragma once
// A main window on the offscreen platform with scripted dialogs, and helpers that drive it
// with keys and clicks.

#include "io/settings.h"
#include "platform/scripted_dialogs.h"
#include "ui/main/grid_view.h"
#include "ui/main/plotter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace terrion::test {

struct PlotterFixture {
    Settings settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<Plotter> w;

    explicit PlotterFixture(float unitFactor = 1.0f) {
        settings.UnitFactor = unitFactor;
        w = std::make_unique<Plotter>(settings, dialogs);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    }

    QLineEdit* field(int k) const { return w->Field[size_t(k)]; }

    // Focuses field k and types the text key by key.
    void type(int k, const QString& keys) {
        field(k)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field(k), keys);
    }
    // Types a whole course, field by field, the way a user does.
    void typeCourse(const QStringList& cells) {
        for (int k = 0; k < cells.size() && k < 9; ++k)
            if (!cells[k].isEmpty()) type(k, cells[k]);
    }
    // Clicks a cell of the table by grid row.
    void clickCell(int row, int col) {
        const QModelIndex i = w->Thegrid->model()->index(row - 1, col);
        w->Thegrid->scrollTo(i);
        const QRect r = w->Thegrid->visualRect(i);
        QTest::mouseClick(w->Thegrid->viewport(), Qt::LeftButton, {}, r.center());
    }
    std::string cell(int r, int c) const { return w->grid().cell(r, c); }
    int rows() const { return w->grid().rowCount(); }
    int focusedField() const {
        for (int k = 0; k < 10; ++k)
            if (QApplication::focusWidget() == w->Field[size_t(k)]) return k;
        return -1;
    }
};

} // namespace terrion::test
