// The calculators of the main window, through their menu actions and keys: the area,
// perimeter and gap reports with the closure check, the Map menu's rule for Calculate Acres
// and the current row kept; the prompt converters, the shortcut conversions of the focused
// field and the whole-table conversion; the angle tools.

#include "plotter_fixture.h"

#include "platform/clipboard.h"
#include "ui/main/picture_button.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

using namespace terrion;
using namespace terrion::test;

namespace {

// Put in the result box or on the clipboard before an action, so a test can tell "left alone"
// apart from both "emptied" and "written".
const char* const kSentinel = "(before)";

// A square of 100 whose last side falls 3.6 short; with `close` a closing course follows.
std::vector<std::string> shortSquare(bool close) {
    // Five tabs put the length in column 5, the distance. North 100, east 100, south 100 and west
    // 96.4 end 3.6 east of the start, so the gap runs west.
    std::vector<std::string> rows = {"N\t\t\t\t\t100", "E\t\t\t\t\t100",
                                     "S\t\t\t\t\t100", "W\t\t\t\t\t96.4"};
    // Nine tabs put the C in column 9, the last of the ten, with the bearing and distance left
    // blank.
    if (close) rows.push_back("\t\t\t\t\t\t\t\t\tC");
    return rows;
}

// Puts the rows in the table, draws them and loads row 1 into the fields, as opening does.
void loadRows(PlotterFixture& f, const std::vector<std::string>& texts) {
    // The rows are drawn before the entry is loaded. The reports read what the last draw computed
    // as well as the table, so a test that changes rows afterwards must draw again.
    std::vector<CourseRow> rows;
    for (const std::string& t : texts) rows.push_back(RowFromText(t));
    // One blank row follows the last course, as in a table still open for typing.
    rows.emplace_back();
    f.w->grid().assignRows(std::move(rows));
    f.w->drawMap();
    f.w->LoadEntry();
}

// Finds a menu action by its object name, so that the data tables can name actions as plain
// strings. A misspelt name ends the whole run through qFatal: QVERIFY returns without a value and
// cannot be used in a function that returns a pointer.
QAction* action(PlotterFixture& f, const QString& name) {
    auto* a = f.w->findChild<QAction*>(name);
    if (!a) qFatal("no action %s", qPrintable(name));
    return a;
}

// Converted to std::string because QCOMPARE wants both sides of one type, and most expected texts
// here are built that way.
std::string resultBox(PlotterFixture& f) { return f.w->Acresbox->text().toStdString(); }

// Every grid cell, row after row.
std::vector<std::string> allCells(PlotterFixture& f) {
    // Row 0 is included, and cell (r, c) lands at index r * 10 + c, so row 7 column 6 is entry 76.
    // Comparing two such lists shows whether an action touched the table anywhere.
    std::vector<std::string> cells;
    for (int r = 0; r < f.rows(); ++r)
        for (int c = 0; c < 10; ++c) cells.push_back(f.cell(r, c));
    return cells;
}

} // namespace

// Each test, and each data row of a test, builds its own PlotterFixture, so no table, unit or
// queued answer carries over. The clipboard lives outside the fixture, which is why the tests that
// check it write kSentinel there first.
class CalcCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void reports_data();
    void reports();
    void reportKeyFromTheDistanceField();
    void mapMenuGreysAcresForSeveralLots();
    void areaButtonFollowsTheUnit();
    void promptConverters_data();
    void promptConverters();
    void promptConverterWithoutANumberChangesNothing_data();
    void promptConverterWithoutANumberChangesNothing();
    void shortcutConversions();
    void globalConversionBothWays();
    void globalConversionNotConfirmed_data();
    void globalConversionNotConfirmed();
    void globalConversionRefusesAnUnconvertibleCell_data();
    void globalConversionRefusesAnUnconvertibleCell();
    void angleTools_data();
    void angleTools();
};

// The figures follow from the square. With the closing course the perimeter is 400 and the area
// 10,000 sq ft, which over 43,560 gives 0.23 acres. The hectares report takes the same lengths as
// meters: 10,000 square meters, 1 Ha. The gap stays 3.60 after closing, but its percentage changes
// with the perimeter: 3.6 / 396.4 = 0.91% open, 3.6 / 400 = 0.90% closed. The closure warning
// shows the gap as a whole number, 4.
void CalcCommandsTest::reports_data() {
    QTest::addColumn<int>("lot");  // 0 empty, 1 short square, 2 short square with closing course
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("text");
    QTest::newRow("open lot, acres") << 1 << "mnuAcres" << true
        << "Before you can calculate the acreage, please close the 4  gap.";
    QTest::newRow("open lot, hectares") << 1 << "mnuHectares" << true
        << "Before you can calculate the hectares, please close the 4  gap.";
    QTest::newRow("open lot, gap") << 1 << "mnuGap" << false
        << QString::fromUtf8("Gap = 3.60.  S 89° 59' 58'' W (0.91%)");
    QTest::newRow("closed lot, acres") << 2 << "mnuAcres" << false
        << "0.23 acres [10,000.00 sq ft]";
    QTest::newRow("closed lot, hectares") << 2 << "mnuHectares" << false
        << "10000 Square Meters [1.00 Ha]";
    QTest::newRow("closed lot, gap") << 2 << "mnuGap" << false
        << QString::fromUtf8("Gap = 3.60.  S 89° 59' 58'' W (0.90%)");
    QTest::newRow("closed lot, perimeter") << 2 << "mnuPeri" << false << "Perimeter = 400.00";
    QTest::newRow("empty table, gap") << 0 << "mnuGap" << false << "Gap = 0";
    QTest::newRow("empty table, perimeter") << 0 << "mnuPeri" << false << "Perimeter = 0.00";
}

void CalcCommandsTest::reports() {
    QFETCH(int, lot);
    QFETCH(QString, item);
    QFETCH(bool, warning);
    QFETCH(QString, text);
    PlotterFixture f;
    // Row 3 is neither the first nor the last course, so a report that walks the table and leaves
    // the current row at either end is caught below. An empty table has just row 1 to stand on.
    const int row = lot == 0 ? 1 : 3;
    if (lot != 0) {
        loadRows(f, shortSquare(lot == 2));
        f.clickCell(row, 5);
    }
    // Set after the rows are loaded and drawn, so that whatever the box holds at the end comes
    // from the report alone.
    f.w->Acresbox->setText(kSentinel);
    action(f, item)->trigger();
    if (warning) {
        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{text.toStdString()});
        QCOMPARE(f.dialogs.shown().back().icon, MessageIcon::Exclamation);
        // A refused report leaves the earlier result standing instead of clearing it.
        QCOMPARE(resultBox(f), std::string(kSentinel));
    } else {
        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{});
        QCOMPARE(f.w->Acresbox->text(), text);
    }
    // The current row is held twice, by the grid and by the window's EditRow, and the two must
    // still agree after a report.
    QCOMPARE(f.w->Thegrid->currentGridRow(), row);
    QCOMPARE(f.w->state().EditRow, row);
}

void CalcCommandsTest::reportKeyFromTheDistanceField() {
    // The menu's keys reach the report while the caret is in an entry field.
    PlotterFixture f;
    // The closing course is needed here: without it Ctrl+A would bring up the closure warning
    // instead of an area.
    loadRows(f, shortSquare(true));
    f.clickCell(2, 5);
    QTest::keyClick(f.field(5), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(resultBox(f), std::string("Perimeter = 400.00"));
    // Ctrl+A normally selects all the text in a Qt line edit. Here the menu's shortcut has to win
    // while the field has the focus.
    QTest::keyClick(f.field(5), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(resultBox(f), std::string("0.23 acres [10,000.00 sq ft]"));
    QCOMPARE(f.w->Thegrid->currentGridRow(), 2);
    QCOMPARE(f.focusedField(), 5);
}

void CalcCommandsTest::mapMenuGreysAcresForSeveralLots() {
    PlotterFixture f;
    // Opens the Map menu for real, because the rule for acres is applied when the menu opens.
    // popup() returns at once, where exec() would block the test, and hiding the menu lets the
    // next call open it afresh.
    const auto openMapMenu = [&] {
        f.w->mnuView->popup(f.w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(f.w->mnuView->isVisible());
        f.w->mnuView->hide();
    };
    f.w->LoadSample(3);  // lots with a point of origin and new lots
    // Checks the precondition first: without several lots in the sample, the greyed item below
    // would prove nothing.
    QCOMPARE(f.w->engine().MultiLot, 1);
    openMapMenu();
    QVERIFY(f.w->mnuAcres->isVisible());
    // The item stays in the menu and is greyed, not hidden; hiding is what the choice of unit
    // does.
    QVERIFY(!f.w->mnuAcres->isEnabled());
    for (QAction* a : {f.w->mnuGap, f.w->mnuPeri}) QVERIFY(a->isEnabled());
    // In meters the menu offers hectares, and the rule leaves them alone.
    QTest::mouseClick(f.w->metrix[1], Qt::LeftButton);
    openMapMenu();
    QVERIFY(f.w->mnuHectares->isVisible());
    QVERIFY(f.w->mnuHectares->isEnabled());
    // One lot again: acres come back the next time the menu opens.
    QTest::mouseClick(f.w->metrix[0], Qt::LeftButton);
    // Loading a single lot does not by itself show the item enabled; the menu is opened again
    // before the check.
    f.w->LoadSample(1);
    openMapMenu();
    QVERIFY(f.w->mnuAcres->isEnabled());
}

// One area button serves both units: acres while feet are chosen, square meters and hectares while
// meters are. Clicking the unit option leaves the numbers in the table as they are, so the same
// sides of 100 give 10000 Square Meters and the perimeter still reads 400.00.
void CalcCommandsTest::areaButtonFollowsTheUnit() {
    PlotterFixture f;
    loadRows(f, shortSquare(true));
    QTest::mouseClick(f.w->Thebutton[4], Qt::LeftButton);
    // Compared with the engine's own text, so this checks that the button passes the result on;
    // the wording itself is checked in reports().
    QCOMPARE(f.w->Acresbox->text().toStdString(), f.w->engine().AcresText);
    QTest::mouseClick(f.w->metrix[1], Qt::LeftButton);
    QTest::mouseClick(f.w->Thebutton[4], Qt::LeftButton);
    QCOMPARE(resultBox(f), std::string("10000 Square Meters [1.00 Ha]"));
    QTest::mouseClick(f.w->Thebutton[5], Qt::LeftButton);
    QCOMPARE(resultBox(f), std::string("Perimeter = 400.00"));
    QTest::mouseClick(f.w->Thebutton[6], Qt::LeftButton);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves out
    // the bearing and the percentage.
    QVERIFY(resultBox(f).rfind("Gap = 3.60.", 0) == 0);
}

// Expected values use 66 feet to a chain, 0.66 to a link, 16.5 to a rod or perch, 660 to a furlong
// and 3.281 to a meter. Thus 100 feet / 3.281 = 30.4785 meters, and 100 meters * 3.281 / 3 =
// 109.3667 yards. The number of decimals differs between items and is part of the expected text.
void CalcCommandsTest::promptConverters_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("unit");  // the unit option that shows the item
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("clipboard");
    // The two digits after the point are links, hundredths of a chain, so 10.05 converts as a
    // plain decimal: 10.05 * 66 = 663.3.
    const QString chains =
        "Enter Chains and Links.  For example 10 Chains and 5 links is entered as 10.05.";
    QTest::newRow("chains") << "mnuConvChains" << 0 << chains << "10.05"
                            << "10.05 Chains = 663.3 feet" << "663.3";
    // The number is read past its leading blanks, yet the sentence repeats the answer exactly as
    // typed.
    QTest::newRow("chains, blanks kept") << "mnuConvChains" << 0 << chains << "  7"
                                         << "  7 Chains = 462.0 feet" << "462.0";
    QTest::newRow("links") << "mnuConvLinks" << 0 << "Enter Links." << "5"
                           << "5 Links = 3.3 feet" << "3.3";
    QTest::newRow("rods") << "mnuConvRods" << 0 << "Enter number of Rods." << "1"
                          << "1 Rods = 16.5 feet" << "16.5";
    QTest::newRow("perches") << "mnuConvPerches" << 0 << "Enter number of Perches." << "1"
                             << "1 Perches = 16.5 feet" << "16.5";
    QTest::newRow("furlongs") << "mnuConvFurlongs" << 0 << "Enter number of Furlongs." << "1"
                              << "1 Furlongs = 660.0 feet" << "660.0";
    QTest::newRow("inches") << "mnuConvInches" << 0 << "Enter number of Inches." << "1"
                            << "1 Inches = 0.0833 feet" << "0.0833";
    QTest::newRow("feet to meters") << "mnuFeet2Meters" << 0 << "Enter number of Feet." << "100"
                                    << "100 Feet = 30.4785 Meters" << "30.4785";
    QTest::newRow("meters to feet") << "mnuMeters2Feet" << 1 << "Enter number of Meters."
                                    << "100" << "100 Meters = 328.1 Feet" << "328.1";
    QTest::newRow("feet") << "mnuConvFeet" << 1 << "Enter number of Meters." << "100"
                          << "100 Meters = 328.1 Feet" << "328.1";
    QTest::newRow("yards") << "mnuConvYardsM" << 1 << "Enter number of Meters." << "100"
                           << "100 Meters = 109.3667 Yards" << "109.3667";
}

void CalcCommandsTest::promptConverters() {
    QFETCH(QString, item);
    QFETCH(int, unit);
    QFETCH(QString, firstLine);
    QFETCH(QString, answer);
    QFETCH(QString, sentence);
    QFETCH(QString, clipboard);
    // 2.5 is the engine's unit factor for meters and 1.0 the one for feet. The fixture must start
    // in the unit that offers the item, or the visibility check below fails.
    PlotterFixture f(unit == 1 ? 2.5f : 1.0f);
    QVERIFY(action(f, item)->isVisible());
    SetClipboardText(kSentinel);
    // The answer is queued before the trigger because the prompt opens and is answered inside
    // trigger().
    f.dialogs.answer(answer.toStdString());
    action(f, item)->trigger();
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown()[0].title, std::string("Conversion"));
    QCOMPARE(f.dialogs.shown()[0].text,
             firstLine.toStdString() + "\r\nThe result can be pasted from the clipboard.");
    QCOMPARE(f.w->Acresbox->text(), sentence);
    // The clipboard gets the bare number without its unit, ready to paste into a field.
    QCOMPARE(QString::fromStdString(ClipboardText()), clipboard);
}

void CalcCommandsTest::promptConverterWithoutANumberChangesNothing_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << true << "";
    QTest::newRow("blank") << false << "   ";
    QTest::newRow("not a number") << false << "ten";
    // A number followed by text is refused as a whole, not read as 10.
    QTest::newRow("number and text") << false << "10 ch";
}

void CalcCommandsTest::promptConverterWithoutANumberChangesNothing() {
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    PlotterFixture f;
    SetClipboardText(kSentinel);
    f.w->Acresbox->setText(kSentinel);
    // With no answer queued, the scripted prompt counts as cancelled.
    if (!cancel) f.dialogs.answer(answer.toStdString());
    f.w->mnuConvChains->trigger();
    QCOMPARE(f.dialogs.shown().size(), size_t(1));  // the prompt, and no message after it
    QCOMPARE(resultBox(f), std::string(kSentinel));
    QCOMPARE(ClipboardText(), std::string(kSentinel));
}

// Unlike the menu's converters, the shortcuts replace the text of the focused field in place. They
// ask nothing and leave the result box and the clipboard alone, which the last three checks
// confirm.
void CalcCommandsTest::shortcutConversions() {
    PlotterFixture f;
    SetClipboardText(kSentinel);
    f.w->Acresbox->setText(kSentinel);
    f.type(5, "2.5");
    // Ctrl+F5 converts chains: 2.5 * 66 = 165.0.
    QTest::keyClick(f.field(5), Qt::Key_F5, Qt::ControlModifier);
    QCOMPARE(f.field(5)->text(), QString("165.0"));
    QCOMPARE(f.cell(1, 5), std::string("165.0"));  // echoed into the row being typed
    f.type(7, "2");
    // Ctrl+F7 multiplies by 16.5: 2 * 16.5 = 33.0.
    QTest::keyClick(f.field(7), Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(f.field(7)->text(), QString("33.0"));
    // An empty field, and a field of text, stay as they were.
    f.field(6)->setFocus();
    QTest::keyClick(f.field(6), Qt::Key_F5, Qt::ControlModifier);
    QCOMPARE(f.field(6)->text(), QString());
    f.type(0, "N");
    QTest::keyClick(f.field(0), Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(f.field(0)->text(), QString("N"));
    QCOMPARE(f.dialogs.shown().size(), size_t(0));
    QCOMPARE(resultBox(f), std::string(kSentinel));
    QCOMPARE(ClipboardText(), std::string(kSentinel));
}

// Converts a sample to meters and back. Values are divided or multiplied by 3.281 and rounded to
// two decimals: 1000 / 3.281 = 304.79, and 304.79 * 3.281 = 1000.02. The table, the entry fields,
// the unit option and the menus must all change together.
void CalcCommandsTest::globalConversionBothWays() {
    PlotterFixture f;
    f.w->LoadSample(1);
    f.clickCell(7, 6);  // the curve: no distance, chord 500, radius 600
    f.w->Acresbox->setText(kSentinel);
    // Draw count and current column are noted before the trigger, since the conversion must change
    // neither.
    const int draws = f.w->drawCount();
    const int column = f.w->Thegrid->currentColumn();
    f.dialogs.answer("yes");
    f.w->mnuGlobal1->trigger();
    QCOMPARE(f.dialogs.shown().at(0).kind, std::string("yesnocancel"));
    QCOMPARE(f.dialogs.shown().at(0).title, std::string("Global Conversion"));
    QCOMPARE(f.dialogs.shown().at(0).icon, MessageIcon::Exclamation);
    QCOMPARE(f.dialogs.shown().at(0).text,
             std::string("This function will convert the entire table from feet to meters.  OK "
                         "to proceed?"));
    QCOMPARE(f.cell(1, 5), std::string("304.79"));
    // Blank cells stay blank; a conversion that read them as 0 would write a number here.
    QCOMPARE(f.cell(1, 6), std::string(""));
    QCOMPARE(f.cell(1, 7), std::string(""));
    QCOMPARE(f.cell(7, 5), std::string(""));
    QCOMPARE(f.cell(7, 6), std::string("152.39"));
    QCOMPARE(f.cell(7, 7), std::string("182.87"));
    QCOMPARE(f.cell(8, 7), std::string("182.87"));
    // Row 7 is loaded in the entry fields, so they are converted too. Otherwise they would show
    // feet beside a row already in meters.
    QCOMPARE(f.field(6)->text(), QString("152.39"));
    QCOMPARE(f.field(7)->text(), QString("182.87"));
    QCOMPARE(f.field(5)->text(), QString());
    QVERIFY(f.w->metrix[1]->isChecked());
    QCOMPARE(f.w->engine().UnitFactor, 2.5f);
    QVERIFY(f.w->mnuHectares->isVisible());
    QVERIFY(!f.w->mnuConvChains->isVisible());
    QCOMPARE(f.w->state().DataChanged, 1);
    QCOMPARE(f.w->Thegrid->currentGridRow(), 7);
    QCOMPARE(f.w->Thegrid->currentColumn(), column);
    QCOMPARE(resultBox(f), std::string(kSentinel));  // no redraw, no result
    QCOMPARE(f.w->drawCount(), draws);

    // Back to feet: 3.281 both ways, so the second decimal may differ.
    f.w->state().DataChanged = 0;
    f.dialogs.answer("yes");
    f.w->mnuGlobal2->trigger();
    QCOMPARE(f.dialogs.shown().at(1).text,
             std::string("This function will convert the entire table from meters to feet.  OK "
                         "to proceed?"));
    QCOMPARE(f.cell(1, 5), std::string("1000.02"));
    QCOMPARE(f.cell(7, 6), std::string("499.99"));
    // 182.87 * 3.281 = 599.996 rounds to 600.00 and is shown without the zero decimals.
    QCOMPARE(f.field(7)->text(), QString("600"));
    QVERIFY(f.w->metrix[0]->isChecked());
    QCOMPARE(f.w->engine().UnitFactor, 1.0f);
    QCOMPARE(f.w->state().DataChanged, 1);
}

void CalcCommandsTest::globalConversionNotConfirmed_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("no") << "no";
    QTest::newRow("cancel") << "cancel";
}

// "No" and "Cancel" must have the same effect: the cells, the loaded entry, the unit option and
// the changed flag all stay as they were.
void CalcCommandsTest::globalConversionNotConfirmed() {
    QFETCH(QString, answer);
    PlotterFixture f;
    f.w->LoadSample(1);
    const auto before = allCells(f);
    f.dialogs.answer(answer.toStdString());
    f.w->mnuGlobal1->trigger();
    QCOMPARE(allCells(f), before);
    QCOMPARE(f.field(5)->text(), QString("1000"));
    QVERIFY(f.w->metrix[0]->isChecked());
    QCOMPARE(f.w->state().DataChanged, 0);
}

void CalcCommandsTest::globalConversionRefusesAnUnconvertibleCell_data() {
    QTest::addColumn<bool>("toMeters");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    // The cell holds a 5 and two capital letters O, which looks like 500 but is not a number.
    QTest::newRow("text in a radius") << true << 4 << 7 << "5OO" << "Row 4, Radius";
    // Multiplied by 3.281 this would be 29,529,000 feet, so the cell is a valid number whose
    // converted value is refused.
    QTest::newRow("too large in meters") << false << 6 << 5 << "9000000" << "Row 6, Distance";
}

// The conversion is all or nothing: one bad cell leaves the whole table, the loaded entry, the
// unit and the changed flag untouched.
void CalcCommandsTest::globalConversionRefusesAnUnconvertibleCell() {
    QFETCH(bool, toMeters);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, named);
    // Starts in the unit being converted from, so a unit option that moved despite the refusal
    // would show.
    PlotterFixture f(toMeters ? 1.0f : 2.5f);
    f.w->LoadSample(1);
    // Written straight into the grid, past the entry fields. The snapshot comes after it, so it
    // includes the bad cell.
    f.w->grid().setCell(row, col, text.toStdString());
    const auto before = allCells(f);
    f.dialogs.answer("yes");
    (toMeters ? f.w->mnuGlobal1 : f.w->mnuGlobal2)->trigger();
    // The confirmation comes first, then the warning, which has to name both the cell and its text
    // so the user can find it.
    QCOMPARE(f.dialogs.shown().size(), size_t(2));
    const ShownDialog& warning = f.dialogs.shown()[1];
    QCOMPARE(warning.kind, std::string("message"));
    QCOMPARE(warning.icon, MessageIcon::Exclamation);
    QVERIFY2(warning.text.find(named.toStdString()) != std::string::npos, warning.text.c_str());
    QVERIFY2(warning.text.find(text.toStdString()) != std::string::npos, warning.text.c_str());
    // The bad cell lies below row 1, so a conversion that wrote row by row until it failed would
    // already have changed the distance there.
    QCOMPARE(allCells(f), before);
    QCOMPARE(f.field(5)->text(), QString("1000"));
    QVERIFY(f.w->metrix[toMeters ? 0 : 1]->isChecked());
    QCOMPARE(f.w->state().DataChanged, 0);
}

void CalcCommandsTest::angleTools_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("text");       // the warning or the result box; "" changes nothing
    QTest::addColumn<QString>("clipboard");  // "" leaves it alone
    // An arc comes from chord c and radius r as 2r * asin(c / 2r). For 200 and 100 that is 200 *
    // asin(1) = 314.1593, half a circle and the longest chord allowed; 300 exceeds 2 * 100 and is
    // refused.
    QTest::newRow("arc, example") << "mnuConvArc" << "150.35 250.50" << false
                                  << "Arc Length  = 152.7034" << "152.7034";
    QTest::newRow("arc, half circle") << "mnuConvArc" << "200 100" << false
                                      << "Arc Length  = 314.1593" << "314.1593";
    QTest::newRow("arc, chord too long") << "mnuConvArc" << "300 100" << true
                                         << "Chord cannot be longer than 2 x radius" << "";
    QTest::newRow("arc, one number") << "mnuConvArc" << "150" << true << "Invlid entry)" << "";
    // Two entries of which one is not a number end quietly, while a single number brings a
    // warning.
    QTest::newRow("arc, not a number") << "mnuConvArc" << "150 x" << false << "" << "";
    QTest::newRow("arc, cancelled") << "mnuConvArc" << "" << false << "" << "";
    // The reverse of the arc tool: 2r * sin(arc / 2r). The limit is half a circle, so 314.159265
    // with radius 100 still passes and gives 200.0.
    QTest::newRow("chord, example") << "mnuConvChord" << "1800.35 1200.50" << false
                                    << "Chord Length  = 1636.322" << "1636.322";
    QTest::newRow("chord, half circle") << "mnuConvChord" << "314.159265 100" << false
                                        << "Chord Length  = 200.0" << "200.0";
    // With radius 0 the limit radius x pi is 0 as well, so the length warning covers this case.
    QTest::newRow("chord, radius 0") << "mnuConvChord" << "10 0" << true
                                     << "Arc length cannot be longer than radius x pi" << "";
    QTest::newRow("chord, one number") << "mnuConvChord" << "1800" << true << "Invlid entry)"
                                       << "";
    QTest::newRow("angle, example") << "mnuConvAngle" << "50 26.96" << false
                                    << QString::fromUtf8("Angle = 15° 26' 48.992''") << "";
    QTest::newRow("angle, one number") << "mnuConvAngle" << "50" << true << "Invalid entry"
                                       << "";
    QTest::newRow("angle, blank") << "mnuConvAngle" << "   " << false << "" << "";
    // The reciprocal is 90 degrees less the angle: 90 - 45° 10' 20'' = 44° 49' 40''.
    QTest::newRow("reciprocal") << "mnuReciprocal" << "45 10 20" << false
                                << "Reciprocal of 45 10 20 = 44  49  40" << "";
    // Minutes and seconds left out count as 0.
    QTest::newRow("reciprocal, degrees only") << "mnuReciprocal" << "45" << false
                                              << "Reciprocal of 45 = 45  0  0" << "";
    // 60 minutes are accepted and carried into the degrees: 45 60 0 is 46 degrees, which leaves
    // 44.
    QTest::newRow("reciprocal, 60 minutes") << "mnuReciprocal" << "45 60 0" << false
                                            << "Reciprocal of 45 60 0 = 44  0  0" << "";
    QTest::newRow("reciprocal, out of range") << "mnuReciprocal" << "91 0 0" << true
                                              << "Incorrect Input" << "";
}

void CalcCommandsTest::angleTools() {
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(bool, warning);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    PlotterFixture f;
    SetClipboardText(kSentinel);
    f.w->Acresbox->setText(kSentinel);
    // An empty answer in the table stands for a cancelled prompt, so nothing is queued. The blank
    // answer is not empty and is really typed in.
    if (!answer.isEmpty()) f.dialogs.answer(answer.toStdString());
    action(f, item)->trigger();

    // Title and text of the prompt belong to the item, not to the case, so they are kept here once
    // instead of in every data row.
    struct Prompt {
        const char* item;
        const char* title;
        const char* text;
    };
    static const Prompt prompts[] = {
        {"mnuReciprocal", "Reciprocal Angle",
         "Enter angle (degrees, minutes, seconds) in the following format: dd mm ss.  Example "
         "45 10 20"},
        {"mnuConvArc", "Give me Arc",
         "Enter chord and radius, separated by a space,\r\ne.g. 150.35 250.50.\r\nThe result "
         "can be pasted from the clipboard."},
        {"mnuConvChord", "Give me Chord",
         "Enter arc length and radius, separated by a space,\r\ne.g. 1800.35 1200.50.\r\nThe "
         "result can be pasted from the clipboard."},
        {"mnuConvAngle", "Conversion",
         "Enter arc length and radius (separated by a space).\r\nFor Example 50  26.96"}};
    // An item without an entry in prompts passes through this loop unchecked, so a new tool in the
    // data needs its entry there too.
    for (const Prompt& p : prompts) {
        if (item != QLatin1String(p.item)) continue;
        QCOMPARE(f.dialogs.shown().at(0).title, std::string(p.title));
        QCOMPARE(f.dialogs.shown().at(0).text, std::string(p.text));
    }
    if (warning) {
        // The prompt is the first dialog and the warning the second; a quiet ending shows the
        // prompt alone.
        QCOMPARE(f.dialogs.shown().size(), size_t(2));
        QCOMPARE(f.dialogs.shown()[1].icon, MessageIcon::Exclamation);
        QCOMPARE(QString::fromStdString(f.dialogs.shown()[1].text), text);
        QCOMPARE(resultBox(f), std::string(kSentinel));
    } else {
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.w->Acresbox->text(), text.isEmpty() ? QString(kSentinel) : text);
    }
    // An empty expected text means the clipboard still holds the sentinel, as it must after a
    // refusal and after the angle and reciprocal tools, which copy nothing.
    QCOMPARE(QString::fromStdString(ClipboardText()),
             clipboard.isEmpty() ? QString(kSentinel) : clipboard);
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(CalcCommandsTest)
#include "calc_commands_test.moc"
