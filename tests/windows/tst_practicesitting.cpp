// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicewindowfixture.h"

#include "compoundwindow.h"
#include "language.h"
#include "practice.h"
#include "practicechart.h"
#include "practicestatswindow.h"
#include "practicewindow.h"
#include "typing.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolButton>

#include <memory>

// A sitting as a learner meets it in the whole program: the windows come back whole after any close, nothing on
// the screen gives a question's answers, the numbers at the start and the end, the accent buttons, the meaning in
// any script, and 練習の記録 whole on a small screen in either language.

namespace {

// Splits at every single space and keeps empty parts, so a doubled or missing space in a literal
// would shift all later forms by a field. That is why each line of the long literals ends with a
// space. The text is read as UTF-8 so that accented letters and Japanese survive.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// parlare with its meaning in the imperative's io slot as given, and credere.
QByteArray twoVerbs(const QString& meaning = QStringLiteral("話す"))
{
    // The words stand in record order: five principal parts, then eight groups of six forms. The
    // dash is a placeholder at index 47, that is 5 + 7 × 6, the first slot of the last group.
    QStringList parlare = words("parlare parlato parlante avere parlando "
                                "parlo parli parla parliamo parlate parlano "
                                "parlavo parlavi parlava parlavamo parlavate parlavano "
                                "parlerò parlerai parlerà parleremo parlerete parleranno "
                                "parli parli parli parliamo parliate parlino "
                                "parlassi parlassi parlasse parlassimo parlaste parlassero "
                                "parlerei parleresti parlerebbe parleremmo parlereste parlerebbero "
                                "parlai parlasti parlò parlammo parlaste parlarono "
                                "- parla parli parliamo parlate parlino");
    // The meaning is put in after the split, not written into the literal, because one such as "to
    // speak" would otherwise become two fields and push the imperative out of place.
    parlare[VerbRecord::formField(VerbRecord::Tense::Imperative, 0)] = meaning;
    const QStringList credere = words("credere creduto credente avere credendo "
                                      "credo credi crede crediamo credete credono "
                                      "credevo credevi credeva credevamo credevate credevano "
                                      "crederò crederai crederà crederemo crederete crederanno "
                                      "creda creda creda crediamo crediate credano "
                                      "credessi credessi credesse credessimo credeste credessero "
                                      "crederei crederesti crederebbe crederemmo credereste crederebbero "
                                      "credei credesti credé credemmo credeste crederono "
                                      "信じる credi creda crediamo credete credano");
    // parlare comes first in the table, and the tests count on its being the first verb asked.
    return recordBytes(parlare) + recordBytes(credere);
}

// Types the forms of the group's fields that are asked; a field shown greyed, as context, is passed over.
void answer(Program& p, const QStringList& typed)
{
    // The index in typed is the field's index, so callers pass the whole group even when only some
    // forms are asked again. With the third and fifth form missed, only typed[2] and typed[4] are
    // used. Return moves on to the next field asked, and in the last one it checks the answers, so
    // callers go straight on to cmdNext.
    for (int i = 0; i < typed.size(); ++i) {
        QLineEdit* field = practiceWindow(p)->answerField(i);
        if (!field->isEnabled())
            continue;
        // Shows that the keyboard came here by itself after the last Return. A failed QVERIFY
        // leaves only this helper: the failure is recorded, but the calling test runs on.
        QVERIFY(field->hasFocus());
        typeInto(field, typed[i]);
        QTest::keyClick(field, Qt::Key_Return);
    }
}

// Every text a person can read in the frame now: shown fields and labels, and the cells of shown lists and grids.
QStringList textsOnScreen(QWidget* frame)
{
    // A widget counts as shown when it and its parents are, even if another window lies over it.
    // The test is therefore stricter than the eye: a form merely covered still counts as on the
    // screen.
    QStringList texts;
    for (QLineEdit* field : frame->findChildren<QLineEdit*>()) {
        if (field->isVisible())
            texts << field->text() << field->placeholderText();
    }
    for (QLabel* label : frame->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts << label->text();
    }
    for (QAbstractItemView* view : frame->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model())
            continue;
        // Only cells whose rectangle meets the viewport are taken, so a row scrolled out of view
        // does not count as readable. One partly in view does.
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (view->viewport()->rect().intersects(view->visualRect(index)))
                    texts << model->data(index).toString();
            }
        }
    }
    return texts;
}

// The words among texts that are one of forms.
QStringList answersAmong(const QStringList& texts, const QStringList& forms)
{
    // Words are cut at blanks, slashes, bars, and the commas, stops and brackets of either script,
    // and then compared whole: "parlo / parli" gives two words, while "parlano" does not count as
    // "parla". Compiled once, as it is used on every text.
    static const QRegularExpression gaps(QStringLiteral("[\\s/|,、。（）()]+"));
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& word : text.split(gaps, Qt::SkipEmptyParts)) {
            if (forms.contains(word, Qt::CaseInsensitive))
                found << word;
        }
    }
    return found;
}

// How a subwindow stands at one moment, to be compared before and after a sitting. The defaulted
// comparison covers each field, so one added here is compared as well.
struct WindowLook {
    bool visible = false;
    bool minimized = false;
    QRect geometry;
    friend bool operator==(const WindowLook&, const WindowLook&) = default;
};

WindowLook lookOf(QMdiSubWindow* window)
{
    // The geometry of a minimized window is left empty, so two minimized looks are equal wherever
    // the icon was placed. For other windows, place and size must match exactly.
    return {window->isVisible(), window->isMinimized(), window->isMinimized() ? QRect() : window->geometry()};
}

} // namespace

// Each test starts a Program of its own, so its windows go with it, and only the translation is
// shared. QtTest pairs a slot with its _data slot by name and runs it once for each row; renaming
// one without the other would leave the test without its rows.
class TestPracticeSitting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void practiceComesBackWhole_data();
    void practiceComesBackWhole();
    void recordComesBackWhole();
    void answersAreOffTheScreen_data();
    void answersAreOffTheScreen();
    void startAndEndTellTheNumbers();
    void accentsGoToTheCaret_data();
    void accentsGoToTheCaret();
    void meaningInAnyScript_data();
    void meaningInAnyScript();
    void recordFitsTheScreen();

private:
    // Made in initTestCase and kept until the test object is destroyed, so that it lasts through
    // all the tests.
    std::unique_ptr<Language::Translation> m_translation;
};

// Run once before the other slots. The language comes from the environment, so the same tests can
// be run in another one; expected captions are therefore mostly built with tr and not written out.
void TestPracticeSitting::initTestCase()
{
    makeLexiconTable();
    m_translation = std::make_unique<Language::Translation>(Language::fromEnvironment());
}

// The value names the page the window is left from. The test branches on this same string, so a
// new row needs its own handling there.
void TestPracticeSitting::practiceComesBackWhole_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("close box on the start page") << QStringLiteral("start");
    QTest::newRow("close box during a question") << QStringLiteral("question");
    QTest::newRow("閉じる at the sitting's end") << QStringLiteral("end");
}

// Leaves the practice from one of three pages, then opens it twice. A sitting broken off must come
// back at its question, while one not begun or already finished must come back to the start page.
// Last, a new sitting is started from there, to show that the page works and is not merely drawn.
void TestPracticeSitting::practiceComesBackWhole()
{
    QFETCH(QString, left);
    if (Language::shown() != Language::Choice::Japanese)
        QSKIP("the keys are the Japanese captions'");
    Program p;
    QVERIFY(p.start(twoVerbs()));
    QTest::keyClick(p.frame.get(), Qt::Key_L, Qt::ControlModifier);
    // Taken once and used after every close, so the test also relies on closing to hide this
    // window and on Ctrl+L to show the same object again.
    PracticeWindow* window = practiceWindow(p);
    QVERIFY(window && window->isVisible());
    chooseGroups(p, {0});
    if (left != QLatin1String("start")) {
        QTest::keyClick(child<QPushButton>(window, QStringLiteral("cmdStart")), Qt::Key_Return);
        QCOMPARE(window->page(), PracticeWindow::Page::Question);
    }
    // Typed without Return, so the question is left unchecked; the text and cmdCheck are looked
    // for after reopening.
    if (left == QLatin1String("question"))
        typeInto(window->answerField(0), QStringLiteral("parlo"));
    if (left == QLatin1String("end")) {
        // Every form is right, so neither verb is asked again and the two questions end the
        // sitting.
        answer(p, words("parlo parli parla parliamo parlate parlano"));
        QTest::keyClick(child<QPushButton>(window, QStringLiteral("cmdNext")), Qt::Key_Return);
        answer(p, words("credo credi crede crediamo credete credono"));
        QTest::keyClick(child<QPushButton>(window, QStringLiteral("cmdNext")), Qt::Key_Return);
        QCOMPARE(window->page(), PracticeWindow::Page::Finished);
        // 閉じる has the keyboard: Enter.
        auto* close = child<QPushButton>(window, QStringLiteral("cmdClose"));
        QVERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Return);
    } else {
        clickCloseBox(window);
    }
    QVERIFY(!window->isVisible());

    // The first round follows the close made above, the second a close made from the window as it
    // came back. A fault that shows only from the second reopening on would be missed by a single
    // round.
    for (int time = 0; time < 2; ++time) {
        QTest::keyClick(p.frame.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(window->isVisible());
        QCOMPARE(p.frame->mdiArea()->activeSubWindow(), window);
        // A subwindow can be shown while the widget inside it stays hidden, which leaves an empty
        // frame, so both are checked.
        QVERIFY(window->widget()->isVisible());
        if (left == QLatin1String("question")) {
            // The question left, with what was typed, the keyboard back in its field.
            QCOMPARE(window->page(), PracticeWindow::Page::Question);
            QVERIFY(window->answerField(0)->isVisible());
            QCOMPARE(window->answerField(0)->text(), QStringLiteral("parlo"));
            QCOMPARE(QApplication::focusWidget(), window->answerField(0));
            QVERIFY(child<QPushButton>(window, QStringLiteral("cmdCheck"))->isVisible());
        } else {
            QCOMPARE(window->page(), PracticeWindow::Page::Start);
            QVERIFY(window->dueLabel()->isVisible());
            // After a sitting of the present, nothing of it is left to start.
            auto* start = child<QPushButton>(window, QStringLiteral("cmdStart"));
            // With nothing answered, the present is still there to start. After the finished
            // sitting both verbs have been asked, so the button is disabled and, as the next line
            // checks, does not hold the keyboard.
            QCOMPARE(start->isEnabled(), left == QLatin1String("start"));
            QCOMPARE(start->hasFocus(), start->isEnabled());
            auto* box = child<QCheckBox>(window, QStringLiteral("chkGroup_0"));
            QVERIFY(box->isVisible());
            // The access keys and Enter act again.
            const bool was = box->isChecked();
            // Pressed twice, so the choice of groups ends as it began and the next round starts
            // from the same state. The comparison is retried because the box may change a moment
            // after the key event returns.
            QTest::keyClick(window, Qt::Key_1, Qt::AltModifier);
            QTRY_COMPARE(box->isChecked(), !was);
            QTest::keyClick(window, Qt::Key_1, Qt::AltModifier);
            QTRY_COMPARE(box->isChecked(), was);
        }
        // Only the first round closes the window; it stays open after the second for the steps
        // below.
        if (time == 0) {
            clickCloseBox(window);
            QVERIFY(!window->isVisible());
        }
    }
    if (left != QLatin1String("question")) {
        // The imperfect too, by its access key; Enter starts.
        auto* start = child<QPushButton>(window, QStringLiteral("cmdStart"));
        // After the finished sitting the present has nothing left, so it is the imperfect that
        // enables the button again.
        QTest::keyClick(window, Qt::Key_2, Qt::AltModifier);
        QTRY_VERIFY(start->isEnabled() && start->hasFocus());
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(window->page(), PracticeWindow::Page::Question);
        QVERIFY(window->answerField(0)->isVisible());
    }
}

// Does for 練習の記録 what the test above does for the practice: the same window object is closed and
// reopened twice, and each time the frame, its widget and the chart must all be there.
void TestPracticeSitting::recordComesBackWhole()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    for (int time = 0; time < 2; ++time) {
        clickCloseBox(window);
        QVERIFY(!window->isVisible());
        trigger(*p.frame, QStringLiteral("mnuVS"));
        QVERIFY(window->isVisible());
        QVERIFY(window->widget()->isVisible());
        QVERIFY(window->chart()->isVisible());
        // isVisible is also true of a widget with no area left to paint, so the region that can
        // really be seen is checked too.
        QVERIFY(!window->chart()->visibleRegion().isEmpty());
        QCOMPARE(p.frame->mdiArea()->activeSubWindow(), window);
    }
}

// The forms must be in the order of the answer fields, since the test types them by index: avere
// comes last here, though it stands before parlando in the record. The infinitive is left out
// because the question itself shows it.
void TestPracticeSitting::answersAreOffTheScreen_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("the present") << 0 << words("parlo parli parla parliamo parlate parlano");
    QTest::newRow("the principal parts") << int(PracticeGroup::PrincipalParts)
                                         << words("parlato parlante parlando avere");
}

// Follows the learner's other windows through a sitting: set aside while a question stands, put
// back when the practice is closed or finished. The forms are searched for over the whole frame,
// so any window that still showed one would be caught.
void TestPracticeSitting::answersAreOffTheScreen()
{
    QFETCH(int, group);
    QFETCH(QStringList, forms);
    Program p;
    QVERIFY(p.start(twoVerbs()));
    // The learner's windows: the card and the table side by side, the compound tenses over them.
    p.card().loadAndShow(WindowState::Normal);
    p.table().activate();
    trigger(*p.frame, QStringLiteral("mnuVP"));
    CompoundWindow* compound = p.frame->compoundWindow();
    QVERIFY(compound && compound->isVisible());
    // The forms must be readable before the practice opens; otherwise finding none later would
    // prove nothing.
    QVERIFY(!answersAmong(textsOnScreen(p.frame.get()), forms).isEmpty());
    QList<QMdiSubWindow*> windows{&p.card(), &p.table(), compound};
    // Taken before the practice opens, as the state to which both the close and the end of the
    // sitting must return.
    QList<WindowLook> before;
    for (QMdiSubWindow* w : windows)
        before << lookOf(w);

    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {group});
    // Keeps the sitting to the card's verb, so credere is not asked and one group answered right
    // is enough to finish it.
    child<QRadioButton>(practiceWindow(p), QStringLiteral("optCard"))->setChecked(true);
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Question);
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("parlare"));
    QCOMPARE(answersAmong(textsOnScreen(p.frame.get()), forms), QStringList());
    QCOMPARE(QApplication::focusWidget(), practiceWindow(p)->answerField(0));

    // Checked, the card opened from the table between two questions; the next question sets it aside again.
    answer(p, QStringList(forms.size(), QStringLiteral("x")));
    p.card().activate();
    QVERIFY(p.card().isVisible() && !p.card().isMinimized());
    // Every answer was "x", so the whole group is asked again, and the card just opened would give
    // away all of it.
    click(*practiceWindow(p), QStringLiteral("cmdNext"));
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Question);
    QCOMPARE(answersAmong(textsOnScreen(p.frame.get()), forms), QStringList());

    // Closing the practice brings them back; opening it again sets them aside.
    clickCloseBox(practiceWindow(p));
    // The card was opened in the middle of the sitting, yet each window must return to its look
    // from before the practice, not to that later one.
    for (int w = 0; w < windows.size(); ++w)
        QCOMPARE(lookOf(windows[w]), before[w]);
    trigger(*p.frame, QStringLiteral("mnuVL"));
    QCOMPARE(answersAmong(textsOnScreen(p.frame.get()), forms), QStringList());

    // The question left by the close is still waiting. All its forms were missed, so all fields
    // are asked and the full list is typed.
    answer(p, forms);
    click(*practiceWindow(p), QStringLiteral("cmdNext"));
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Finished);
    // At the end, each as the learner left it, the practice in front.
    for (int w = 0; w < windows.size(); ++w)
        QCOMPARE(lookOf(windows[w]), before[w]);
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), practiceWindow(p));
}

// Plays a sitting with known mistakes and compares the end page with the store and with the
// record's chart. parlare gets 4 of 6 at first and credere 6 of 6, hence 10 of 12; two questions
// are answered and one is repeated.
void TestPracticeSitting::startAndEndTellTheNumbers()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    PracticeWindow* window = practiceWindow(p);
    auto* forms = child<QLabel>(window, QStringLiteral("lblDueForms"));
    QVERIFY(forms->isVisible());
    QCOMPARE(forms->text(),
             PracticeWindow::tr("1 件は 1 つの動詞の 1 つの時制（6 形、命令法は 5 形）か基本形（4 形）です。"));

    chooseGroups(p, {0});
    click(*window, QStringLiteral("cmdStart"));
    // parlare's present with two missed, credere's right, parlare's again.
    answer(p, words("parlo parli parlò parliamo parlatte parlano"));
    click(*window, QStringLiteral("cmdNext"));
    answer(p, words("credo credi crede crediamo credete credono"));
    click(*window, QStringLiteral("cmdNext"));
    // Only the third and fifth fields are asked now; answer() passes over the others. These forms
    // do not enter the score, which counts first answers.
    answer(p, words("parlo parli parla parliamo parlate parlano"));
    click(*window, QStringLiteral("cmdNext"));
    QCOMPARE(window->page(), PracticeWindow::Page::Finished);

    int tomorrow = 0;
    int week = 0;
    PracticeStore& store = p.frame->practice().store();
    QVERIFY(store.dueCount(p.frame->practice().today() + 1, &tomorrow));
    QVERIFY(store.dueCount(p.frame->practice().today() + 7, &week));
    // parlare's misses are due tomorrow, everything within the week.
    QCOMPARE(tomorrow, 1);
    // dueCount counts groups of a verb, not forms: the two misses in parlare make 1. The count for
    // the week includes tomorrow's, so credere brings it to 2.
    QCOMPARE(week, 2);
    const QStringList lines = text(p, QStringLiteral("lblSummary")).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], PracticeWindow::tr("%n 問に答えました（やり直しは %1 回）。", nullptr, 2).arg(1));
    // arg fills the lowest number first, so 10 goes to %1, the right ones, and 12 to %2, though %2
    // stands earlier in the sentence.
    QCOMPARE(lines[2], PracticeWindow::tr("初めの答えで %2 形のうち %1 形が正解でした。").arg(10).arg(12));
    QCOMPARE(lines[3], PracticeWindow::tr("復習は明日 %1 件、7 日のうちに %2 件です。").arg(1).arg(2));
    // The wording is also compared as written, since both sides of the comparisons above could
    // come from the same translation and be wrong together.
    if (Language::shown() == Language::Choice::Japanese) {
        QCOMPARE(lines[1], QStringLiteral("2 問に答えました（やり直しは 1 回）。"));
        QCOMPARE(lines[3], QStringLiteral("復習は明日 1 件、7 日のうちに 2 件です。"));
    }

    // 練習の記録 from the end page.
    auto* record = child<QPushButton>(window, QStringLiteral("cmdRecord"));
    QVERIFY(record->isVisible());
    record->click();
    PracticeStatsWindow* stats = p.frame->practiceRecordWindow();
    QVERIFY(stats && stats->isVisible());
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), stats);
    // The forecast is looked up by days from today, so 1 is tomorrow and must agree with the
    // store's count above.
    QCOMPARE(stats->chart()->data().forecast.value(1), 1);
}

// how selects the way the letter is entered, and typed is the whole field afterwards. All four
// ways lead to the same letter, Shift making it a capital.
void TestPracticeSitting::accentsGoToTheCaret_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the button") << "click"
                                << "parlò";
    QTest::newRow("the button with Shift") << "shift-click"
                                           << "parlÒ";
    QTest::newRow("Alt and its number") << "alt"
                                        << "parlò";
    QTest::newRow("Alt, Shift and its number") << "alt-shift"
                                               << "parlÒ";
}

// Uses the third field and not the first, so that a letter sent to a fixed field would show up.
// The first must stay empty.
void TestPracticeSitting::accentsGoToTheCaret()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    Program p;
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {0});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    PracticeWindow* window = practiceWindow(p);
    QLineEdit* first = window->answerField(0);
    QLineEdit* third = window->answerField(2);
    // In the third field, "parl" and a last letter; the caret before that letter.
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), third);
    typeInto(third, QStringLiteral("parlx"));
    // From "parlx" the caret goes to 4 and del removes the x, which leaves "parl". The accent then
    // goes in at 4 and the caret must end at 5.
    third->setCursorPosition(4);
    third->del();
    // The buttons are numbered from 0 and the keys from 1: ò is cmdAccent_4 and Alt+5.
    QToolButton* button = child<QToolButton>(window, QStringLiteral("cmdAccent_4"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("ò"));
    // Its lower right corner, in the window's coordinates, must lie inside the window, so the
    // button is not cut off at the edge.
    QVERIFY(window->rect().contains(button->mapTo(window, button->rect().bottomRight())));
    if (how == QLatin1String("click") || how == QLatin1String("shift-click"))
        QTest::mouseClick(button, Qt::LeftButton, how == QLatin1String("click") ? Qt::NoModifier : Qt::ShiftModifier);
    else
        QTest::keyClick(third, Qt::Key_5,
                        how == QLatin1String("alt") ? Qt::AltModifier : Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(third->text(), typed);
    QCOMPARE(first->text(), QString());
    // The keyboard stays in the field, after the letter.
    QCOMPARE(QApplication::focusWidget(), third);
    QCOMPARE(third->cursorPosition(), 5);

    // Each button has its letter and its key, which the start page's Alt and a number, hidden now, do not take.
    QList<bool> groups;
    // Noted before the Alt keys are pressed, because the same keys switch the group boxes on the
    // start page.
    for (int g = 0; g < PracticeGroup::Count; ++g)
        groups << child<QCheckBox>(window, QStringLiteral("chkGroup_%1").arg(g))->isChecked();
    const QString letters = QStringLiteral("àèéìòù");
    for (int a = 0; a < PracticeWindow::AccentCount; ++a) {
        first->setFocus(Qt::OtherFocusReason);
        first->clear();
        // The codes of the digit keys follow one another, so a = 0 gives Alt+1 and a = 5 gives
        // Alt+6. The field is emptied each time, so its text is just the one letter.
        QTest::keyClick(first, Qt::Key(Qt::Key_1 + a), Qt::AltModifier);
        QCOMPARE(first->text(), letters.mid(a, 1));
        QCOMPARE(child<QToolButton>(window, QStringLiteral("cmdAccent_%1").arg(a))->text(), letters.mid(a, 1));
    }
    // A box switched by its access key may change only after a short delay. Comparing at once
    // could miss a change still on its way.
    QTest::qWait(150);
    for (int g = 0; g < PracticeGroup::Count; ++g)
        QCOMPARE(child<QCheckBox>(window, QStringLiteral("chkGroup_%1").arg(g))->isChecked(), groups[g]);
}

// An empty shown means that the label must be hidden. A form of the verb is no meaning, and here
// parla would also be one of the answers asked.
void TestPracticeSitting::meaningInAnyScript_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Japanese") << "話す"
                              << "話す";
    QTest::newRow("English") << "to speak"
                             << "to speak";
    QTest::newRow("one English word") << "speak"
                                      << "speak";
    QTest::newRow("a form of the card's") << "parla"
                                          << "";
    QTest::newRow("a dash") << "-"
                            << "";
}

// The slot's text goes into the record through twoVerbs and must come out unchanged in lblMeaning,
// or not be shown at all.
void TestPracticeSitting::meaningInAnyScript()
{
    QFETCH(QString, slot);
    QFETCH(QString, shown);
    Program p;
    QVERIFY(p.start(twoVerbs(slot)));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {0});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("parlare"));
    auto* meaning = child<QLabel>(practiceWindow(p), QStringLiteral("lblMeaning"));
    QCOMPARE(meaning->isVisible(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(meaning->text(), shown);
}

// Checks the fit at three levels: each text in its rectangle, each rectangle in the chart, and the
// window in the child area. What the chart lacks in room must be made up by scrolling, not by
// squeezing it.
void TestPracticeSitting::recordFitsTheScreen()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    // A record with answers in every group.
    trigger(*p.frame, QStringLiteral("mnuVL"));
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    PracticeChart* chart = window->chart();
    QVERIFY(!chart->texts().isEmpty());
    const QRect whole(QPoint(0, 0), chart->size());
    for (const PracticeChart::Text& t : chart->texts()) {
        // Measured with the text's own font and flags. The result can grow beyond the rectangle
        // given, which is how a text too long for its place is found; the message then gives both
        // sizes.
        const QRect needed = QFontMetrics(t.font).boundingRect(t.rect, t.flags, t.text);
        QVERIFY2(t.rect.contains(needed), qPrintable(QStringLiteral("%1 needs %2×%3 in %4×%5")
                                                         .arg(t.text)
                                                         .arg(needed.width())
                                                         .arg(needed.height())
                                                         .arg(t.rect.width())
                                                         .arg(t.rect.height())));
        QVERIFY2(whole.contains(t.rect), qPrintable(t.text));
    }
    // The window within the child area; where the chart is larger than its room, it scrolls.
    const QRect area = p.frame->mdiArea()->viewport()->rect();
    QVERIFY(area.contains(window->geometry()));
    // The chart scrolls in its own area, between the commands and the confusions.
    auto* scroll = window->findChild<QScrollArea*>();
    QVERIFY(scroll);
    const QSize room = scroll->viewport()->size();
    // Each bar must be shown exactly when the chart exceeds the viewport in its direction.
    // Retried, as the layout may settle only after some events.
    QTRY_COMPARE(scroll->horizontalScrollBar()->isVisible(), chart->width() > room.width());
    QTRY_COMPARE(scroll->verticalScrollBar()->isVisible(), chart->height() > room.height());
    // However small the window, the chart keeps at least the size it asks for.
    QCOMPARE(chart->width() >= chart->sizeHint().width(), true);
    QCOMPARE(chart->height() >= chart->sizeHint().height(), true);
}

QTEST_MAIN(TestPracticeSitting)
#include "tst_practicesitting.moc"
