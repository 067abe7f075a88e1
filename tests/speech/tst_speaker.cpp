// SPDX-License-Identifier: GPL-2.0-or-later
#include "speaker.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Checks how the rate and voice in the settings, the slow pace and a missing sound output show in
// a Speaker. A test stores its settings first and makes the Speaker afterwards, then reads the
// effect off the engine: the length of the synthesised sound, the voice's name or the phonemes.
// The settings are shared by all tests, so initTestCase moves them to a temporary directory and
// init empties them before every test and every data row. Without the move, that clearing would
// reach the user's own settings.
class TestSpeaker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rateFromTheSettings_data();
    void rateFromTheSettings();
    void slowerSecondHearing();
    void voiceFromTheSettings_data();
    void voiceFromTheSettings();
    void unknownVoiceFallsBack();
    void noOutputToldOnce();

private:
    QTemporaryDir m_config;
};

void TestSpeaker::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must come before the first QSettings of the run: a new path does not reach objects that
    // already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
}

void TestSpeaker::init()
{
    QSettings(Speaker::settingsName(), Speaker::settingsName()).clear();
}

void TestSpeaker::rateFromTheSettings_data()
{
    QTest::addColumn<int>("slow");
    QTest::addColumn<int>("fast");
    QTest::newRow("the bounds") << 80 << 450;
    // 200 to 120 is a ratio of about 1.67, which leaves room above the 1.25 the test asks for.
    QTest::newRow("about the default") << 120 << 200;
}

// A word at the slower rate lasts longer.
void TestSpeaker::rateFromTheSettings()
{
    QFETCH(int, slow);
    QFETCH(int, fast);
    // The temporary QSettings is gone, its value stored, before the Speaker of the next line is
    // made, and each rate gets a Speaker of its own.
    auto length = [](int rate) {
        QSettings(Speaker::settingsName(), Speaker::settingsName()).setValue(Speaker::rateKey(), rate);
        Speaker speaker;
        return speaker.engine().synthesize(QStringLiteral("parleremmo")).size();
    };
    const qsizetype slowLength = length(slow);
    const qsizetype fastLength = length(fast);
    // With a fast length of 0, any sound at all would pass the ratio below.
    QVERIFY(fastLength > 0);
    // Integer arithmetic: for a fast length of 1000 the slow one must be above 1250.
    QVERIFY2(slowLength > fastLength * 5 / 4, qPrintable(QStringLiteral("%1 %2").arg(slowLength).arg(fastLength)));
}

// The slow pace is slower than the settings' rate and leaves it as it was for the next word.
void TestSpeaker::slowerSecondHearing()
{
    QSettings(Speaker::settingsName(), Speaker::settingsName()).setValue(Speaker::rateKey(), 180);
    Speaker speaker;
    QSignalSpy said(&speaker, &Speaker::speaking);
    // synthesize is given no pace, so its length shows the one say has just left in the engine.
    auto length = [&speaker](Speaker::Pace pace) {
        speaker.say(QStringLiteral("parleremmo"), pace);
        return speaker.engine().synthesize(QStringLiteral("parleremmo")).size();
    };
    const qsizetype normal = length(Speaker::Pace::Normal);
    const qsizetype slow = length(Speaker::Pace::Slow);
    // Counted before the last line of the test, which speaks a third time.
    QCOMPARE(said.size(), 2);
    QVERIFY2(slow > normal * 5 / 4, qPrintable(QStringLiteral("%1 %2").arg(slow).arg(normal)));
    // Spoken after the slow word on the same Speaker, so a pace that stuck would show here. The
    // length may differ from the first by less than a tenth, either way.
    QVERIFY(qAbs(length(Speaker::Pace::Normal) - normal) < normal / 10);
}

void TestSpeaker::voiceFromTheSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("voice");
    QTest::newRow("a variant") << "it+f3"
                               << "it+f3";
    QTest::newRow("another variant") << "it+m2"
                                     << "it+m2";
    QTest::newRow("unknown, so the plain voice") << "no-such-voice"
                                                 << "it";
    QTest::newRow("another language's voice is not taken") << "de"
                                                           << "it";
}

void TestSpeaker::voiceFromTheSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, voice);
    QSettings(Speaker::settingsName(), Speaker::settingsName()).setValue(Speaker::voiceKey(), setting);
    Speaker speaker;
    QCOMPARE(speaker.engine().voice(), voice);
    // The name alone does not prove that the voice can speak.
    QVERIFY(!speaker.engine().synthesize(QStringLiteral("parlo")).isEmpty());
}

void TestSpeaker::unknownVoiceFallsBack()
{
    const QStringList voices = SpeechEngine::italianVoices();
    QVERIFY(voices.contains(QStringLiteral("it")));
    QVERIFY(voices.contains(QStringLiteral("it+f3")));
    QSettings(Speaker::settingsName(), Speaker::settingsName())
        .setValue(Speaker::voiceKey(), QStringLiteral("no-such-voice"));
    Speaker speaker;
    QVERIFY(speaker.engine().isReady());
    // Being ready is not enough: the voice fallen back to must also read an Italian accent, here
    // the stressed final vowel of parlò.
    QCOMPARE(SpeechEngine::stressOf(speaker.engine().phonemes(QStringLiteral("parlò"))).quality, QLatin1Char('o'));
}

// With nowhere to play, every word is silent and the reason comes once, not once per word.
void TestSpeaker::noOutputToldOnce()
{
    if (Speaker::hasOutput())
        QSKIP("this machine has a sound output");
    Speaker speaker;
    QSignalSpy told(&speaker, &Speaker::unavailable);
    for (const char* word : {"parlo", "parlò", "capitano"})
        speaker.say(QString::fromUtf8(word));
    QCOMPARE(told.size(), 1);
    // Taking the first signal's first argument relies on the count above, which ends the test when
    // there is no signal.
    QVERIFY(!told.first().first().toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestSpeaker)
#include "tst_speaker.moc"
