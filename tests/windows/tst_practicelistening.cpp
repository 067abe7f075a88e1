// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicewindowfixture.h"

#include "practice.h"
#include "practicewindow.h"
#include "speaker.h"
#include "typing.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

// The practice heard: a dictation sitting through the window, each form said as its field takes the keyboard and
// judged with its accent, its memory apart from the typed recall's; the forms heard after the check, and the wrong
// ones said at the check when asked. What is said is read from the speaker's signal, so no sound device is needed.

namespace {

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

QByteArray parlare()
{
    return recordBytes(words("parlare parlato parlante avere parlando "
                             "parlo parli parla parliamo parlate parlano "
                             "parlavo parlavi parlava parlavamo parlavate parlavano "
                             "parlerò parlerai parlerà parleremo parlerete parleranno "
                             "parli parli parli parliamo parliate parlino "
                             "parlassi parlassi parlasse parlassimo parlaste parlassero "
                             "parlerei parleresti parlerebbe parleremmo parlereste parlerebbero "
                             "parlai parlasti parlò parlammo parlaste parlarono "
                             "話す parla parli parliamo parlate parlino"));
}

QStringList texts(const QSignalSpy& spy)
{
    QStringList said;
    for (const QList<QVariant>& arguments : spy)
        said << arguments.first().toString();
    return said;
}

// Opens the practice on parlare's one group of the given tense, in 聞き取り or not.
PracticeWindow* openOn(Program& p, VerbRecord::Tense tense, bool listening)
{
    trigger(*p.frame, QStringLiteral("mnuVL"));
    PracticeWindow* window = p.frame->practiceWindow();
    for (int g = 0; g < PracticeGroup::Count; ++g)
        child<QCheckBox>(window, QStringLiteral("chkGroup_%1").arg(g))->setChecked(g == int(tense));
    child<QCheckBox>(window, QStringLiteral("chkListening"))->setChecked(listening);
    return window;
}

} // namespace

class TestPracticeListening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { makeLexiconTable(); }
    void dictationJudgesWhatWasHeard();
    void formsHeardAfterTheCheck_data();
    void formsHeardAfterTheCheck();
};

void TestPracticeListening::dictationJudgesWhatWasHeard()
{
    Program p;
    QVERIFY(p.start(parlare()));
    if (!p.frame->speech().engine().isReady())
        QSKIP("espeak-ng's Italian voice is not installed");
    QSignalSpy said(p.frame->speaker(), &Speaker::speaking);
    PracticeWindow* window = openOn(p, VerbRecord::Tense::RemotePast, true);
    QVERIFY(child<QCheckBox>(window, QStringLiteral("chkListening"))->isEnabled());
    QCOMPARE(window->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 1 件"));
    click(*window, QStringLiteral("cmdStart"));
    QCOMPARE(window->page(), PracticeWindow::Page::Question);
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblVerb"))->text(), QStringLiteral("parlare"));
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblHeading"))->text(), QStringLiteral("直説法（遠過去）"));
    QCOMPARE(window->answerField(2)->accessibleName(), QStringLiteral("直説法（遠過去） lui/lei"));
    QVERIFY(child<QPushButton>(window, QStringLiteral("cmdHearAgain"))->isVisible());
    // The drill's own notice where nothing can be heard.
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblSpeechNotice"))->isVisible(), !Speaker::hasOutput());

    // The first form as its field takes the keyboard, again with Space in the empty field or the button.
    QCOMPARE(texts(said), QStringList{"parlai"});
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(window->answerField(0), Qt::Key_Space);
    qInfo("Space to the samples made: %.2f ms", double(clock.nsecsElapsed()) / 1e6);
    click(*window, QStringLiteral("cmdHearAgain"));
    QCOMPARE(texts(said), (QStringList{"parlai", "parlai", "parlai"}));
    QVERIFY(window->answerField(0)->text().isEmpty());
    QVERIFY(window->answerField(0)->hasFocus());
    said.clear();

    // Each form heard is typed; parlo for parlò.
    const QStringList typed = words("parlai parlasti parlo parlammo parlaste parlarono");
    for (int i = 0; i < typed.size(); ++i) {
        typeInto(window->answerField(i), typed[i]);
        QTest::keyClick(window->answerField(i), Qt::Key_Return);
    }
    QCOMPARE(texts(said), words("parlasti parlò parlammo parlaste parlarono"));
    QCOMPARE(window->page(), PracticeWindow::Page::Question);
    const QStringList marks{"○", "○", "× parlò", "○", "○", "○"};
    for (int i = 0; i < marks.size(); ++i)
        QCOMPARE(plain(child<QLabel>(window, QStringLiteral("lblVerdict_%1").arg(i))->text()), marks[i]);
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblNote_2"))->text(), QStringLiteral("直説法（現在） io の形です"));
    QVERIFY(child<QPushButton>(window, QStringLiteral("cmdHearAgain"))->isHidden());

    // The missed form slower, a right one at the usual pace.
    said.clear();
    auto* hearMissed = child<QToolButton>(window, QStringLiteral("cmdHear_2"));
    QVERIFY(hearMissed->isVisible());
    QCOMPARE(hearMissed->toolTip(), QStringLiteral("ゆっくりもう一度聞く（Ctrl+Space）"));
    hearMissed->click();
    QCOMPARE(p.frame->speaker()->pace(), Speaker::Pace::Slow);
    QTest::keyClick(window->answerField(0), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(p.frame->speaker()->pace(), Speaker::Pace::Normal);
    QCOMPARE(texts(said), (QStringList{QString::fromUtf8("parlò"), "parlai"}));

    // The dictation's memory of the forms; the typed recall's of the same forms is untouched.
    PracticeStore& store = p.frame->practice().store();
    const PracticeGroup group{1, int(VerbRecord::Tense::RemotePast)};
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group, &states, Drills::Dictation));
    QCOMPARE(states.size(), 6);
    QCOMPARE(states[2].dueDay - p.frame->practice().today(), 1);
    QVERIFY(states[0].dueDay - p.frame->practice().today() > 1);
    QVERIFY(store.states(group, &states, Drills::TypedRecall));
    QVERIFY(states.isEmpty());

    // The group missed comes back, asking only the form missed, which is said anew.
    said.clear();
    click(*window, QStringLiteral("cmdNext"));
    QCOMPARE(window->page(), PracticeWindow::Page::Question);
    QCOMPARE(texts(said), QStringList{QString::fromUtf8("parlò")});
}

void TestPracticeListening::formsHeardAfterTheCheck_data()
{
    QTest::addColumn<bool>("readAnswers");
    QTest::addColumn<QStringList>("saidAtCheck");
    // Without a sound output the first one is all that is said: the next waits for it to have played.
    QTest::newRow("read at the check") << true << QStringList{"parli"};
    QTest::newRow("not read") << false << QStringList{};
}

void TestPracticeListening::formsHeardAfterTheCheck()
{
    QFETCH(bool, readAnswers);
    QFETCH(QStringList, saidAtCheck);
    if (Speaker::hasOutput())
        QSKIP("with a sound output the next wrong answer is said once the first has played");
    Program p;
    QVERIFY(p.start(parlare()));
    if (!p.frame->speech().engine().isReady())
        QSKIP("espeak-ng's Italian voice is not installed");
    QSignalSpy said(p.frame->speaker(), &Speaker::speaking);
    PracticeWindow* window = openOn(p, VerbRecord::Tense::IndicativePresent, false);
    child<QCheckBox>(window, QStringLiteral("chkReadAnswers"))->setChecked(readAnswers);
    click(*window, QStringLiteral("cmdStart"));
    QVERIFY(child<QPushButton>(window, QStringLiteral("cmdHearAgain"))->isHidden());
    // The typed recall gives nothing away before the check.
    QTest::keyClick(window->answerField(0), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(child<QToolButton>(window, QStringLiteral("cmdHear_0"))->isHidden());
    const QStringList typed = words("parlo parlì parla parliamo x parlano");
    for (int i = 0; i < typed.size(); ++i) {
        typeInto(window->answerField(i), typed[i]);
        QTest::keyClick(window->answerField(i), Qt::Key_Return);
    }
    QCOMPARE(texts(said), saidAtCheck);
    said.clear();
    auto* hear = child<QToolButton>(window, QStringLiteral("cmdHear_4"));
    QVERIFY(hear->isVisible());
    QCOMPARE(hear->toolTip(), QStringLiteral("正しい形を聞く（Ctrl+Space）"));
    hear->click();
    QCOMPARE(p.frame->speaker()->pace(), Speaker::Pace::Normal);
    QTest::keyClick(window->answerField(0), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(texts(said), (QStringList{"parlate", "parlo"}));
}

QTEST_MAIN(TestPracticeListening)
#include "tst_practicelistening.moc"
