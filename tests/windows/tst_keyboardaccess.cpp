// SPDX-License-Identifier: GPL-2.0-or-later
#include "language.h"
#include "programfixture.h"

#include "typing.h"

#include <QAccessible>
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// Five verbs, record n's infinitive "verbo<n>"; the card shown on record 3 with the keyboard in a field.
QByteArray fiveVerbs()
{
    // Only the first field of each record is given; the undo test below relies on a later one,
    // field 30, reading as empty.
    QByteArray bytes;
    for (int n = 1; n <= 5; ++n)
        bytes += recordBytes(QStringList{QStringLiteral("verbo%1").arg(n)});
    return bytes;
}

// Common start for most tests here: record 3 of five has neighbours on both sides, so first,
// previous, next and last lead to four different records. The record is chosen before the card is
// activated and a field focused, and the wait ensures that keys sent afterwards find the keyboard
// in that field.
void startOnRecordThree(Program& p, int fieldWithKeyboard)
{
    QVERIFY(p.start(fiveVerbs()));
    p.frame->setScrollValue(3);
    p.card().activate();
    p.field(fieldWithKeyboard)->setFocus(Qt::MouseFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.field(fieldWithKeyboard); }));
}

// Reads the name through Qt's accessibility interface, the way a screen reader gets it. A widget
// without an interface yields an empty string, so the comparison fails with a message instead of
// crashing.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Checks that the program can be worked by keyboard and screen reader. Each test starts its own
// Program, so edits and saved bytes never reach the next one.
class TestKeyboardAccess : public QObject {
    Q_OBJECT

private slots:
    void moveShortcutsInAField_data();
    void moveShortcutsInAField();
    void closeShortcutSavesAndPutsTheCardAway();
    void undoFromTheMenu();
    void ctrlZStaysTheFieldsOwnUndo();
    void scrollBarTakesTheKeyboard_data();
    void scrollBarTakesTheKeyboard();
    void screenReaderNames_data();
    void screenReaderNames();
    void accessKeysDifferWithinAMenu_data();
    void accessKeysDifferWithinAMenu();
};

void TestKeyboardAccess::moveShortcutsInAField_data()
{
    // Key codes travel as int and are cast back to Qt::Key when pressed; the item column names the
    // action that must own the shortcut.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("label");

    QTest::newRow("Ctrl+Home, first") << int(Qt::Key_Home) << "mnuMF"
                                      << "1";
    QTest::newRow("Ctrl+PgUp, previous") << int(Qt::Key_PageUp) << "mnuMP"
                                         << "2";
    QTest::newRow("Ctrl+PgDn, next") << int(Qt::Key_PageDown) << "mnuMN"
                                     << "4";
    QTest::newRow("Ctrl+End, last") << int(Qt::Key_End) << "mnuML"
                                    << "5";
}

// Edits a field in the middle of the card, presses the shortcut there, and then looks at both
// sides of the move: the record arrived at and the bytes saved for the one left behind.
void TestKeyboardAccess::moveShortcutsInAField()
{
    QFETCH(int, key);
    QFETCH(QString, item);
    QFETCH(QString, label);

    Program p;
    startOnRecordThree(p, 7);
    // The keys run the menu item, not the field's own move to its start or end.
    QCOMPARE(p.frame->findChild<QAction*>(item)->shortcut(), QKeySequence(Qt::CTRL | key));
    // The edit gives the move something to save. In the file, record 3 starts at 2 * 1060 = 2120
    // and field 7 lies 7 * 20 = 140 bytes further, so "dico" is looked for at 2260, filled with
    // blanks to 20 bytes.
    typeInto(p.field(7), QStringLiteral("dico"));
    QTest::keyClick(p.field(7), Qt::Key(key), Qt::ControlModifier);

    // The save on leaving must happen without asking.
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(p.label(), label);
    // The infinitive shows that the fields were reloaded too, not just the label changed.
    QCOMPARE(p.field(0)->text(), QStringLiteral("verbo") + label);
    // Like the card's button, it saved the card it left.
    QCOMPARE(p.fileBytes().mid(2 * 1060 + 7 * 20, 20), QByteArray("dico").leftJustified(20, ' '));
    // The keyboard was in field 7; after a move it belongs in the first field of the new card.
    QCOMPARE(QApplication::focusWidget(), p.field(0));
}

void TestKeyboardAccess::closeShortcutSavesAndPutsTheCardAway()
{
    Program p;
    startOnRecordThree(p, 0);
    QCOMPARE(p.frame->findChild<QAction*>(QStringLiteral("mnuFW"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    typeInto(p.field(0), QStringLiteral("amare"));
    // Sent to the field, not the frame, to prove that the shortcut works while typing.
    QTest::keyClick(p.field(0), Qt::Key_W, Qt::ControlModifier);

    QVERIFY(p.card().isMinimized());
    QVERIFY(!p.table().isMinimized());
    // Field 0 of record 3 fills bytes 2120 to 2139: "amare" and 15 blanks. The table must show the
    // same text, so file and grid are both up to date.
    QCOMPARE(p.fileBytes().mid(2 * 1060, 20), QByteArray("amare").leftJustified(20, ' '));
    QCOMPARE(p.table().cellText(3, 1), padded("amare"));
    // Closing puts away the card only; the program keeps running.
    QCOMPARE(p.quits, 0);
}

// Two fields are changed so that the test can tell undoing the whole card from undoing the last
// field typed in.
void TestKeyboardAccess::undoFromTheMenu()
{
    Program p;
    startOnRecordThree(p, 0);
    typeInto(p.field(0), QStringLiteral("amare"));
    typeInto(p.field(30), QStringLiteral("amo"));
    // The item must have no shortcut of its own, or it could take Ctrl+Z from the field, which the
    // next test relies on.
    QVERIFY(p.frame->findChild<QAction*>(QStringLiteral("mnuEU"))->shortcut().isEmpty());
    trigger(*p.frame, QStringLiteral("mnuEU"));
    QCOMPARE(p.field(0)->text(), "verbo3");
    QCOMPARE(p.field(30)->text(), "");
    QCOMPARE(p.boxes.shown, QStringList());
    // Undo works on the card alone: nothing typed before it may have reached the file.
    QCOMPARE(p.fileBytes(), fiveVerbs());
}

void TestKeyboardAccess::ctrlZStaysTheFieldsOwnUndo()
{
    Program p;
    startOnRecordThree(p, 0);
    // Moves the caret behind the text, so the typing gives "verbo3xy" and undo has exactly "xy" to
    // take back.
    QTest::keyClick(p.field(0), Qt::Key_End);
    // Real key presses are needed here, because a line edit's undo history records typing, while
    // setText clears it.
    QTest::keyClicks(p.field(0), QStringLiteral("xy"));
    QTest::keyClick(p.field(0), Qt::Key_Z, Qt::ControlModifier);
    // The field took back its own typing; the other fields and the record stay.
    QCOMPARE(p.field(0)->text(), "verbo3");
    QCOMPARE(p.label(), QStringLiteral("3"));
}

void TestKeyboardAccess::scrollBarTakesTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("label");

    QTest::newRow("Right") << int(Qt::Key_Right) << "4";
    QTest::newRow("Left") << int(Qt::Key_Left) << "2";
    // A page is one record, the same as an arrow step: from 3 it leads to 4, not to the end.
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "4";
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "2";
    QTest::newRow("Home") << int(Qt::Key_Home) << "1";
    QTest::newRow("End") << int(Qt::Key_End) << "5";
}

void TestKeyboardAccess::scrollBarTakesTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(QString, label);

    Program p;
    startOnRecordThree(p, 0);
    QScrollBar* scroll = recordScroll(*p.frame);
    // A click on the bar gives it the keyboard; Tab reaches it too.
    QVERIFY(scroll->focusPolicy() & Qt::ClickFocus);
    QVERIFY(scroll->focusPolicy() & Qt::TabFocus);
    scroll->setFocus(Qt::MouseFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == scroll; }));

    // Goes to whatever holds the keyboard, as a user's key would, which the wait above has made
    // the scroll bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(p.label(), label);
    // The bar's value is the record number itself, so bar, label and fields must agree after every
    // key.
    QCOMPARE(scroll->value(), label.toInt());
    QCOMPARE(p.field(0)->text(), QStringLiteral("verbo") + label);
}

void TestKeyboardAccess::screenReaderNames_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    // The order matters: a name's place in the list is the number at the end of its button's
    // object name, so 閉じる at place 5 belongs to cmdSelectCard_5.
    const QStringList buttons = {"最初の活用形", "前の活用形", "次の活用形", "最後の活用形", "元に戻す", "閉じる"};
    for (int i = 0; i < buttons.size(); ++i)
        QTest::addRow("cmdSelectCard_%d", i) << QStringLiteral("cmdSelectCard_%1").arg(i) << buttons[i];
    QTest::newRow("record scroll bar") << "hsbRecordNumber"
                                       << "活用形の番号";
    // The 3 comes from the common start on record 3 and has to change with it.
    QTest::newRow("record label with its number") << "lblRecordNumber"
                                                  << "表示中の活用形 3";
    QTest::newRow("grid") << "grdTable"
                          << "活用一覧表";
    QTest::newRow("emblem") << "Picture3"
                            << "Quindara の紋章";
    QTest::newRow("a field") << "verbo_0"
                             << "不定法";
}

void TestKeyboardAccess::screenReaderNames()
{
    QFETCH(QString, object);
    QFETCH(QString, name);

    Program p;
    startOnRecordThree(p, 0);
    auto* widget = p.frame->findChild<QWidget*>(object);
    // Stops with the object's name if nothing is found, before the pointer is used.
    QVERIFY2(widget, qPrintable(object));
    QCOMPARE(accessibleName(widget), name);
}

// Lets the enum travel in a test data column; it has to stand before the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(Language::Choice)

void TestKeyboardAccess::accessKeysDifferWithinAMenu_data()
{
    QTest::addColumn<Language::Choice>("language");
    QTest::newRow("Japanese") << Language::Choice::Japanese;
    QTest::newRow("English") << Language::Choice::English;
}

// Gathers the menu bar and every menu under it as separate lists, then requires each entry to have
// an access key that no other entry of its list uses.
void TestKeyboardAccess::accessKeysDifferWithinAMenu()
{
    QFETCH(Language::Choice, language);

    // Set up before Program so that the menus are built in this language. As a local declared
    // first, it also outlives the program.
    const Language::Translation translation(language);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The key after a single "&", as Qt reads it: "&&" is an ampersand.
    auto accessKey = [](const QString& text) {
        // Stops one short of the end, since a final "&" has no letter after it. For "A && B (&C)"
        // the pair is skipped and the result is "c".
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == u'&') {
                if (text[i + 1] != u'&')
                    return text[i + 1].toLower();
                // Steps over the second "&" of a pair; otherwise "&&x" would wrongly give "x".
                ++i;
            }
        }
        // A null character means no key was found, which the loop below reports.
        return QChar();
    };
    QList<QList<QAction*>> menus{p.frame->menuBar()->actions()};
    // Every entry of the bar must open a menu, as its menu() is used without a check.
    for (QAction* top : p.frame->menuBar()->actions())
        menus << top->menu()->actions();
    for (const QList<QAction*>& actions : menus) {
        // Starts empty for each list, so the same key may be used again in another menu.
        QHash<QChar, QString> taken;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            // Already in lower case, so "&F" and "&f" count as the same key.
            const QChar key = accessKey(action->text());
            QVERIFY2(!key.isNull(), qPrintable(action->text() + QStringLiteral(" has no access key")));
            QVERIFY2(!taken.contains(key), qPrintable(taken.value(key) + QStringLiteral(" and ") + action->text()));
            // The text is kept with its key so that a clash can name both entries.
            taken.insert(key, action->text());
        }
    }
}

// Defines a main of its own, so this test must be built as a separate program.
QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
