// SPDX-License-Identifier: GPL-2.0-or-later
#include "messages.h"
#include "qtmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Checks the real message boxes by answering them while they are open. Showing a box blocks the
// test, so a zero timer is set first; it fires inside the box's own event loop, copies what the
// box shows into local variables and then presses a button or Escape. The blocked call then
// returns, and the test compares both its answer and the copied contents.
struct Seen {
    QString title;
    QString text;
    // Starts at an icon the tests do not expect, so the NoIcon comparisons fail if the box was
    // never looked at.
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    QString defaultButton;
};

// Looks at the box once it is up, then presses the button with the given role.
void answerWhenShown(Seen& seen, QMessageBox::StandardButton answer)
{
    // Call this before the box is opened: the timer waits for the next event loop, which is the
    // box's. seen is held by reference and must outlive the box; the answer is copied because this
    // function has returned by then.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        // Sorted so that the list does not depend on the order in which Qt hands the buttons out.
        seen.buttons.sort();
        // A box without a default button leaves an empty text, which then matches no button's
        // caption.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Last, because the click closes the box and lets the blocked call return.
        box->button(answer)->click();
    });
}

} // namespace

class TestQtMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void informHasOnlyOk();
    void askAnswersYesOnlyForYes_data();
    void askAnswersYesOnlyForYes();
    void askYesNoCancel_data();
    void askYesNoCancel();
};

void TestQtMessageBoxes::informHasOnlyOk()
{
    QtMessageBoxes boxes;
    Seen seen;
    answerWhenShown(seen, QMessageBox::Ok);
    boxes.inform(Messages::firstRecord());
    QCOMPARE(seen.title, QStringLiteral("Quindara"));
    QCOMPARE(seen.text, QStringLiteral("先頭のデータです"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // Must hold before the next line, which takes the first button of the list.
    QCOMPARE(seen.buttons.size(), 1);
    QCOMPARE(seen.defaultButton, seen.buttons.first());
}

void TestQtMessageBoxes::askAnswersYesOnlyForYes_data()
{
    // The button travels as an int and is cast back to StandardButton in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestQtMessageBoxes::askAnswersYesOnlyForYes()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);
    QtMessageBoxes boxes;
    Seen seen;
    answerWhenShown(seen, QMessageBox::StandardButton(answer));
    QCOMPARE(boxes.ask(Messages::addTable()), yes);
    QCOMPARE(seen.title, QStringLiteral("Quindara"));
    QCOMPARE(seen.text, QStringLiteral("新しく活用表を追加します"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 2);
    // The first button, Yes, is the default.
    QMessageBox reference;
    // Qt chooses the caption of a standard button by platform and translation, so the expected
    // text is taken from a box made here, not written out.
    reference.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(seen.defaultButton, reference.button(QMessageBox::Yes)->text());
}

void TestQtMessageBoxes::askYesNoCancel_data()
{
    // A standard button's value, or -1 for the Escape key.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("はい") << int(QMessageBox::Yes) << int(MessageBoxes::Answer::Yes);
    QTest::newRow("いいえ") << int(QMessageBox::No) << int(MessageBoxes::Answer::No);
    QTest::newRow("キャンセル") << int(QMessageBox::Cancel) << int(MessageBoxes::Answer::Cancel);
    // Escape, or the box's close, is キャンセル: nothing happens.
    QTest::newRow("Escape") << -1 << int(MessageBoxes::Answer::Cancel);
}

void TestQtMessageBoxes::askYesNoCancel()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    QtMessageBoxes boxes;
    // Holds the buttons' numeric values as text, so the buttons are identified without relying on
    // their captions.
    QStringList roles;
    QString defaultButton;
    QString text;
    // Everything is captured by reference; the locals live until askYesNoCancel returns, and the
    // timer fires before that.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            roles << QString::number(int(box->standardButton(b)));
        roles.sort();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The key goes to the box itself, which turns Escape into its Cancel button.
        if (button < 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(int(boxes.askYesNoCancel(Messages::saveEdits())), answer);
    QCOMPARE(text, QStringLiteral("変更を保存しますか？"));
    QStringList wanted{QString::number(int(QMessageBox::Yes)), QString::number(int(QMessageBox::No)),
                       QString::number(int(QMessageBox::Cancel))};
    // Both lists are sorted as text, not as numbers: 16384 (Yes), 4194304 (Cancel), 65536 (No).
    // Sorting just one of them would make the comparison fail.
    wanted.sort();
    QCOMPARE(roles, wanted);
    QMessageBox reference;
    reference.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(defaultButton, reference.button(QMessageBox::Yes)->text());
}

QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
