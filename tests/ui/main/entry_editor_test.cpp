// The entry editor driven with keys and clicks: each field's key rules and echo, the field
// checks, the course and curve checks with their messages and focus moves, commit and growth,
// the flag boxes, Insert and Remove, and the table-click rules.

#include "plotter_fixture.h"

#include <QApplication>

using namespace terrion;
using namespace terrion::test;

class EntryEditorTest : public QObject {
    Q_OBJECT
private slots:
    void keyRules_data();
    void keyRules();
    void arrowsMoveBetweenFields();
    void enterFollowsFocusOrder();
    void fieldChecks_data();
    void fieldChecks();
    void courseChecks_data();
    void courseChecks();
    void chordQuestion_data();
    void chordQuestion();
    void sideIsSetOnCommit();
    void commitGrowsTable();
    void drawMapOnEarlierRowKeepsIt();
    void flagBoxesAreOneChoice();
    void closeFlagRefusedWithDistance_data();
    void closeFlagRefusedWithDistance();
    void insertAndRemove();
    void removeLastCourseSelectsEntryRow();
    void spareRowClicks();
    void sameRowClickCopiesCell();
    void clickCommitsPendingEntry();
    void refusedCommitAbandonsClick();
    void headingEnterRule();
};

void EntryEditorTest::keyRules_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // The code fields set their text: a code letter is taken, any other key toggles.
    QTest::newRow("NS x toggles N to S") << 0 << "N" << "x" << "S" << 0;
    QTest::newRow("NS x toggles S to N") << 0 << "S" << "x" << "N" << 0;
    QTest::newRow("NS x twice") << 0 << "N" << "xx" << "N" << 0;
    QTest::newRow("NS e gives E") << 0 << "N" << "e" << "E" << 0;
    QTest::newRow("NS plus") << 0 << "" << "+" << "+" << 0;
    QTest::newRow("EW empty toggles to E") << 4 << "" << "q" << "E" << 0;
    QTest::newRow("EW E toggles to W") << 4 << "E" << "q" << "W" << 0;
    QTest::newRow("EW w") << 4 << "" << "w" << "W" << 0;
    QTest::newRow("LR empty toggles to R") << 8 << "" << "x" << "R" << 0;
    QTest::newRow("LR R toggles to L") << 8 << "R" << "x" << "L" << 0;
    QTest::newRow("LR l") << 8 << "R" << "l" << "L" << 0;
    // Number fields: digits, period and comma; anything else beeps.
    QTest::newRow("Deg letter beeps") << 1 << "" << "4a5" << "45" << 1;
    QTest::newRow("Min at most two") << 2 << "" << "123" << "12" << 0;
    QTest::newRow("Sec decimals") << 3 << "" << "59.5" << "59.5" << 0;
    QTest::newRow("Distance letter beeps") << 5 << "" << "1x0" << "10" << 1;
    QTest::newRow("Distance comma and period") << 5 << "" << "1,2.5" << "1,2.5" << 0;
    QTest::newRow("Radius blank beeps") << 7 << "" << "6 00" << "600" << 1;
}

void EntryEditorTest::keyRules() {
    QFETCH(int, k);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    PlotterFixture f;
    f.field(k)->setText(before);
    f.field(k)->setFocus(Qt::OtherFocusReason);
    f.field(k)->end(false);
    QTest::keyClicks(f.field(k), keys);
    QCOMPARE(f.field(k)->text(), after);
    QCOMPARE(f.dialogs.beeps(), beeps);
    // Typing is echoed into the row being edited at once.
    QCOMPARE(QString::fromStdString(f.cell(f.w->state().EditRow, k)), after);
    QCOMPARE(f.w->state().DataChanged, 1);
}

void EntryEditorTest::arrowsMoveBetweenFields() {
    PlotterFixture f;
    f.type(5, "12");
    QTest::keyClick(f.field(5), Qt::Key_Right);  // caret at the end
    QCOMPARE(f.focusedField(), 6);               // by field number: distance to chord
    QTest::keyClick(f.field(6), Qt::Key_Left);   // empty: caret at 0
    QCOMPARE(f.focusedField(), 5);
    f.field(5)->setCursorPosition(1);
    QTest::keyClick(f.field(5), Qt::Key_Left);   // inside the text: moves the caret only
    QCOMPARE(f.focusedField(), 5);
    f.field(8)->setFocus();
    QTest::keyClick(f.field(8), Qt::Key_Right);  // no field 9 to go to
    QCOMPARE(f.focusedField(), 8);
}

void EntryEditorTest::enterFollowsFocusOrder() {
    PlotterFixture f;
    f.field(0)->setFocus();
    QList<int> visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << f.focusedField();
    }
    // Enter passes over the chord field.
    QCOMPARE(visited, (QList<int>{1, 2, 3, 4, 5, 7, 8}));
}

void EntryEditorTest::fieldChecks_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("deg 91") << 1 << "91" << "Invalid input";
    QTest::newRow("deg 90") << 1 << "90" << "";
    QTest::newRow("sec 59.999") << 3 << "59.999" << "";
    QTest::newRow("sec 60") << 3 << "60" << "Invalid input";
    QTest::newRow("min 60") << 2 << "60" << "Invalid input";
    QTest::newRow("deg not a number") << 1 << "4.5.6" << "Invalid entry";
    QTest::newRow("distance pasted text") << 5 << "abc" << "Invalid entry";
}

void EntryEditorTest::fieldChecks() {
    QFETCH(int, k);
    QFETCH(QString, text);
    QFETCH(QString, message);
    PlotterFixture f;
    f.field(k)->setFocus(Qt::TabFocusReason);
    f.field(k)->setText(text);
    QTest::keyClick(f.field(k), Qt::Key_Tab);
    QCOMPARE(QString::fromStdString(f.dialogs.lastText()), message);
    // A refused value keeps the focus in its field.
    if (message.isEmpty()) QVERIFY(f.focusedField() != k);
    else QCOMPARE(f.focusedField(), k);
}

void EntryEditorTest::courseChecks_data() {
    QTest::addColumn<QStringList>("cells");  // NS Deg Min Sec EW Dist Chord Radius LR
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("no direction") << QStringList{"", "45", "", "", "", "100"} << ""
                                  << "Enter Direction" << 0;
    QTest::newRow("N 45 without EW") << QStringList{"N", "45", "", "", "", "100"} << ""
                                     << "Enter E or W" << 4;
    QTest::newRow("turn with EW") << QStringList{"+", "20", "", "", "E", "100"} << ""
                                  << "Invalid Input" << 4;
    QTest::newRow("E with angle, rule 1c first")
        << QStringList{"E", "10", "", "", "", "100"} << "" << "Incorrect Direction" << 0;
    QTest::newRow("E with EW, no angle") << QStringList{"E", "", "", "", "E", "100"} << ""
                                         << "Incorrect input" << 4;
    QTest::newRow("N without length") << QStringList{"N"} << "" << "Enter the Distance or Chord."
                                      << 5;
    QTest::newRow("radius only") << QStringList{"", "", "", "", "", "", "", "500"} << ""
                                 << "Enter distance or chord, or mark as 'Close' " << 5;
    QTest::newRow("radius only, close row passes")
        << QStringList{"", "", "", "", "", "", "", "500"} << "C" << "" << -1;
    QTest::newRow("angle over 90 in total")
        << QStringList{"N", "90", "1", "", "E", "100"} << "" << "Invalid value in angle fields."
        << -1;
    QTest::newRow("arc longer than half circle")
        << QStringList{"N", "", "", "", "", "2000", "", "600"} << ""
        << "Distance is too long for given radius." << -1;
    QTest::newRow("chord over diameter") << QStringList{"N", "", "", "", "", "", "1300", "600"}
                                         << "" << " Chord is too long for given radius" << 6;
    QTest::newRow("chord without radius") << QStringList{"N", "", "", "", "", "", "500"} << ""
                                          << " Chord is too long for given radius" << 6;
}

void EntryEditorTest::courseChecks() {
    QFETCH(QStringList, cells);
    QFETCH(QString, flag);
    QFETCH(QString, message);
    QFETCH(int, focus);
    PlotterFixture f;
    for (int k = 0; k < cells.size(); ++k) f.field(k)->setText(cells[k]);
    if (flag == "C") f.w->Closebox->setChecked(true);
    f.field(8)->setFocus();
    const int rowsBefore = f.rows();
    f.dialogs.clear();
    QTest::keyClick(f.field(8), Qt::Key_Return);  // Draw Map from the side field
    if (message.isEmpty()) {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(f.rows(), rowsBefore + 1);  // committed: a new entry row
        return;
    }
    QCOMPARE(f.dialogs.texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(f.dialogs.shown().front().icon, MessageIcon::Exclamation);
    if (focus >= 0) QCOMPARE(f.focusedField(), focus);
    // Refused: the row keeps the echoed typing, nothing is appended, the edit is pending.
    QCOMPARE(f.rows(), rowsBefore);
    QCOMPARE(f.w->state().DataChanged, 1);
}

void EntryEditorTest::chordQuestion_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("chord");
    QTest::newRow("yes substitutes") << "yes" << "485.66";
    QTest::newRow("no keeps") << "no" << "480";
}

void EntryEditorTest::chordQuestion() {
    QFETCH(QString, answer);
    QFETCH(QString, chord);
    PlotterFixture f;
    f.typeCourse({"N", "", "", "", "", "500", "480", "600"});
    f.dialogs.answer(answer.toStdString());
    f.w->DrawMapCommand();
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, std::string("yesno"));
    QVERIFY(f.dialogs.lastText().starts_with(
        "Chord is incorrect based on radius and distance given.  Correct chord is 485.66."));
    QCOMPARE(QString::fromStdString(f.cell(1, 6)), chord);
    QCOMPARE(f.rows(), 4);  // committed either way
}

void EntryEditorTest::sideIsSetOnCommit() {
    PlotterFixture f;
    f.typeCourse({"N", "", "", "", "", "300", "", "500"});
    f.w->DrawMapCommand();
    QCOMPARE(f.cell(1, 8), std::string("R"));
    f.typeCourse({"S", "", "", "", "", "100", "", "", "L"});
    f.w->DrawMapCommand();
    QCOMPARE(f.cell(2, 8), std::string(""));
}

void EntryEditorTest::commitGrowsTable() {
    PlotterFixture f;
    QCOMPARE(f.rows(), 3);
    f.typeCourse({"N", "45", "", "", "E", "1000"});
    QCOMPARE(f.cell(1, 5), std::string("1000"));  // echoed before the commit
    QTest::keyClick(f.field(5), Qt::Key_F8);
    QCOMPARE(f.rows(), 4);
    QCOMPARE(f.w->state().EditRow, 2);
    QCOMPARE(f.w->Thegrid->currentGridRow(), 2);
    QCOMPARE(f.field(0)->text(), QString());
    QCOMPARE(f.w->engine().LotDrawn, 1);
    QCOMPARE(f.w->state().DataChanged, 0);
}

void EntryEditorTest::drawMapOnEarlierRowKeepsIt() {
    PlotterFixture f;
    f.typeCourse({"N", "", "", "", "", "100"});
    f.w->DrawMapCommand();
    f.typeCourse({"E", "", "", "", "", "100"});
    f.w->DrawMapCommand();
    QCOMPARE(f.rows(), 5);
    f.clickCell(1, 5);
    f.type(5, "250");
    f.w->DrawMapCommand();
    QCOMPARE(f.rows(), 5);  // the blank entry row is still there: nothing appended
    QCOMPARE(f.w->Thegrid->currentGridRow(), 1);
    QCOMPARE(f.cell(1, 5), std::string("250"));
}

void EntryEditorTest::flagBoxesAreOneChoice() {
    PlotterFixture f;
    QTest::mouseClick(f.w->POBBox, Qt::LeftButton);
    QCOMPARE(f.field(9)->text(), QString("B"));
    QTest::mouseClick(f.w->Originbox, Qt::LeftButton);
    QVERIFY(!f.w->POBBox->isChecked());
    QVERIFY(f.w->Originbox->isChecked());
    QCOMPARE(f.field(9)->text(), QString("O"));
    QCOMPARE(f.cell(1, 9), std::string("O"));
    QTest::mouseClick(f.w->Originbox, Qt::LeftButton);
    QCOMPARE(f.field(9)->text(), QString());
}

void EntryEditorTest::closeFlagRefusedWithDistance_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("close") << "Closebox" << "The Close flag must be on a separate line";
    QTest::newRow("new lot") << "Startbox" << "The New Lot flag must be on a separate line";
}

void EntryEditorTest::closeFlagRefusedWithDistance() {
    QFETCH(QString, box);
    QFETCH(QString, message);
    PlotterFixture f;
    f.type(5, "100");
    auto* b = f.w->findChild<QCheckBox*>(box);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(f.dialogs.lastText()), message);
    QVERIFY(!b->isChecked());
    QCOMPARE(f.field(9)->text(), QString());
}

void EntryEditorTest::insertAndRemove() {
    PlotterFixture f;
    f.w->LoadSample(1);
    const CourseRow third = f.w->grid().row(3);
    f.clickCell(3, 0);
    QTest::mouseClick(f.w->Entrybutton[1], Qt::LeftButton);  // Insert
    QCOMPARE(f.rows(), 11);
    QVERIFY(IsBlank(f.w->grid().row(3)));
    QCOMPARE(f.w->grid().row(4), third);
    QCOMPARE(f.focusedField(), 0);
    // Typing now goes into the inserted row, not into the course that moved down.
    f.type(0, "n");
    QCOMPARE(f.cell(3, 0), std::string("N"));
    QCOMPARE(f.w->grid().row(4), third);
    QTest::mouseClick(f.w->Entrybutton[0], Qt::LeftButton);  // Remove
    QCOMPARE(f.rows(), 10);
    QCOMPARE(f.w->grid().row(3), third);
    QCOMPARE(f.field(0)->text(), QString("S"));
    QCOMPARE(f.w->state().DataChanged, 1);
}

void EntryEditorTest::removeLastCourseSelectsEntryRow() {
    PlotterFixture f;
    f.w->LoadSample(1);  // rows 1..8, spare row 9
    f.clickCell(8, 0);
    QTest::mouseClick(f.w->Entrybutton[0], Qt::LeftButton);
    QCOMPARE(f.rows(), 10);  // a spare row was appended below the new entry row
    QCOMPARE(f.w->state().EditRow, 8);
    QVERIFY(IsBlank(f.w->grid().row(8)));
    QVERIFY(IsBlank(f.w->grid().row(9)));
}

void EntryEditorTest::spareRowClicks() {
    PlotterFixture f;
    f.w->LoadSample(1);
    f.clickCell(9, 2);  // spare row under a course row
    QCOMPARE(f.rows(), 11);
    QCOMPARE(f.w->Thegrid->currentGridRow(), 9);
    QCOMPARE(f.w->state().EditRow, 9);
    QCOMPARE(f.focusedField(), 2);
    f.clickCell(10, 0);  // the row above is blank now: it is selected instead
    QCOMPARE(f.rows(), 11);
    QCOMPARE(f.w->Thegrid->currentGridRow(), 9);
}

void EntryEditorTest::sameRowClickCopiesCell() {
    PlotterFixture f;
    f.w->LoadSample(1);
    f.clickCell(2, 1);
    QCOMPARE(f.focusedField(), 1);
    const int draws = f.w->drawCount();
    f.clickCell(2, 5);  // a second click on the same row only moves to the clicked column
    QCOMPARE(f.field(5)->text(), QString("1000"));
    QCOMPARE(f.focusedField(), 5);
    QCOMPARE(f.w->drawCount(), draws);
}

void EntryEditorTest::clickCommitsPendingEntry() {
    PlotterFixture f;
    f.w->LoadSample(1);
    f.clickCell(2, 0);
    const int draws = f.w->drawCount();
    f.type(5, "777");
    f.clickCell(4, 0);
    QCOMPARE(f.cell(2, 5), std::string("777"));
    QCOMPARE(f.w->drawCount(), draws + 1);
    QCOMPARE(f.w->state().EditRow, 4);
    QCOMPARE(f.field(1)->text(), QString("20"));
    QCOMPARE(f.w->state().DataChanged, 0);
}

void EntryEditorTest::refusedCommitAbandonsClick() {
    PlotterFixture f;
    f.w->LoadSample(1);
    f.clickCell(2, 0);
    f.field(4)->setText("");  // N 45 without E or W
    f.clickCell(5, 0);
    QCOMPARE(f.dialogs.lastText(), std::string("Enter E or W"));
    QCOMPARE(f.w->state().EditRow, 2);
    QCOMPARE(f.w->Thegrid->currentGridRow(), 2);
}

void EntryEditorTest::headingEnterRule() {
    PlotterFixture f;
    f.w->Headerbox->setFocus();
    QTest::keyClick(f.w->Headerbox, Qt::Key_Return);  // one line: a new line is started
    QCOMPARE(QApplication::focusWidget(), f.w->Headerbox);
    QTest::keyClick(f.w->Headerbox, Qt::Key_Return);  // two short lines: on to the NS field
    QCOMPARE(f.focusedField(), 0);
    QCOMPARE(f.w->state().DataChanged, 1);
}

QTEST_MAIN(EntryEditorTest)
#include "entry_editor_test.moc"
