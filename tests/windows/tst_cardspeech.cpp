// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "speaker.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Drives the card's spoken words through the whole program: Ctrl+Space in a field, the same
// command from the field's context menu, and machines with and without a sound output. Every test
// starts from init, which loads one stored verb and brings the card up. The frame's speaker is
// looked at only after a first request has been made, and signal spies are attached to it then, so
// what they count or time is a later request.
const int PresentIo = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0);
const int PresentLoro = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 5);

// A one-record file. The present forms are stored without an accent and capitò with its own, so a
// test can tell an accent added for speech from one already on the card.
QByteArray capitare()
{
    QStringList fields(VerbRecord::FieldCount);
    fields[0] = QStringLiteral("capitare");
    fields[PresentIo] = QStringLiteral("capito");
    fields[PresentLoro] = QStringLiteral("capitano");
    fields[VerbRecord::formField(VerbRecord::Tense::RemotePast, 2)] = QStringLiteral("capitò");
    return recordBytes(fields);
}

QLabel* status(Program& p)
{
    return p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
}

// The key is sent to this field directly; the focus is set first because the command acts on the
// word the keyboard is in.
void pressCtrlSpace(QLineEdit* field)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space, Qt::ControlModifier);
}

} // namespace

class TestCardSpeech : public QObject {
    Q_OBJECT

private slots:
    void init();
    void ctrlSpaceSaysTheForm_data();
    void ctrlSpaceSaysTheForm();
    void contextMenuSaysTheForm();
    void silentOutputToldOnce();
    void playsOnTheOutput();

private:
    // Replaced by init before each test row, so no row sees the speaker, status text or typing of
    // another.
    std::unique_ptr<Program> m_program;
};

// With a stored record the card starts as an icon, hence the click on the toolbar button. A
// failure here keeps the test row from running.
void TestCardSpeech::init()
{
    m_program = std::make_unique<Program>();
    QVERIFY(m_program->start(capitare()));
    auto* show = m_program->frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_1"));
    QVERIFY(show);
    QTest::mouseClick(show, Qt::LeftButton);
}

void TestCardSpeech::ctrlSpaceSaysTheForm_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("third plural spelled like the noun") << PresentLoro << QStringLiteral("càpitano");
    QTest::newRow("io, stressed where the spelling hides it") << PresentIo << QStringLiteral("càpito");
    QTest::newRow("an accent of the card's own")
        << VerbRecord::formField(VerbRecord::Tense::RemotePast, 2) << QStringLiteral("capitò");
    QTest::newRow("the infinitive as it stands") << 0 << QStringLiteral("capitare");
}

// The synthesiser is given the accent; the card keeps what the user typed.
void TestCardSpeech::ctrlSpaceSaysTheForm()
{
    QFETCH(int, field);
    QFETCH(QString, spoken);
    Program& p = *m_program;
    // Kept to prove at the end that speaking did not write the accented spelling into the field.
    const QString shown = p.field(field)->text();
    // The speech is made by the first press; the second one is watched.
    QElapsedTimer first;
    first.start();
    pressCtrlSpace(p.field(field));
    qInfo("first key press, the speech made: %.2f ms", double(first.nsecsElapsed()) / 1e6);
    QVERIFY(p.frame->speaker());
    QSignalSpy said(p.frame->speaker(), &Speaker::speaking);
    QElapsedTimer clock;
    clock.start();
    pressCtrlSpace(p.field(field));
    // No wait comes before this count: the signal has to be emitted while the key press is still
    // being handled.
    QCOMPARE(said.size(), 1);
    qInfo("key press to samples made: %.2f ms", double(clock.nsecsElapsed()) / 1e6);
    QCOMPARE(said.first().first().toString(), spoken);
    QCOMPARE(p.field(field)->text(), shown);
}

void TestCardSpeech::contextMenuSaysTheForm()
{
    Program& p = *m_program;
    QLineEdit* field = p.field(PresentLoro);
    field->setFocus();
    // The Keyboard reason opens the menu as the menu key would, without a mouse press that could
    // move the caret.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                            field->mapToGlobal(field->rect().center()));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* hear = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("読み上げる"))
            hear = action;
    }
    QVERIFY(hear);
    QCOMPARE(hear->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    // The edit entries are still there above it.
    QVERIFY(menu->actions().size() > 2);
    menu->close();
    // The first trigger gets the speaker made; only the second is counted.
    hear->trigger();
    QVERIFY(p.frame->speaker());
    QSignalSpy said(p.frame->speaker(), &Speaker::speaking);
    hear->trigger();
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("càpitano"));
}

// With no sound output, one status text says why; words after it say nothing, and no message box comes up.
void TestCardSpeech::silentOutputToldOnce()
{
    if (Speaker::hasOutput())
        QSKIP("this machine has a sound output");
    Program& p = *m_program;
    QLabel* text = status(p);
    QVERIFY(text);
    pressCtrlSpace(p.field(PresentLoro));
    QVERIFY(text->isVisible());
    QVERIFY(!text->text().isEmpty());
    // Emptied so that any text found after the next three presses must have come from them.
    text->clear();
    for (int field : {PresentIo, PresentLoro, 0})
        pressCtrlSpace(p.field(field));
    QVERIFY(text->text().isEmpty());
    QVERIFY(p.boxes.shown.isEmpty());
}

// Where there is a sound output the samples reach it, again and again, without a status text.
void TestCardSpeech::playsOnTheOutput()
{
    if (!Speaker::hasOutput())
        QSKIP("this machine has no sound output");
    Program& p = *m_program;
    QElapsedTimer clock;
    clock.start();
    pressCtrlSpace(p.field(PresentLoro));
    qInfo("first key press, the speech made and started: %.2f ms", double(clock.nsecsElapsed()) / 1e6);
    QVERIFY(p.frame->speaker());
    QSignalSpy playing(p.frame->speaker(), &Speaker::playing);
    QSignalSpy played(p.frame->speaker(), &Speaker::played);
    // Waits out the word started before the spies existed, so its end is not taken for that of the
    // first word in the loop.
    QVERIFY(played.wait(5000));
    // Word after word, each stream plays to its end.
    for (int field : {PresentIo, PresentLoro, PresentIo}) {
        playing.clear();
        played.clear();
        clock.restart();
        pressCtrlSpace(p.field(field));
        // The signal may already have come during the key press, and wait would then look for
        // another one.
        QVERIFY(!playing.isEmpty() || playing.wait(2000));
        qInfo("key press to the output playing: %.2f ms", double(clock.nsecsElapsed()) / 1e6);
        QVERIFY(played.wait(5000));
    }
    QVERIFY(status(p)->text().isEmpty());
}

QTEST_MAIN(TestCardSpeech)
#include "tst_cardspeech.moc"
