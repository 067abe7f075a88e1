// SPDX-License-Identifier: GPL-2.0-or-later
#include "messages.h"
#include "qtmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Checks the real Qt message boxes: their title, text, buttons and answers, and where their lines
// break. A box blocks its caller until it is closed, so the tests first set a timer whose function
// runs inside the box's own event loop, notes what is on show and presses a button. Control then
// returns to the test, which compares the notes. The breaking of lines is tested first as plain
// text against a given width and then in the box itself.
struct Seen {
    QString title;
    QString text;
    // Starts as an icon the boxes under test don't use, so a comparison with NoIcon passes only if
    // a box was really looked at.
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    QString defaultButton;
};

// Looks at the box once it is up, then presses the button with the given role.
void answerWhenShown(Seen& seen, QMessageBox::StandardButton answer)
{
    // Has to be called before the box is opened: the timer can't fire until the box runs its event
    // loop. The record is held by reference and must live until the box has closed.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        // The order of a box's buttons varies with the platform's style, so they are sorted to
        // make it irrelevant.
        seen.buttons.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The click closes the box and lets the blocked call return; nothing else in the test
        // would.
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
    void linesBreakOnlyAtPunctuation_data();
    void linesBreakOnlyAtPunctuation();
    void boxesNeverBreakInsideAWord_data();
    void boxesNeverBreakInsideAWord();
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
    QCOMPARE(seen.buttons.size(), 1);
    // With a single button its text needn't be known: the default has to be that one.
    QCOMPARE(seen.defaultButton, seen.buttons.first());
}

void TestQtMessageBoxes::askAnswersYesOnlyForYes_data()
{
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
    // The call blocks until the timer's function has clicked, so all of the fields in seen are
    // filled by the next line.
    QCOMPARE(boxes.ask(Messages::addTable()), yes);
    QCOMPARE(seen.title, QStringLiteral("Quindara"));
    QCOMPARE(seen.text, QStringLiteral("新しく活用表を追加します"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 2);
    // The first button, Yes, is the default.
    QMessageBox reference;
    // The wording of Yes depends on Qt's translation and the platform, so it is taken from a box
    // made here and never shown.
    reference.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(seen.defaultButton, reference.button(QMessageBox::Yes)->text());
}

void TestQtMessageBoxes::askYesNoCancel_data()
{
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
    // The standard buttons' numbers are kept and not their texts, so the comparison holds in any
    // language.
    QStringList roles;
    QString defaultButton;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            roles << QString::number(int(box->standardButton(b)));
        roles.sort();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The row with -1 has no button to press: the key goes to the box itself, which must treat
        // it as Cancel.
        if (button < 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(int(boxes.askYesNoCancel(Messages::saveEdits())), answer);
    QCOMPARE(text, QStringLiteral("変更を保存しますか？"));
    QStringList wanted{QString::number(int(QMessageBox::Yes)), QString::number(int(QMessageBox::No)),
                       QString::number(int(QMessageBox::Cancel))};
    // Both lists are sorted as text and not as numbers, which is enough, as they are sorted the
    // same way.
    wanted.sort();
    QCOMPARE(roles, wanted);
    QMessageBox reference;
    reference.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(defaultButton, reference.button(QMessageBox::Yes)->text());
}

void TestQtMessageBoxes::linesBreakOnlyAtPunctuation_data()
{
    QTest::addColumn<QString>("text");
    // Broken as wide as its first line.
    QTest::addColumn<QString>("broken");
    QTest::newRow("short enough: as it is") << QStringLiteral("先頭のデータです") << QStringLiteral("先頭のデータです");
    QTest::newRow("after the question mark, not inside しますか")
        << Messages::pdfWhichCards()
        << QStringLiteral("登録されているすべての活用表を書き出しますか？\n表示中の活用表だけを書き出しますか？");
    // The only break is after the comma. The spaces before 件 and か所 are no places for one, as each
    // would part a number from its counter.
    QTest::newRow("a number stays with its counter")
        << QStringLiteral("あいうえおかきくけこ、2 件の活用形で 2 か所が変わります。")
        << QStringLiteral("あいうえおかきくけこ、\n2 件の活用形で 2 か所が変わります。");
    // Both marks stay on the line: the break comes after 。 and not between it and the bracket.
    QTest::newRow("a closing bracket keeps its stop")
        << QStringLiteral("あいうえおかきくけこ（さしすせそ）。たちつてと")
        << QStringLiteral("あいうえおかきくけこ（さしすせそ）。\nたちつてと");
    // The space at the break is replaced by the line end, so the second line doesn't start with a
    // blank.
    QTest::newRow("Latin words at their spaces") << QStringLiteral("Export every stored verb, or only the one shown?")
                                                 << QStringLiteral("Export every stored verb, or\nonly the one shown?");
    QTest::newRow("a word wider than the line stays whole")
        << QStringLiteral("/home/someone/a/very/long/folder/name/morvane.dat は読めません")
        << QStringLiteral("/home/someone/a/very/long/folder/name/morvane.dat は読めません");
}

void TestQtMessageBoxes::linesBreakOnlyAtPunctuation()
{
    QFETCH(QString, text);
    QFETCH(QString, broken);
    const QFontMetrics metrics(QApplication::font());
    // Measured from the expected first line, which then fits exactly. The test so holds for any
    // font, where a fixed number of pixels would not.
    const int width = metrics.horizontalAdvance(broken.section(QLatin1Char('\n'), 0, 0));
    QCOMPARE(QtMessageBoxes::brokenAtPunctuation(text, metrics, width), broken);
    // No room at all: a break at every place a line may end, and nowhere else.
    const QString narrowest = QtMessageBoxes::brokenAtPunctuation(text, metrics, 1);
    // Spaces are left out on both sides because a break may take the place of one; every other
    // character must still be there, in order.
    QCOMPARE(QString(narrowest).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(text).remove(QLatin1Char(' ')));
    // Even with one pixel of room there may be no empty line, as two breaks in a row would make,
    // and no blank left at a line's end.
    for (const QString& line : narrowest.split(QLatin1Char('\n')))
        QVERIFY2(!line.isEmpty() && !line.endsWith(QLatin1Char(' ')), qPrintable(narrowest));
}

void TestQtMessageBoxes::boxesNeverBreakInsideAWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the PDF's question") << Messages::pdfWhichCards();
    QTest::newRow("the practice sheet's question") << Messages::pdfWithForms();
    QTest::newRow("a long reason") << Messages::mayHaveChanged().arg(QStringLiteral("morvane.dat"),
                                                                     QStringLiteral("デバイスに空き領域がありません"));
}

// The box shows the text broken at punctuation only, and Qt breaks none of its lines again.
void TestQtMessageBoxes::boxesNeverBreakInsideAWord()
{
    QFETCH(QString, text);
    QtMessageBoxes boxes;
    QString shown;
    // Starts as true, the failing value, so the check can't pass if the label was never read.
    bool wrapped = true;
    int widest = 0;
    int room = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The object name Qt itself gives the label that holds a message box's text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shown = label->text();
        wrapped = label->wordWrap();
        // Measured with the label's own font, which may differ from the application's. A line
        // wider than the label would be cut off, as wrapping is off.
        for (const QString& line : shown.split(QLatin1Char('\n')))
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
        room = label->contentsRect().width();
        box->button(QMessageBox::Ok)->click();
    });
    boxes.inform(text);
    QVERIFY(!wrapped);
    QVERIFY2(widest <= room, qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(room)));
    // Spaces are not left out here, so in these messages the box may add line ends only and drop
    // nothing.
    QCOMPARE(QString(shown).remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
    // Every line it adds ends at a mark that ends a phrase.
    const QStringList given = text.split(QLatin1Char('\n'));
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        // A line of the given text needs no check. A piece of one must end in a mark or be the
        // tail of its line: あ、い shown as あ、 and い passes, the first by its comma, the second by
        // being the end.
        if (!given.contains(line))
            QVERIFY2(
                QStringView(u"。、？！").contains(line.back()) || given.contains(line) ||
                    std::any_of(given.begin(), given.end(), [&line](const QString& g) { return g.endsWith(line); }),
                qPrintable(line));
    }
}

// The main function made here sets up the QApplication first; the boxes and the font metrics can't
// be used without it.
QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
