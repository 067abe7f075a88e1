// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "filesizelimit.h"

#include "colors.h"
#include "fonts.h"
#include "messages.h"
#include "twips.h"

#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Tests the card window inside a complete program, with real clicks and keys. Each test starts its
// own Program on a small data file, brings the card up, types or clicks through the helpers below,
// and then compares the file's bytes, the message boxes shown, the record label, the scroll bar,
// the focus or the drawn pixels. A file with records leaves the card an icon at the start, so
// showCard comes before typing. Answers to a question must be queued before the click that asks
// it, since the boxes are scripted.
const QString CannotWritePrefix = QStringLiteral("morvane.dat に書き込めません。\n");

// Index 0 to 5 stands for |<<, <, >, >>|, 元に戻す and 閉じる. The result is null while the card's face
// has not been made, which is the case for a card still in its first icon state.
QPushButton* cardButton(Program& p, int index)
{
    return p.card().findChild<QPushButton*>(QStringLiteral("cmdSelectCard_%1").arg(index));
}

// A failed check in this or another helper leaves only the helper: the test is marked as failed,
// but its next lines still run.
void clickCard(Program& p, int index)
{
    QPushButton* button = cardButton(p, index);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// "活用形表示" on the toolbar, as the user brings the card up.
void showCard(Program& p)
{
    auto* button = p.frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_1"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Clicking is no proof that the card came up, and the tests type into it right after this
    // call.
    QVERIFY(!p.card().isMinimized());
}

// The record scroll bar moves without saving.
void goToRecord(Program& p, int number)
{
    // Setting the value the bar already has emits no signal. goToRecord(p, 1) just after the start
    // therefore changes nothing, and the label check passes because it already reads 1.
    recordScroll(*p.frame)->setValue(number);
    QCOMPARE(p.label(), QString::number(number));
}

// Replaces the field's text as the user would: select all, type.
void type(Program& p, int index, const QString& text)
{
    QLineEdit* field = p.field(index);
    field->setFocus();
    // With everything selected the first key replaces the old text instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Catches keys that were dropped, or text cut short by the field, before a later comparison of
    // file bytes fails for a less obvious reason.
    QCOMPARE(field->text(), text);
}

// A ">" answered Yes on the last stored record: record 4, new and empty.
void addFourth(Program& p)
{
    goToRecord(p, 3);
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled. This helper relies on a file of exactly three records.
    p.boxes.answers.push_back(true);
    clickCard(p, 2);
    QCOMPARE(p.label(), QStringLiteral("4"));
    // Forgets the question asked here, so that a test's own list of boxes starts empty.
    p.boxes.shown.clear();
}

// Builds expected file contents. Records count from 1 and fields from 0, each record being 1060
// bytes or 53 fields of 20: record 2, field 3 starts at 1060 + 60 = 1120. The encoded text must be
// 20 bytes long, or every later field would shift. bytes is a copy, so calls can be nested to
// change several fields.
QByteArray withField(QByteArray bytes, int record, int field, const QString& text)
{
    bytes.replace(qsizetype(record - 1) * 1060 + 20 * field, 20, FieldCodec::encode(padded(text)));
    return bytes;
}

// The way back from withField: all 53 fields of one record, decoded and stripped of padding, in
// the order in which cardTexts lists the card's fields. A record beyond the end of bytes gives
// empty slices rather than an error.
QStringList recordTexts(const QByteArray& bytes, int record)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << VerbRecord::withoutPadding(FieldCodec::decode(bytes.mid(qsizetype(record - 1) * 1060 + 20 * k, 20)));
    return texts;
}

// Gives a name even when nothing has the keyboard, so a failed comparison prints "(none)" instead
// of following a null pointer.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)");
}

// Places are written in twips, 1440 to the inch, and converted at the widget's own resolution. At
// 96 dpi a pixel is 15 twips, so the first button's QRect(480, 240, 855, 375) becomes 32, 16, 57
// by 25.
QRect pixels(const QWidget* widget, const QRect& twips)
{
    return Twips::toPixels(twips, Twips::dpi(widget));
}

// A child window picks its resize operation from where the mouse hovers before the press.
void dragBy(QWidget* window, const QPoint& from, const QPoint& by)
{
    // Sent as an event of its own with no button held, which is what makes it a hover rather than
    // part of the drag.
    QMouseEvent hover(QEvent::MouseMove, from, window->mapToGlobal(from), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &hover);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Two moves, half way and then the full distance, so the window sees a drag under way and not
    // just a jump to its end.
    QTest::mouseMove(window, from + by / 2);
    QTest::mouseMove(window, from + by);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
}

} // namespace

// Holds no state: each test makes its own Program, so tests and rows do not depend on the order
// they run in. Qt Test pairs a test with its rows by the _data ending of the name, not by where
// the two are declared.
class TestCardWindow : public QObject {
    Q_OBJECT

private slots:
    void fieldsDrawEveryCharacter_data();
    void fieldsDrawEveryCharacter();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void colours();
    void fieldsAreNamedForWhatTheyHold_data();
    void fieldsAreNamedForWhatTheyHold();
    void firstPlace_data();
    void firstPlace();
    void frameIsFixedButMinimises();
    void neverMaximised_data();
    void neverMaximised();
    void navigationSavesThenShows_data();
    void navigationSavesThenShows();
    void nextAtTheEnd_data();
    void nextAtTheEnd();
    void nextAtTheRecordLimit();
    void lastOntoANewRecord();
    void undoBringsBackTheRecordAsRead_data();
    void undoBringsBackTheRecordAsRead();
    void closingIsRefused_data();
    void closingIsRefused();
    void failedSaveStopsAtOnce_data();
    void failedSaveStopsAtOnce();
    void tabOrder_data();
    void tabOrder();
    void enterInAFieldChangesNothing_data();
    void enterInAFieldChangesNothing();
    void fieldsShowTheirBeginning_data();
    void fieldsShowTheirBeginning();
    void typingGoesRightAfterTheText_data();
    void emptyFieldsSayWhatGoesInThem_data();
    void emptyFieldsSayWhatGoesInThem();
    void controlWithTheKeyboardHasARing_data();
    void controlWithTheKeyboardHasARing();
    void typingGoesRightAfterTheText();
    void focusGoesToTheFirstField_data();
    void focusGoesToTheFirstField();
    void firstShownFromItsIcon_data();
    void firstShownFromItsIcon();
    void sameTextOfTheNextRecordForgetsTheTyping_data();
    void sameTextOfTheNextRecordForgetsTheTyping();
    void textSetWithoutTypingGivesWayToTheRecord_data();
    void textSetWithoutTypingGivesWayToTheRecord();
};

// Places are relative to the card's face, not to its window, so the title bar and border play no
// part in them.
void TestCardWindow::controlsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");

    QTest::newRow("first button") << "cmdSelectCard_0" << QRect(480, 240, 855, 375) << "|<<";
    QTest::newRow("next button") << "cmdSelectCard_2" << QRect(2160, 240, 855, 375) << ">";
    QTest::newRow("last button") << "cmdSelectCard_3" << QRect(3000, 240, 855, 375) << ">>|";
    QTest::newRow("undo button") << "cmdSelectCard_4" << QRect(4320, 240, 1215, 375) << "元に戻す";
    QTest::newRow("close button") << "cmdSelectCard_5" << QRect(6000, 240, 1095, 375) << "閉じる";
    QTest::newRow("button frame") << "Shape1" << QRect(240, 120, 7095, 615) << "";
    QTest::newRow("infinitive label") << "Label1" << QRect(120, 960, 615, 255) << "不定法";
    // The run of spaces belongs to the expected text. colours() checks that this label is drawn as
    // two lines.
    QTest::newRow("gerund label") << "Label5" << QRect(6000, 1560, 855, 375) << "ジェルン    デイオ";
    QTest::newRow("infinitive") << "verbo_0" << QRect(1200, 960, 1455, 405) << "";
    QTest::newRow("auxiliary") << "verbo_3" << QRect(4200, 1560, 1455, 405) << "";
    QTest::newRow("gerund") << "verbo_4" << QRect(7200, 1560, 1455, 405) << "";
    QTest::newRow("first heading") << "V_TITLE_0" << QRect(120, 2160, 1455, 255) << "直説法（現在）";
    QTest::newRow("subjunctive imperfect heading") << "V_TITLE_4" << QRect(6840, 2160, 1455, 255) << "接続法（半過去）";
    QTest::newRow("indicative present slot 6") << "verbo_10" << QRect(120, 4200, 1455, 405) << "";
    QTest::newRow("subjunctive imperfect slot 1") << "verbo_29" << QRect(6840, 2400, 1455, 405) << "";
    QTest::newRow("conditional heading") << "V_TITLE_5" << QRect(120, 4800, 1455, 255) << "条件法（現在）";
    QTest::newRow("imperative slot 1") << "verbo_47" << QRect(3480, 5040, 1455, 405) << "";
    QTest::newRow("imperative slot 6") << "verbo_52" << QRect(3480, 6840, 1455, 405) << "";
}

// Started on an empty file, because the card is then shown at once: its face exists without
// showCard, and every field must be empty.
void TestCardWindow::controlsStandAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);

    Program p;
    QVERIFY(p.start(QByteArray()));
    QWidget* face = p.card().widget();
    auto* control = face->findChild<QWidget*>(name);
    QVERIFY(control);
    // mapTo gives the place on the face even if the control sits inside another widget, where its
    // own pos() would be relative to that widget.
    QCOMPARE(QRect(control->mapTo(face, QPoint(0, 0)), control->size()), pixels(face, twips));
    // At most one of these three casts succeeds, so the text column is compared according to the
    // kind of control found. A control that is none of the three has only its place checked.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    // A field's text is compared with the empty string, not with the text column, which is left
    // empty in the rows for fields.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        QCOMPARE(field->text(), QString());
}

// Reads single pixels from a picture of the face, at points chosen from the control places in
// controlsStandAtTheirPlaces_data.
void TestCardWindow::colours()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    QWidget* face = p.card().widget();
    const QImage image = face->grab().toImage();
    // A rectangle without size is used only to convert a point from twips to pixels.
    auto at = [&](int x, int y) { return image.pixelColor(pixels(face, QRect(x, y, 0, 0)).topLeft()); };
    const QColor windowText = face->palette().color(QPalette::WindowText);

    // A point above and to the left of the button frame, which begins at 240, 120.
    QCOMPARE(at(60, 60), Colors::Green);
    // The frame's outline is drawn; inside it the card's green shows through.
    QCOMPARE(at(240, 420), windowText);
    // The right outline: the frame ends at 240 + 7095 = 7335, so at 15 twips to the pixel its last
    // column starts at 7320. The height 420 lies about midway between 120 and 735.
    QCOMPARE(at(7320, 420), windowText);
    // Left of the first button, which starts at 480.
    QCOMPARE(at(360, 420), Colors::Green);
    // The gap between >>|, which ends at 3000 + 855 = 3855, and 元に戻す, which starts at 4320.
    QCOMPARE(at(3900, 420), Colors::Green);
    // Past the end of their texts the labels are yellow.
    QCOMPARE(at(3480 + 1400, 2160 + 200), Colors::LabelYellow);
    // Close to the lower right corner of the gerund label, 820 of its 855 twips across and 340 of
    // its 375 down.
    QCOMPARE(at(6000 + 820, 1560 + 340), Colors::LabelYellow);

    // "ジェルン" over "デイオ": two bands of ink, one above the other.
    auto* gerund = face->findChild<QLabel*>(QStringLiteral("Label5"));
    const QImage label = gerund->grab().toImage();
    // Counts the changes from a blank row to an inked one. Rows reading blank, ink, ink, blank,
    // ink give 2, while a text drawn on a single line would give 1.
    int bands = 0;
    bool inked = false;
    for (int y = 0; y < label.height(); ++y) {
        bool row = false;
        for (int x = 0; x < label.width(); ++x)
            row = row || label.pixelColor(x, y) != Colors::LabelYellow;
        // Adds 1 only on the first inked row after a blank one; the following rows of the same
        // line of text add nothing.
        bands += row && !inked;
        inked = row;
    }
    QCOMPARE(bands, 2);

    // A click on a button reaches the button, not the frame drawn around it.
    for (int i = 0; i < 6; ++i) {
        QPushButton* button = cardButton(p, i);
        // childAt answers with the topmost child that takes the mouse, so a frame lying over the
        // buttons and catching clicks would be found here.
        QCOMPARE(face->childAt(button->geometry().center()), button);
        QCOMPARE(button->palette().color(QPalette::Button), button->palette().color(QPalette::Base));
    }
}

// Fields 0 to 4 are the principal parts, and a form's index is 5 + 6 * tense + slot, both counted
// from 0. Index 43 is 5 + 36 + 2, the third slot of the seventh tense; the accessible name counts
// slots from 1.
void TestCardWindow::fieldsAreNamedForWhatTheyHold_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("infinitive") << 0 << "不定法";
    QTest::newRow("past participle") << 1 << "過去分詞";
    QTest::newRow("present participle") << 2 << "現在分詞";
    QTest::newRow("auxiliary") << 3 << "助動詞";
    // The label on the card splits this word to fit it on two lines; the name given to the field
    // must not carry that split.
    QTest::newRow("gerund, in one word") << 4 << "ジェルンディオ";
    QTest::newRow("first form") << 5 << "直説法（現在） 1";
    QTest::newRow("last slot of the first tense") << 10 << "直説法（現在） 6";
    QTest::newRow("first slot of the second tense") << 11 << "直説法（半過去） 1";
    QTest::newRow("remote past slot 3") << 43 << "直説法（遠過去） 3";
    QTest::newRow("last form") << 52 << "命令法 6";
}

void TestCardWindow::fieldsAreNamedForWhatTheyHold()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QCOMPARE(p.field(index)->accessibleName(), name);
    QCOMPARE(p.field(index)->objectName(), QStringLiteral("verbo_%1").arg(index));
}

// The card first appears in one of two ways, depending on whether the file has records, and both
// must lead to the same place and size.
void TestCardWindow::firstPlace_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::newRow("empty file: shown normal at startup") << QByteArray();
    QTest::newRow("three records: first restored from its icon") << threeVerbs();
}

void TestCardWindow::firstPlace()
{
    QFETCH(QByteArray, fileBytes);
    Program p;
    QVERIFY(p.start(fileBytes));
    // True only for the file with records; on an empty file the card is already up.
    if (p.card().isMinimized())
        showCard(p);
    QWidget* face = p.card().widget();
    // The place is that of the face within the area's viewport, so the window's border may vary
    // without failing the test. At 96 dpi it comes to 96, 58, with a face of 586 by 492.
    QWidget* area = p.frame->mdiArea()->viewport();
    QCOMPARE(face->mapTo(area, QPoint(0, 0)), pixels(face, QRect(1440, 870, 0, 0)).topLeft());
    QCOMPARE(face->size(), pixels(face, QRect(0, 0, 8790, 7380)).size());
    QCOMPARE(p.card().windowTitle(), QStringLiteral("活用形登録"));
    // Icons have no equality operator, so the two are compared as pictures drawn at the same size.
    QCOMPARE(p.card().windowIcon().pixmap(32).toImage(),
             QIcon(QStringLiteral(":/icons/card.xpm")).pixmap(32).toImage());
}

// Checks the fixed size from several sides: the window flags, the size grips, the system menu,
// real drags on the border, and a trip to the icon and back.
void TestCardWindow::frameIsFixedButMinimises()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    CardWindow& card = p.card();
    QWidget* face = card.widget();
    const QSize client = pixels(face, QRect(0, 0, 8790, 7380)).size();
    const QSize outer = card.size();

    const Qt::WindowFlags flags = card.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    for (const QSizeGrip* grip : card.findChildren<QSizeGrip*>())
        QVERIFY(!grip->isVisible());
    // Only entries the user can see count, so an action that exists but is hidden does not fail
    // the test. The texts compared are Qt's untranslated ones.
    QStringList menu;
    for (const QAction* action : card.systemMenu()->actions())
        if (action->isVisible() && !action->isSeparator())
            menu << action->text();
    QVERIFY2(!menu.contains(QStringLiteral("&Size")) && !menu.contains(QStringLiteral("Ma&ximize")),
             qPrintable(menu.join(' ')));

    // The same drags do resize an ordinary child window.
    QMdiSubWindow* sizable = p.frame->mdiArea()->addSubWindow(new QWidget);
    // The control case: without it, a drag that never took hold would also leave the card's size
    // unchanged and the test would prove nothing.
    sizable->setGeometry(10, 10, 200, 150);
    sizable->show();
    // QMdiSubWindow maps its edges 200 ms after a resize.
    QTest::qWait(300);
    dragBy(sizable, QPoint(sizable->width() - 2, 75), QPoint(40, 0));
    QCOMPARE(sizable->width(), 240);
    // The window has just been resized again, so its edges have to be mapped anew before the
    // corner drag. From 240 by 150 that drag leads to 270 by 180.
    QTest::qWait(300);
    dragBy(sizable, QPoint(sizable->width() - 2, sizable->height() - 2), QPoint(30, 30));
    QCOMPARE(sizable->size(), QSize(270, 180));
    // Takes the extra window out of the area, so it cannot be the active one in the steps that
    // follow.
    delete sizable;

    p.frame->mdiArea()->setActiveSubWindow(&card);
    // Right edge, lower right corner and left edge. Each drag starts a pixel or two inside the
    // window, where the border would take hold if it could be moved.
    dragBy(&card, QPoint(card.width() - 2, card.height() / 2), QPoint(40, 0));
    dragBy(&card, QPoint(card.width() - 2, card.height() - 2), QPoint(30, 30));
    dragBy(&card, QPoint(1, card.height() / 2), QPoint(-30, 0));
    QCOMPARE(card.size(), outer);
    QCOMPARE(face->size(), client);

    card.showMinimized();
    QVERIFY(card.isMinimized());
    // Shows that minimising really shrank the window to an icon; otherwise the size found after
    // showNormal would say nothing about restoring.
    QVERIFY2(card.width() < client.width() / 2 && card.height() < client.height() / 4,
             qPrintable(QStringLiteral("%1x%2").arg(card.width()).arg(card.height())));
    card.showNormal();
    QCOMPARE(card.size(), outer);
    QCOMPARE(face->size(), client);
}

void TestCardWindow::neverMaximised_data()
{
    QTest::addColumn<bool>("byShowCard");
    QTest::newRow("restored by 活用形表示") << true;
    QTest::newRow("activated by the area") << false;
}

// The area maximises the window it activates after a maximised one.
void TestCardWindow::neverMaximised()
{
    // Both rows end with the same checks. They differ in how the card becomes active again:
    // restored from an icon by the toolbar, or made active while still shown normal.
    QFETCH(bool, byShowCard);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    CardWindow& card = p.card();
    // Size and place are taken before the table is maximised, as these are what the card must come
    // back to.
    const QSize outer = card.size();
    const QPoint place = card.pos();
    if (byShowCard)
        card.showMinimized();
    p.table().showMaximized();
    QVERIFY(p.table().isMaximized());

    if (byShowCard)
        showCard(p);
    else
        p.frame->mdiArea()->setActiveSubWindow(&card);

    // The card may be maximised for a moment and put back only once events run, so this waits
    // instead of checking at once.
    QVERIFY(QTest::qWaitFor([&] { return !card.isMaximized(); }));
    QVERIFY(!card.isMinimized());
    QCOMPARE(card.size(), outer);
    QCOMPARE(card.pos(), place);
    QCOMPARE(card.widget()->size(), pixels(&card, QRect(0, 0, 8790, 7380)).size());
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), &card);
    // Only the toolbar route is checked for bringing the keyboard to the infinitive; the other row
    // leaves the focus open.
    if (byShowCard)
        QCOMPARE(focusName(), QStringLiteral("verbo_0"));
}

// Each row gives the record to start from, the button clicked, the record shown afterwards and the
// boxes expected. The rows at either end check that a step that cannot go further still saves and
// reads the record again.
void TestCardWindow::navigationSavesThenShows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("|<< from record 3") << 3 << 0 << 1 << QStringList();
    QTest::newRow("< from record 3") << 3 << 1 << 2 << QStringList();
    QTest::newRow("< on record 1 reads record 1 again") << 1 << 1 << 1 << QStringList{Messages::firstRecord()};
    QTest::newRow("> from record 1") << 1 << 2 << 2 << QStringList();
    QTest::newRow("> from record 2") << 2 << 2 << 3 << QStringList();
    QTest::newRow(">>| from record 1") << 1 << 3 << 3 << QStringList();
    QTest::newRow(">>| on the last record reads it again") << 3 << 3 << 3 << QStringList();
}

// The typed texts must be in the file whichever button was clicked, and the card must then show
// the target record as the saved file has it.
void TestCardWindow::navigationSavesThenShows()
{
    QFETCH(int, start);
    QFETCH(int, button);
    QFETCH(int, shown);
    QFETCH(QStringList, messages);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    goToRecord(p, start);
    type(p, 0, QStringLiteral("mutato"));
    // A second field far from the first, a form of the subjunctive imperfect, shows that the whole
    // record is saved and not only the infinitive.
    type(p, 33, QStringLiteral("forma"));

    clickCard(p, button);

    // The edits are expected in the starting record, not in the one shown afterwards.
    const QByteArray expected = withField(withField(threeVerbs(), start, 0, "mutato"), start, 33, "forma");
    QCOMPARE(p.fileBytes(), expected);
    QCOMPARE(p.boxes.shown, messages);
    // Read from the expected bytes, so where start and target are the same record the typed texts
    // must appear again. On any other target they must not.
    QCOMPARE(cardTexts(*p.frame), recordTexts(expected, shown));
    QCOMPARE(p.label(), QString::number(shown));
    QCOMPARE(recordScroll(*p.frame)->value(), shown);
    QCOMPARE(focusName(), QStringLiteral("verbo_0"));
    QVERIFY(!p.card().isMinimized());
}

// ">" on the last record saves it and then asks whether to add one. The rows cross that record
// being stored or new with both answers.
void TestCardWindow::nextAtTheEnd_data()
{
    QTest::addColumn<bool>("onNewRecord");
    QTest::addColumn<bool>("answer");

    QTest::newRow("last stored record, answered No") << false << false;
    QTest::newRow("last stored record, answered Yes") << false << true;
    QTest::newRow("new record, stored first, answered No") << true << false;
    QTest::newRow("new record, stored first, answered Yes") << true << true;
}

void TestCardWindow::nextAtTheEnd()
{
    QFETCH(bool, onNewRecord);
    QFETCH(bool, answer);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    goToRecord(p, 3);
    if (onNewRecord)
        addFourth(p);
    // The number of the last record before the click: 4 once addFourth has run, otherwise 3.
    const int current = onNewRecord ? 4 : 3;
    type(p, 0, QStringLiteral("ultimo"));
    // Shows whether the handler wrote the label.
    recordLabel(*p.frame)->setText(QStringLiteral("?"));
    p.boxes.answers.push_back(answer);

    clickCard(p, 2);

    // Expected for both answers, because the save comes before the question. A stored record is
    // changed where it is, while a new one is appended and makes the file 1060 bytes longer.
    const QByteArray expected =
        onNewRecord ? threeVerbs() + recordBytes({"ultimo"}) : withField(threeVerbs(), 3, 0, "ultimo");
    QCOMPARE(p.fileBytes(), expected);
    QCOMPARE(p.boxes.shown, QStringList{Messages::addTable()});
    // After No nothing may move: the label keeps its mark, the scroll bar its value and range, and
    // the keyboard stays on the button that was clicked.
    if (!answer) {
        QCOMPARE(p.label(), QStringLiteral("?"));
        QCOMPARE(recordScroll(*p.frame)->value(), current);
        QCOMPARE(recordScroll(*p.frame)->maximum(), current);
        QCOMPARE(focusName(), QStringLiteral("cmdSelectCard_2"));
        QCOMPARE(p.field(0)->text(), QStringLiteral("ultimo"));
        // The table's entry for a new record still stands directly below the last record.
        QCOMPARE(p.table().cellText(current + 1, 1), QStringLiteral("[新規登録]"));
        return;
    }
    QCOMPARE(p.label(), QString::number(current + 1));
    QCOMPARE(recordScroll(*p.frame)->value(), current + 1);
    QCOMPARE(recordScroll(*p.frame)->maximum(), current + 1);
    QCOMPARE(focusName(), QStringLiteral("verbo_0"));
    QCOMPARE(cardTexts(*p.frame), QStringList(VerbRecord::FieldCount, QString()));
    // After Yes from record 3, row 3 holds the saved infinitive with its padding, row 4 is the new
    // empty record and the entry for a new one has moved down to row 5.
    QCOMPARE(p.table().cellText(current, 1), padded("ultimo"));
    QCOMPARE(p.table().cellText(current + 1, 1), QString());
    QCOMPARE(p.table().cellText(current + 2, 1), QStringLiteral("[新規登録]"));
}

// At 32767 records a Yes to the question must be followed by a refusal, with the card left on the
// last record and its typing kept.
void TestCardWindow::nextAtTheRecordLimit()
{
    Program p;
    {
        // Written sparse: 32767 records of NUL bytes, which read as spaces.
        QFile file(p.path(RecordController::DataFileName));
        // The braces close the file before the program opens it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(32767) * 1060));
    }
    // The second argument keeps start from writing a data file over the one just made.
    QVERIFY(p.start(QByteArray(), false));
    showCard(p);
    clickCard(p, 3);
    QCOMPARE(p.label(), QStringLiteral("32767"));
    type(p, 0, QStringLiteral("ultimo"));
    // The answer is Yes, so it is the limit and not the user that stops the new record.
    p.boxes.answers.push_back(true);

    clickCard(p, 2);

    QCOMPARE(p.boxes.shown, (QStringList{Messages::addTable(), Messages::tooManyRecords()}));
    QCOMPARE(p.label(), QStringLiteral("32767"));
    QCOMPARE(recordScroll(*p.frame)->value(), 32767);
    QCOMPARE(recordScroll(*p.frame)->maximum(), 32767);
    QCOMPARE(p.field(0)->text(), QStringLiteral("ultimo"));
    QCOMPARE(focusName(), QStringLiteral("cmdSelectCard_2"));
    const QByteArray bytes = p.fileBytes();
    // The size is unchanged: the edit was saved in place and nothing was appended.
    QCOMPARE(bytes.size(), qsizetype(32767) * 1060);
    // Only the field typed into changes: the others keep their NUL bytes.
    QCOMPARE(bytes.right(1060), QByteArray("ultimo").leftJustified(20, ' ') + QByteArray(1040, '\0'));
}

// Leaves a new, still empty record by way of the scroll bar and then uses >>|, whose target has to
// be worked out after that record is dropped.
void TestCardWindow::lastOntoANewRecord()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    addFourth(p);
    // Moving the bar does not save, so record 4 never reaches the file.
    goToRecord(p, 1);
    type(p, 0, QStringLiteral("primo"));

    clickCard(p, 3);

    // Record 1 is saved; record 4 held nothing and was left, so it is gone and the last record is 3.
    QCOMPARE(p.fileBytes(), withField(threeVerbs(), 1, 0, "primo"));
    // Going by the count from before, this would read 4.
    QCOMPARE(p.label(), QStringLiteral("3"));
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
    QCOMPARE(cardTexts(*p.frame), recordTexts(threeVerbs(), 3));
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(focusName(), QStringLiteral("verbo_0"));
}

void TestCardWindow::undoBringsBackTheRecordAsRead_data()
{
    QTest::addColumn<bool>("onNewRecord");
    QTest::newRow("stored record") << false;
    QTest::newRow("new record") << true;
}

// 元に戻す goes back to what was read, which for a new record means 53 empty fields. It neither saves
// nor leaves the record.
void TestCardWindow::undoBringsBackTheRecordAsRead()
{
    QFETCH(bool, onNewRecord);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    if (onNewRecord)
        addFourth(p);
    else
        goToRecord(p, 2);
    type(p, 0, QStringLiteral("sbagliato"));
    type(p, 30, QStringLiteral("anche"));

    clickCard(p, 4);

    const QStringList expected =
        onNewRecord ? QStringList(VerbRecord::FieldCount, QString()) : recordTexts(threeVerbs(), 2);
    QCOMPARE(cardTexts(*p.frame), expected);
    // Holds for both rows: the typing was thrown away, and the new record was not yet in the file.
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.label(), onNewRecord ? QStringLiteral("4") : QStringLiteral("2"));
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(focusName(), QStringLiteral("verbo_0"));
}

// Four ways of asking the card to close, all of which must end in the same state: saved and turned
// into an icon, with the window still there.
void TestCardWindow::closingIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("閉じる button") << "button";
    QTest::newRow("close box") << "close";
    QTest::newRow("system menu") << "menu";
    QTest::newRow("the area's close command") << "area";
}

void TestCardWindow::closingIsRefused()
{
    QFETCH(QString, how);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    goToRecord(p, 2);
    type(p, 0, QStringLiteral("chiuso"));
    // The table is made an icon first, so that its being up again at the end shows that the
    // refused close restored it.
    p.table().showMinimized();
    // Turns null if the window is destroyed, so the check further down can notice that without
    // touching a deleted object.
    QPointer<CardWindow> card = &p.card();
    p.frame->mdiArea()->setActiveSubWindow(card);

    if (how == "button") {
        clickCard(p, 5);
    } else if (how == "close") {
        // close() returns false when the window refuses, which is the outcome wanted here.
        QVERIFY(!card->close());
    } else if (how == "menu") {
        QAction* close = nullptr;
        for (QAction* action : card->systemMenu()->actions())
            if (action->text() == QStringLiteral("&Close"))
                close = action;
        QVERIFY(close);
        close->trigger();
    } else {
        p.frame->mdiArea()->closeActiveSubWindow();
    }
    // Delivers what the request left in the queue, so an effect that comes late is in place before
    // the checks.
    QCoreApplication::sendPostedEvents();

    QVERIFY(card);
    QVERIFY(card->isMinimized());
    QVERIFY(card->isVisible());
    QVERIFY(p.frame->mdiArea()->subWindowList().contains(card.data()));
    QVERIFY(!p.table().isMinimized());
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), &p.table());
    // Refusing to close still saves: the typed text is in record 2 of the file and also stays on
    // the card.
    QCOMPARE(p.fileBytes(), withField(threeVerbs(), 2, 0, "chiuso"));
    QCOMPARE(p.field(0)->text(), QStringLiteral("chiuso"));
    QCOMPARE(p.label(), QStringLiteral("2"));
    QVERIFY(p.boxes.shown.isEmpty());
    // The keyboard stays out of the hidden fields.
    QVERIFY(!card->widget()->isAncestorOf(QApplication::focusWidget()));

    // The keyboard was taken off the fields while the card was an icon; restoring it must bring
    // the keyboard back to the infinitive.
    card->showNormal();
    QCOMPARE(focusName(), QStringLiteral("verbo_0"));
}

// The rows are the actions that save first. 元に戻す, button 4, is absent because it does not write,
// and -1 stands for closing the window directly.
void TestCardWindow::failedSaveStopsAtOnce_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("|<<") << 0;
    QTest::newRow("<") << 1;
    QTest::newRow(">") << 2;
    QTest::newRow(">>|") << 3;
    QTest::newRow("閉じる") << 5;
    QTest::newRow("close box") << -1;
}

void TestCardWindow::failedSaveStopsAtOnce()
{
    QFETCH(int, button);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    addFourth(p);
    // Typed into the first and last fields of the new record, so the check that the typing
    // survives covers both ends of it.
    type(p, 0, QStringLiteral("nuovo"));
    type(p, 52, QStringLiteral("fine"));
    // A Yes is waiting in case a question is asked after the failed save; the count of boxes below
    // would then show the extra one.
    p.boxes.answers.push_back(true);

    {
        // The limit equals the present size of 3180 bytes, so appending a fourth record must fail
        // while the three stored ones still fit. It holds only within these braces.
        FileSizeLimit limit(3 * 1060);
        QVERIFY(limit.ok());
        if (button >= 0)
            clickCard(p, button);
        else
            QVERIFY(!p.card().close());
    }

    QCOMPARE(p.boxes.shown.size(), 1);
    // Only the beginning is compared, and the wording after the first line is left open.
    QVERIFY(p.boxes.shown[0].startsWith(CannotWritePrefix));
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.field(0)->text(), QStringLiteral("nuovo"));
    QCOMPARE(p.field(52)->text(), QStringLiteral("fine"));
    QCOMPARE(p.label(), QStringLiteral("4"));
    QCOMPARE(recordScroll(*p.frame)->maximum(), 4);
    QVERIFY(!p.card().isMinimized());
    // A clicked button keeps the keyboard. Closing the window directly moves no focus, so it stays
    // in field 52, the last one typed into.
    QCOMPARE(focusName(), button >= 0 ? QStringLiteral("cmdSelectCard_%1").arg(button) : QStringLiteral("verbo_52"));

    // Once the file can grow, the same click saves what was kept.
    clickCard(p, 0);
    // Three records and the new one, 4240 bytes, with both typed fields present: the failed
    // attempt neither lost the typing nor left part of a record behind.
    QCOMPARE(p.fileBytes(), threeVerbs() + withField(recordBytes({"nuovo"}), 1, 52, "fine"));
}

void TestCardWindow::tabOrder_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Walks the whole tab ring once and one step further, beginning on a button.
void TestCardWindow::tabOrder()
{
    QFETCH(bool, backwards);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    cardButton(p, 2)->setFocus();
    QCOMPARE(focusName(), QStringLiteral("cmdSelectCard_2"));

    QStringList seen;
    // 53 fields, then the button, then the first stop again make 55 key presses.
    for (int i = 0; i < VerbRecord::FieldCount + 2; ++i) {
        // The key goes to whichever widget has the keyboard at that moment, as it would for a
        // user. Qt treats Tab with Shift as a step backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << focusName();
    }

    QStringList expected;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        expected << QStringLiteral("verbo_%1").arg(k);
    if (backwards)
        std::reverse(expected.begin(), expected.end());
    // Of the six buttons only the one with the keyboard is a stop in the ring. Backwards the
    // fields run from 52 down to 0, so the repeated first stop is verbo_52.
    expected << QStringLiteral("cmdSelectCard_2") << expected.first();
    QCOMPARE(seen, expected);
}

void TestCardWindow::enterInAFieldChangesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// The field holds unsaved typing when Enter is pressed, so a save, a move to another record or a
// click on a default button would each show in one of the checks.
void TestCardWindow::enterInAFieldChangesNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    goToRecord(p, 2);
    type(p, 3, QStringLiteral("essere"));
    // A caret in the middle of the text reveals an Enter that moves it or selects the text.
    p.field(3)->setCursorPosition(2);

    QTest::keyClick(p.field(3), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(focusName(), QStringLiteral("verbo_3"));
    QCOMPARE(p.field(3)->text(), QStringLiteral("essere"));
    QCOMPARE(p.field(3)->cursorPosition(), 2);
    QCOMPARE(p.label(), QStringLiteral("2"));
    QCOMPARE(p.fileBytes(), threeVerbs());
    QVERIFY(p.boxes.shown.isEmpty());
    QVERIFY(!p.card().isMinimized());
}

// A start of -1 means that no key is pressed and the field is looked at as loaded. The other two
// rows come to field 1 from either side.
void TestCardWindow::fieldsShowTheirBeginning_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("as read from the file") << -1 << false;
    QTest::newRow("tabbed into") << 0 << false;
    QTest::newRow("tabbed back into") << 2 << true;
}

// A text longer than the field shows its beginning, not its end.
void TestCardWindow::fieldsShowTheirBeginning()
{
    QFETCH(int, from);
    QFETCH(bool, backwards);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    QLineEdit* field = p.field(1);
    QCOMPARE(field->text(), QStringLiteral("parlato"));
    if (from < 0) {
        QCOMPARE(field->cursorPosition(), 0);
        QVERIFY(!field->hasSelectedText());
        return;
    }
    p.field(from)->setFocus();
    QTest::keyClick(p.field(from), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(focusName(), QStringLiteral("verbo_1"));
    QCOMPARE(field->cursorPosition(), 0);
    // The caret is at the start although all the text is selected, so the beginning stays in view
    // and typing still replaces the whole text.
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClicks(field, QStringLiteral("detto"));
    QCOMPARE(field->text(), QStringLiteral("detto"));
}

void TestCardWindow::typingGoesRightAfterTheText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Index 47, a slot the test's record leaves empty, although its bytes in the file are 20
    // characters of padding.
    const int imperativeIo = VerbRecord::formField(VerbRecord::Tense::Imperative, 0);
    QTest::newRow("End, then a letter") << 0 << "end"
                                        << "Z"
                                        << "parlareZ";
    QTest::newRow("a click right of the text") << 0 << "click"
                                               << "Z"
                                               << "parlareZ";
    QTest::newRow("a click in an empty slot") << imperativeIo << "click"
                                              << "話す"
                                              << "話す";
}

// A stored field holds its text and spaces up to 20 characters; the card shows the text alone.
void TestCardWindow::typingGoesRightAfterTheText()
{
    QFETCH(int, index);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QStringList fields{QStringLiteral("parlare"), QStringLiteral("parlato")};
    // Fills the list up to all 53 fields; only the first two hold text.
    while (fields.size() < VerbRecord::FieldCount)
        fields << QString();
    Program p;
    QVERIFY(p.start(recordBytes(fields)));
    showCard(p);
    QLineEdit* field = p.field(index);
    field->setFocus();
    if (how == QLatin1String("end"))
        QTest::keyClick(field, Qt::Key_End);
    else
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
    // At the caret, as the keyboard or the input method puts it there.
    for (const QChar c : typed) {
        // Committing one character at a time goes through the same route for kana as for Latin
        // letters and always inserts at the caret. Had the padding been in the field, the new text
        // would land after the spaces.
        QInputMethodEvent commit;
        commit.setCommitString(c);
        QApplication::sendEvent(field, &commit);
    }
    QCOMPARE(field->text(), shown);

    // |<< saves the record before it shows record 1 again.
    clickCard(p, 0);
    // Field 47 is read from byte 940. The whole 20-byte slot is compared, so the padding written
    // after the text is checked too.
    QCOMPARE(p.fileBytes().mid(20 * index, 20), FieldCodec::encode(shown));
    // The field beside it, left alone, keeps its bytes and shows its text alone.
    QCOMPARE(p.fileBytes().mid(20, 20), QByteArray("parlato").leftJustified(20, ' '));
    QCOMPARE(p.field(1)->text(), QStringLiteral("parlato"));
}

void TestCardWindow::emptyFieldsSayWhatGoesInThem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("toolTip");
    // These two commands are part of the tooltip of every field they can fill; the auxiliary's
    // tooltip is its name alone.
    const QString commands = QStringLiteral("\nCtrl+R: 空欄に活用を入力　Ctrl+K: 辞書と確認");
    // The infinitive shows an example, the forms show their person, and the other principal parts
    // have no placeholder.
    QTest::newRow("infinitive") << 0 << QStringLiteral("例: parlare") << QStringLiteral("不定法") + commands;
    QTest::newRow("past participle") << 1 << QString() << QStringLiteral("過去分詞") + commands;
    QTest::newRow("auxiliary, which nothing fills") << 3 << QString() << QStringLiteral("助動詞");
    QTest::newRow("present io") << VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0)
                                << QStringLiteral("io") << QStringLiteral("直説法（現在） io") + commands;
    QTest::newRow("imperfect lui/lei") << VerbRecord::formField(VerbRecord::Tense::IndicativeImperfect, 2)
                                       << QStringLiteral("lui/lei")
                                       << QStringLiteral("直説法（半過去） lui/lei") + commands;
    QTest::newRow("imperative loro") << VerbRecord::formField(VerbRecord::Tense::Imperative, 5)
                                     << QStringLiteral("loro") << QStringLiteral("命令法 loro") + commands;
}

void TestCardWindow::emptyFieldsSayWhatGoesInThem()
{
    QFETCH(int, index);
    QFETCH(QString, placeholder);
    QFETCH(QString, toolTip);
    Program p;
    // On an empty file the card is up with empty fields, the only state in which a placeholder is
    // drawn.
    QVERIFY(p.start());
    QLineEdit* field = p.field(index);
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), placeholder);
    // Whole in the field, as QLineEdit draws it inside its frame and text margins.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    // The room left for text: the style's contents area without the text margins and without 2
    // more pixels at each side. An empty placeholder has no width and always fits.
    const QRect room = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins())
                           .adjusted(2, 0, -2, 0);
    QVERIFY2(field->fontMetrics().horizontalAdvance(placeholder) <= room.width(), qPrintable(placeholder));
    QCOMPARE(field->toolTip(), toolTip);
    // A check's mark says what the lexicon has; once it goes, the field's own tooltip is back.
    p.card().markField(index, QStringLiteral("parlo"));
    // The mark replaces the tooltip for as long as it stands, so clearing marks has to put back
    // the field's own text and not an empty one.
    QCOMPARE(field->toolTip(), QStringLiteral("辞書では: parlo"));
    p.card().clearMarks();
    QCOMPARE(field->toolTip(), toolTip);
}

// The two controls of each pair are of the same kind and size, so one point can be looked at in
// both pictures.
void TestCardWindow::controlWithTheKeyboardHasARing_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("other");
    QTest::newRow("field") << QStringLiteral("verbo_7") << QStringLiteral("verbo_8");
    QTest::newRow("button") << QStringLiteral("cmdSelectCard_2") << QStringLiteral("cmdSelectCard_3");
}

void TestCardWindow::controlWithTheKeyboardHasARing()
{
    QFETCH(QString, focused);
    QFETCH(QString, other);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    auto* withKeyboard = p.card().findChild<QWidget*>(focused);
    auto* without = p.card().findChild<QWidget*>(other);
    QVERIFY(withKeyboard && without);
    // Given as a Tab would give it, so a style that draws focus only for keyboard users draws it
    // here as well.
    withKeyboard->setFocus(Qt::TabFocusReason);
    QVERIFY(withKeyboard->hasFocus());
    const QColor ring = withKeyboard->palette().color(QPalette::Highlight);
    const QImage focusedImage = withKeyboard->grab().toImage();
    const QImage otherImage = without->grab().toImage();
    // One pixel in from the left edge, at half height: on the ring and clear of the text.
    const QPoint edge(1, focusedImage.height() / 2);
    QCOMPARE(focusedImage.pixelColor(edge), ring);
    // Without this, a control that had its border in the highlight colour all the time would pass.
    QVERIFY(otherImage.pixelColor(edge) != ring);
}

void TestCardWindow::focusGoesToTheFirstField_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("first shown on an empty file") << "startup";
    QTest::newRow("restored by 活用形表示") << "show";
    QTest::newRow("restored from its icon") << "icon";
    QTest::newRow("the window itself takes the focus") << "face";
}

void TestCardWindow::focusGoesToTheFirstField()
{
    QFETCH(QString, how);
    Program p;
    // Only the startup row uses an empty file, where the card comes up without the toolbar.
    QVERIFY(p.start(how == "startup" ? QByteArray() : threeVerbs()));
    if (how != "startup") {
        showCard(p);
        // The keyboard is put in another field first, so finding it in the infinitive later means
        // that it was moved there.
        p.field(20)->setFocus();
        QCOMPARE(focusName(), QStringLiteral("verbo_20"));
    }
    if (how == "show" || how == "icon") {
        p.card().showMinimized();
        if (how == "show")
            showCard(p);
        else
            p.card().showNormal();
    } else if (how == "face") {
        p.card().widget()->setFocus();
    }
    // The focus may move only when later events are handled, so this waits, and on failure names
    // the control that has it.
    QVERIFY2(QTest::qWaitFor([] { return focusName() == QStringLiteral("verbo_0"); }), qPrintable(focusName()));
}

void TestCardWindow::fieldsDrawEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Italian accents") << QStringLiteral("perché è così");
    QTest::newRow("Japanese and half-width katakana") << QStringLiteral("話す、はなす ｶﾀｶﾅ");
    QTest::newRow("letters the Mincho face lacks") << QStringLiteral("µ Ÿ ğ ∑ mai");
}

// A card field draws its text as it would with every fallback face at hand, caret at the start: laying the text out
// faster must not drop an accent, a kana or a letter that only another face has.
void TestCardWindow::fieldsDrawEveryCharacter()
{
    QFETCH(QString, text);
    Program p;
    // The past participle's field: the infinitive's has the keyboard, and with it a caret.
    QVERIFY(p.start(recordBytes(QStringList{QStringLiteral("verbo"), text})));
    // Shows the card directly, without the toolbar click that would check nothing further here.
    p.card().loadAndShow(WindowState::Normal);
    QLineEdit* field = p.field(1);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->text(), text);
    QCOMPARE(field->cursorPosition(), 0);
    const auto image = [field] { return field->grab().toImage(); };
    // Taken before the font is changed, as the picture that the same text in the other font is
    // held against.
    const QImage drawn = image();

    QFont everyFace = Fonts::mincho(9);
    // This sets the whole style strategy, replacing what Fonts::mincho chose. It does not forbid
    // merging, so Qt may take a missing letter from any other face.
    everyFace.setStyleStrategy(QFont::PreferNoShaping);
    field->setFont(everyFace);
    QCOMPARE(drawn, image());
    // And the text left ink.
    field->clear();
    // Two blank pictures would also have been equal; differing from the emptied field shows that
    // something was drawn.
    QVERIFY(drawn != image());
}

void TestCardWindow::firstShownFromItsIcon_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("活用形表示") << "show";
    QTest::newRow("its icon restored") << "icon";
    QTest::newRow("a field wanted while an icon, then restored") << "field";
}

// With stored verbs the card starts as an icon; the record moved to meanwhile is the one it shows when it first
// comes up, whole, with the keyboard in the infinitive, and again after another trip to the icon.
void TestCardWindow::firstShownFromItsIcon()
{
    // The three ways differ in what first makes the face: the toolbar, the restoring of the icon,
    // or a request for a field while the card is still an icon.
    QFETCH(QString, how);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    CardWindow& card = p.card();
    QVERIFY(card.isMinimized());
    goToRecord(p, 3);
    // Nothing of the face is made before it shows: it was a tenth of the start.
    QVERIFY(!card.widget());
    if (how == "show") {
        showCard(p);
    } else {
        if (how == "field") {
            // Asking for a field makes the face at once, filled from record 3, while the window
            // has to stay an icon.
            QCOMPARE(p.field(3)->text(), QStringLiteral("essere"));
            // An icon shows no face.
            QCoreApplication::processEvents();
            QVERIFY(card.isMinimized());
            QVERIFY(!card.widget()->isVisible());
        }
        card.showNormal();
    }
    // The third verb as threeVerbs builds it, its forms being named after the first four letters
    // of the infinitive: part-0 to part-47.
    QStringList expected = {"partire", "partito", "partente", "essere", "partendo"};
    for (int j = 0; j < VerbRecord::FormCount; ++j)
        expected << QStringLiteral("part-%1").arg(j);
    // The first round looks at the card as first shown, the second after a trip to the icon;
    // showNormal at the end of the loop prepares the next round.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!card.isMinimized());
        QWidget* face = card.widget();
        QVERIFY(face);
        QVERIFY(face->isVisible());
        QCOMPARE(face->size(), pixels(face, QRect(0, 0, 8790, 7380)).size());
        // The window is just the face plus its border, and equal minimum and maximum sizes keep it
        // from being resized.
        QCOMPARE(card.size(), face->size().grownBy(card.contentsMargins()));
        QCOMPARE(card.minimumSize(), card.maximumSize());
        QCOMPARE(cardTexts(*p.frame), expected);
        for (int i = 0; i < VerbRecord::FieldCount; ++i)
            QVERIFY2(p.field(i)->isVisible(), qPrintable(QString::number(i)));
        QVERIFY2(QTest::qWaitFor([] { return focusName() == QStringLiteral("verbo_0"); }), qPrintable(focusName()));
        card.showMinimized();
        QVERIFY(!face->isVisible());
        card.showNormal();
    }
}

void TestCardWindow::sameTextOfTheNextRecordForgetsTheTyping_data()
{
    QTest::addColumn<bool>("undone");
    QTest::newRow("typed, then undone") << true;
    QTest::newRow("typed, then typed back") << false;
}

// Records 1 and 2 have the same auxiliary: in the next record's field, Ctrl+Z and Ctrl+Y must not bring back what
// was typed on the record before, though the text is the same.
void TestCardWindow::sameTextOfTheNextRecordForgetsTheTyping()
{
    // Both rows end with the old text back in the field but with a history behind it, one with
    // something to redo and the other with something to undo.
    QFETCH(bool, undone);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    const int auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);
    QLineEdit* field = p.field(auxiliary);
    type(p, auxiliary, QStringLiteral("essere"));
    if (undone)
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    else
        type(p, auxiliary, QStringLiteral("avere"));
    // The caret where a record leaves it.
    QTest::keyClick(field, Qt::Key_Home);
    // These two checks establish that text and caret already look like a freshly loaded record, so
    // only the typing history tells the two apart.
    QCOMPARE(field->text(), QStringLiteral("avere"));
    QCOMPARE(field->cursorPosition(), 0);
    // If the field had no history at this point, the checks after the move would pass without
    // proving anything.
    QVERIFY(field->isUndoAvailable() || field->isRedoAvailable());
    // Record 2 also has avere as its auxiliary, so loading it changes no character, and the
    // history must be dropped all the same.
    goToRecord(p, 2);
    QCOMPARE(field->text(), QStringLiteral("avere"));
    QVERIFY(!field->isUndoAvailable());
    QVERIFY(!field->isRedoAvailable());
    QVERIFY(!field->isModified());
    QCOMPARE(field->cursorPosition(), 0);
}

void TestCardWindow::textSetWithoutTypingGivesWayToTheRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emptied") << QString();
    QTest::newRow("another text, caret at the start") << QStringLiteral("essere");
}

// A text set by the program, not typed, leaves nothing to undo and the caret where a record leaves it: 元に戻す
// must still put the record's text back.
void TestCardWindow::textSetWithoutTypingGivesWayToTheRecord()
{
    QFETCH(QString, text);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    showCard(p);
    QLineEdit* field = p.field(VerbRecord::index(VerbRecord::Field::Auxiliary));
    // setText clears both the history and the modified flag, so neither can tell that the field no
    // longer holds the record's text.
    field->setText(text);
    field->setCursorPosition(0);
    // Confirms that the only remaining sign of a change is the text itself.
    QVERIFY(!field->isUndoAvailable() && !field->isModified());
    clickCard(p, 4);
    QCOMPARE(field->text(), QStringLiteral("avere"));
    // The whole record is compared, so that putting back one field cannot have disturbed the
    // others.
    QCOMPARE(cardTexts(*p.frame), recordTexts(threeVerbs(), 1));
}

// Expands to a main function that creates the application object and runs the tests. The generated
// file included after it is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestCardWindow)
#include "tst_cardwindow.moc"
