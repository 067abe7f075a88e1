// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"
#include "recordcontroller.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The program started as a user starts it, under a locale: what it shows is in the language the locale asks for.
namespace {

// Runs the program as a child process under a chosen locale and checks the language of what it
// reports having shown. The data function pairs each environment with the language and texts it
// should bring. The test writes a small record file into a temporary folder, and run() starts the
// driver there and sorts its output lines into a Shown. The checks go from coarse to fine: the run
// finished, the first language is right, the expected texts are there, and then texts of the other
// language are looked for.
struct Shown {
    // Comma-separated, first choice first; the test compares just the first item.
    QString languages;
    QStringList texts;
    QStringList messages;
    // Stays false on a timeout or when the driver stops before its "done" line, so a partial
    // report is not taken for a full one.
    bool done = false;
};

// Each entry of environment is NAME=value. A failure does not end the test here: it comes back as
// a Shown with done still false, which the caller must check before using the rest.
Shown run(const QStringList& environment, const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tester's own settings must go first: an inherited LC_ALL, for example, would outrank the
    // LANG that a row sets.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "QUINDARA_LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Split at the first '=', so "LANG=en_US.UTF-8" gives LANG and en_US.UTF-8, and a value
    // holding '=' itself would stay whole.
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(LANGUAGE_DRIVER), QStringList());
    Shown shown;
    // Also false when the driver could not be started. After the kill, the second wait lets the
    // process end before the QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return shown;
    }
    // A line is a kind, a space and a percent-encoded text: "text %26File" adds "&File" to texts.
    // Decoding comes after the split, so an encoded line break stays inside its text. The "done"
    // line has no space, hence the comparison with the whole line.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QByteArray kind = line.left(line.indexOf(' '));
        const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kind.size() + 1)));
        if (kind == "languages")
            shown.languages = text;
        else if (kind == "text")
            shown.texts << text;
        else if (kind == "message")
            shown.messages << text;
        else if (line == "done")
            shown.done = true;
    }
    return shown;
}

// Three Italian verbs: the user's data holds no Japanese, so any Japanese seen is the program's.
QByteArray threeVerbs()
{
    QByteArray bytes;
    for (const char* verb : {"parlare", "credere", "partire"}) {
        const QString infinitive = QString::fromLatin1(verb);
        // Each infinitive has seven letters, so left(4) is the stem: parlare gives parl, then
        // parlato, parlante, parlando and the forms parl0, parl1 and so on. Some results are not
        // real Italian (credato), which does not matter here.
        QStringList fields{infinitive, infinitive.left(4) + "ato", infinitive.left(4) + "ante", "avere",
                           infinitive.left(4) + "ando"};
        for (int j = 0; j < VerbRecord::FormCount; ++j)
            fields << QStringLiteral("%1%2").arg(infinitive.left(4)).arg(j);
        bytes += recordBytes(fields);
    }
    return bytes;
}

} // namespace

class TestProgramLanguage : public QObject {
    Q_OBJECT

private slots:
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
};

void TestProgramLanguage::languageFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("firstLanguage");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("expected");

    // Menus, the card's captions, a question, a notice, the about box and Qt's own buttons, in each language.
    const QStringList english{"&File",
                              "&Go",
                              "Verb Card",
                              "Revert",
                              "Infinitive",
                              "Imperative",
                              "[New entry]",
                              "This is the first verb.",
                              "Do you want to add a new conjugation table?",
                              "&Yes",
                              "&No"};
    const QStringList japanese{"ファイル(&F)", "移動(&M)",         "活用形登録",
                               "元に戻す",     "不定法",           "命令法",
                               "[新規登録]",   "先頭のデータです", "新しく活用表を追加します",
                               "はい(&Y)",     "いいえ(&N)"};
    // firstLanguage is what the system asks for, while english is what the program then shows; the
    // rows below keep the two apart.
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << "en-US" << true << english;
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << "ja-JP" << false << japanese;
    QTest::newRow("LANG=C.UTF-8 stays Japanese") << QStringList{"LANG=C.UTF-8"} << "C" << false << japanese;
    QTest::newRow("LANGUAGE=ja:en over LANG=en_US.UTF-8")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=ja:en"} << "ja" << false << japanese;
    QTest::newRow("LC_ALL=en_GB.UTF-8 over LANG=ja_JP.UTF-8")
        << QStringList{"LANG=ja_JP.UTF-8", "LC_ALL=en_GB.UTF-8"} << "en-GB" << true << english;
    // The override changes the texts but not the system's list: ja-JP still comes first although
    // the program speaks English.
    QTest::newRow("QUINDARA_LANGUAGE=en over LANG=ja_JP.UTF-8")
        << QStringList{"LANG=ja_JP.UTF-8", "QUINDARA_LANGUAGE=en"} << "ja-JP" << true << english;
    QTest::newRow("QUINDARA_LANGUAGE=ja over LANG=en_US.UTF-8")
        << QStringList{"LANG=en_US.UTF-8", "QUINDARA_LANGUAGE=ja"} << "en-US" << false << japanese;
}

void TestProgramLanguage::languageFollowsTheLocale()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, firstLanguage);
    QFETCH(bool, english);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(RecordController::DataFileName), threeVerbs()));
    const Shown shown = run(environment, folder.path());
    // Checked first, because after a timeout the lists are empty and the later failures would
    // mislead.
    QVERIFY2(shown.done, "the program did not go through its windows");
    QCOMPARE(shown.languages.section(QLatin1Char(','), 0, 0), firstLanguage);

    // Captions and message texts are searched together, since the expected lists mix both.
    const QStringList all = shown.texts + shown.messages;
    for (const QString& text : expected)
        QVERIFY2(all.contains(text), qPrintable(text));
    // The about box and the search window were opened.
    QVERIFY2(shown.messages.filter(english ? "Interface language: English" : "表示言語: 日本語").size() == 1,
             qPrintable(shown.messages.join(QLatin1Char('|'))));
    QVERIFY(shown.texts.contains(english ? "Find Forms" : "活用形の検索"));

    // The ranges cover Japanese punctuation and kana, the common ideographs, and the full- and
    // half-width forms. Static, so the pattern is built once for all rows.
    static const QRegularExpression japaneseCharacter(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    if (english) {
        for (const QString& text : all)
            QVERIFY2(!japaneseCharacter.match(text).hasMatch(), qPrintable(text));
    } else {
        // Japanese as today: none of the English texts.
        for (const QString& text : QStringList{"&File", "Verb Card", "This is the first verb.", "&Yes"})
            QVERIFY2(!all.contains(text), qPrintable(text));
    }
}

// This process shows no window itself; the child has its own application object, so a core
// application is enough here.
QTEST_GUILESS_MAIN(TestProgramLanguage)
#include "tst_programlanguage.moc"
