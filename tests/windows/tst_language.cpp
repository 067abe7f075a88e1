// SPDX-License-Identifier: GPL-2.0-or-later
#include "language.h"
#include "messages.h"

#include <QCoreApplication>
#include <QTest>

// Checks which interface language gets chosen and whether a chosen translation really takes
// effect. The first test is a table of language lists and override strings passed straight to
// Language::choose, which hands back a choice to compare. The other two construct a
// Language::Translation, a scope object, and then read back the program's messages and one of Qt's
// button texts. The language shown is state of the whole process, so a Translation must stay alive
// while texts are compared and be gone before the next one is made.
Q_DECLARE_METATYPE(Language::Choice)

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void translationsOfEachLanguage_data();
    void translationsOfEachLanguage();
    void leavingTheTranslationRestoresJapanese();
};

void TestLanguage::choice_data()
{
    // A row's values are streamed in the order of these columns, and QFETCH later finds them by
    // these names and types.
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("override");
    QTest::addColumn<Language::Choice>("expected");

    using Language::Choice;
    const QStringList english{"en-US", "en-Latn-US", "en"};
    const QStringList japanese{"ja-JP", "ja-Jpan-JP", "ja"};
    // What QLocale::uiLanguages() gives for LANG=C.UTF-8, or with no locale at all.
    QTest::newRow("C locale stays Japanese") << QStringList{"C"} << QString() << Choice::Japanese;
    // An empty list has nothing to match and must end at the same default as "C".
    QTest::newRow("no languages at all") << QStringList() << QString() << Choice::Japanese;
    QTest::newRow("LANG=en_US") << english << QString() << Choice::English;
    QTest::newRow("LANG=ja_JP") << japanese << QString() << Choice::Japanese;
    QTest::newRow("LANGUAGE=ja:en") << QStringList{"ja", "ja-Jpan-JP", "ja-JP", "en", "en-US"} << QString()
                                    << Choice::Japanese;
    QTest::newRow("LANGUAGE=en_GB:ja") << QStringList{"en-GB", "en-Latn-GB", "ja", "ja-JP"} << QString()
                                       << Choice::English;
    QTest::newRow("French, then English") << QStringList{"fr", "fr-FR", "en", "en-US"} << QString() << Choice::English;
    QTest::newRow("French, then Japanese, then English")
        << QStringList{"fr-FR", "ja-JP", "en-US"} << QString() << Choice::Japanese;
    QTest::newRow("German alone stays Japanese") << QStringList{"de-DE", "de"} << QString() << Choice::Japanese;
    // A language whose code only begins with "en" or "ja" is neither.
    QTest::newRow("Enga is not English") << QStringList{"enq", "ja"} << QString() << Choice::Japanese;
    QTest::newRow("Jamaican Creole is not Japanese") << QStringList{"jam", "en"} << QString() << Choice::English;
    // From here the override is filled in, each time against a list that alone would give the
    // other answer, except in the last two rows.
    QTest::newRow("QUINDARA_LANGUAGE=en over Japanese") << japanese << "en" << Choice::English;
    QTest::newRow("QUINDARA_LANGUAGE=ja over English") << english << "ja" << Choice::Japanese;
    QTest::newRow("QUINDARA_LANGUAGE=en over C") << QStringList{"C"} << "en" << Choice::English;
    // Capitals, an underscore and a region must not hide the "en" at the front.
    QTest::newRow("QUINDARA_LANGUAGE=EN_us") << japanese << "EN_us" << Choice::English;
    // With "fr" ignored the list decides; falling to the Japanese default instead would fail the
    // row.
    QTest::newRow("QUINDARA_LANGUAGE of another language is passed over") << english << "fr" << Choice::English;
    // This string is empty but not null, unlike the QString() of the first rows.
    QTest::newRow("empty QUINDARA_LANGUAGE is passed over") << english << "" << Choice::English;
}

void TestLanguage::choice()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, override);
    QFETCH(Language::Choice, expected);

    QCOMPARE(Language::choose(uiLanguages, override), expected);
}

void TestLanguage::translationsOfEachLanguage_data()
{
    QTest::addColumn<Language::Choice>("choice");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("aboutEnds");

    QTest::newRow("English") << Language::Choice::English << "Do you want to save your changes?"
                             << "&Yes"
                             << "Interface language: English";
    QTest::newRow("Japanese") << Language::Choice::Japanese << "変更を保存しますか？"
                              << "はい(&Y)"
                              << "表示言語: 日本語";
}

void TestLanguage::translationsOfEachLanguage()
{
    QFETCH(Language::Choice, choice);
    QFETCH(QString, question);
    QFETCH(QString, yes);
    QFETCH(QString, aboutEnds);

    // Kept in a named variable until the function ends; a failed check returns early and still
    // destroys it.
    const Language::Translation translation(choice);
    QVERIFY(translation.complete());
    QCOMPARE(Language::shown(), choice);
    QCOMPARE(Messages::saveEdits(), question);
    QVERIFY2(Messages::about(QString(), QString()).endsWith(aboutEnds),
             qPrintable(Messages::about(QString(), QString())));
    // Qt's own buttons speak the same language.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}

void TestLanguage::leavingTheTranslationRestoresJapanese()
{
    {
        // The inner block ends the translation's life before the checks below.
        const Language::Translation translation(Language::Choice::English);
        QCOMPARE(Messages::firstRecord(), QStringLiteral("This is the first verb."));
    }
    QCOMPARE(Language::shown(), Language::Choice::Japanese);
    QCOMPARE(Messages::firstRecord(), QStringLiteral("先頭のデータです"));
    // Without a translator Qt returns the source text, so its button reads "&Yes" here and not
    // "はい(&Y)" as under the Japanese translation.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// Nothing here draws, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
