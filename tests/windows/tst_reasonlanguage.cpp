// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvsource.h"
#include "language.h"
#include "practicestore.h"
#include "systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Provokes refused opens and takes bare errno values, then compares the text the program gives for
// them with fixed Japanese and English wording. The data-driven tests put a Language::Translation
// in place first and keep it alive until the last text is compared. The two file tests build the
// refusing path in a temporary folder, open it inside an Unprivileged scope so that permission
// bits count even under root, and read the failure kind and message back from the object. The last
// test skips the files and hands error numbers straight to SystemError.
Q_DECLARE_METATYPE(CsvSource::Failure)

// The reason under a message is worded in the language the program runs in, never in the C library's English
// under the Japanese program.
class TestReasonLanguage : public QObject {
    Q_OBJECT

private slots:
    void csvOpenFailureInTheProgramsLanguage_data();
    void csvOpenFailureInTheProgramsLanguage();
    void practiceStoreFailureInTheProgramsLanguage_data();
    void practiceStoreFailureInTheProgramsLanguage();
    void reasonOfAnErrorNumber_data();
    void reasonOfAnErrorNumber();
};

namespace {

// Root opens any file; the open that must be refused runs as nobody meanwhile.
class Unprivileged {
public:
    // The && chain calls seteuid only when the effective user is root, so a run as an ordinary
    // user changes nothing. seteuid leaves the real and saved ids alone, which is what lets the
    // destructor go back to 0.
    Unprivileged() : m_dropped(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~Unprivileged()
    {
        // Going on as user 65534 would make later tests fail for reasons of their own, so the
        // whole run is aborted.
        if (m_dropped && ::seteuid(0) != 0)
            qFatal("cannot take root back");
    }
    // A copy would take root back when it dies, while the first object's scope still counts on
    // being without it.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    // True only if the constructor really changed the user, so the destructor undoes just that.
    bool m_dropped;
};

// isLetter() leaves out digits, punctuation and line breaks, and the 0x80 bound leaves out kana
// and kanji: "Permission denied" gives true, "許可がありません" gives false.
bool holdsLatinLetters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
}

} // namespace

// The folder rows expect error 0 and a full sentence naming the file, while the other rows expect
// an errno and its bare reason.
void TestReasonLanguage::csvOpenFailureInTheProgramsLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<CsvSource::Failure>("failure");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    const QStringList japanese{"ja-JP", "ja-Jpan-JP", "ja"};
    const QStringList english{"en-US", "en-Latn-US", "en"};
    QTest::newRow("ja_JP: a missing file") << japanese << "missing" << CsvSource::Failure::Unreadable << ENOENT
                                           << "ファイルまたはディレクトリがありません";
    QTest::newRow("ja_JP: a folder") << japanese << "folder" << CsvSource::Failure::NotRegular << 0
                                     << "verbs.csv は通常のファイルではありません。";
    QTest::newRow("ja_JP: no permission")
        << japanese << "unreadable" << CsvSource::Failure::Unreadable << EACCES << "許可がありません";
    QTest::newRow("en_US: a missing file")
        << english << "missing" << CsvSource::Failure::Unreadable << ENOENT << "No such file or directory";
    QTest::newRow("en_US: a folder") << english << "folder" << CsvSource::Failure::NotRegular << 0
                                     << "verbs.csv is not a regular file.";
    QTest::newRow("en_US: no permission")
        << english << "unreadable" << CsvSource::Failure::Unreadable << EACCES << "Permission denied";
}

void TestReasonLanguage::csvOpenFailureInTheProgramsLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, kind);
    QFETCH(CsvSource::Failure, failure);
    QFETCH(int, error);
    QFETCH(QString, reason);

    // QTemporaryDir makes its folder for the owner alone. Left so, user 65534 could not enter it,
    // and the missing and folder rows would end in EACCES too.
    QTemporaryDir folder;
    // Open to all, so that only the file itself refuses nobody.
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
    const QString path = folder.filePath(QStringLiteral("verbs.csv"));
    // The kind "missing" matches neither branch, so nothing exists at the path.
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    // The file is written before its mode becomes 0, since that mode shuts out an owner who is not
    // root as well.
    if (kind == "unreadable") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("parlare\n");
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    }

    const Language::Translation translation(Language::choose(uiLanguages, QString()));
    QVERIFY(translation.complete());
    CsvSource source;
    {
        // The inner block gives root back before the comparisons, and also when QVERIFY returns
        // early, because the destructor runs either way.
        const Unprivileged unprivileged;
        QVERIFY(!source.open(path));
    }
    QCOMPARE(source.failure(), failure);
    QCOMPARE(source.systemError(), error);
    QCOMPARE(source.errorString(), reason);
    // The file's own name is Latin in both languages, so it is taken out before looking for stray
    // English.
    if (Language::shown() == Language::Choice::Japanese)
        QVERIFY2(!holdsLatinLetters(source.errorString().remove(QStringLiteral("verbs.csv"))),
                 qPrintable(source.errorString()));
}

// A message is the store's own sentence, a line break, then the system's reason; only the second
// line differs between the two kinds.
void TestReasonLanguage::practiceStoreFailureInTheProgramsLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    const QStringList japanese{"ja-JP", "ja-Jpan-JP", "ja"};
    const QStringList english{"en-US", "en-Latn-US", "en"};
    QTest::newRow("ja_JP: a folder that is not there")
        << japanese << "missing"
        << "練習の記録に書き込めません。\nファイルまたはディレクトリがありません";
    QTest::newRow("ja_JP: a folder nobody may write in") << japanese << "readonly"
                                                         << "練習の記録に書き込めません。\n許可がありません";
    QTest::newRow("en_US: a folder that is not there")
        << english << "missing"
        << "Cannot write the practice record.\nNo such file or directory";
    QTest::newRow("en_US: a folder nobody may write in") << english << "readonly"
                                                         << "Cannot write the practice record.\nPermission denied";
}

// The practice record's reasons come through the same wording as every other file's.
void TestReasonLanguage::practiceStoreFailureInTheProgramsLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir folder;
    // 0555 still lets a user list and enter the folder but not create a file in it, and this holds
    // for an owner who is not root too.
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), kind == "readonly" ? 0555 : 0755) == 0);
    // "gone" is not created, so the missing kind fails on the parent folder, while the readonly
    // kind fails on the right to write.
    const QString path = kind == "missing" ? folder.filePath(QStringLiteral("gone/morvane-practice.sqlite"))
                                           : folder.filePath(QStringLiteral("morvane-practice.sqlite"));
    const Language::Translation translation(Language::choose(uiLanguages, QString()));
    QVERIFY(translation.complete());
    PracticeStore store(QStringLiteral("reasonlanguage"));
    {
        const Unprivileged unprivileged;
        QVERIFY(!store.open(path, 0600));
    }
    // Both kinds count as a Write failure; what went wrong shows only in the message.
    QCOMPARE(store.failure(), PracticeStore::Failure::Write);
    QCOMPARE(store.errorString(), message);
    if (Language::shown() == Language::Choice::Japanese)
        QVERIFY2(!holdsLatinLetters(store.errorString()), qPrintable(store.errorString()));
    // A refused open must not leave a file behind.
    QVERIFY(!QFileInfo::exists(path));
}

// Each row carries both wordings, so one pass of the test checks the same number in both
// languages.
void TestReasonLanguage::reasonOfAnErrorNumber_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("english");

    QTest::newRow("disk full") << ENOSPC << "デバイスに空き領域がありません"
                               << "No space left on device";
    QTest::newRow("read error") << EIO << "入出力エラーです"
                                << "Input/output error";
    QTest::newRow("read-only file system") << EROFS << "読み込み専用のファイルシステムです"
                                           << "Read-only file system";
    QTest::newRow("busy database file") << EBUSY << "デバイスまたはリソースが使用中です"
                                        << "Device or resource busy";
}

// What the practice store and every other lower layer hand up is an errno: the same words in each language.
void TestReasonLanguage::reasonOfAnErrorNumber()
{
    QFETCH(int, error);
    QFETCH(QString, japanese);
    QFETCH(QString, english);

    {
        // The block ends the English translation before the Japanese one is made, so the two are
        // not alive together.
        const Language::Translation translation(Language::Choice::English);
        QCOMPARE(SystemError::text(error), english);
    }
    const Language::Translation translation(Language::Choice::Japanese);
    QCOMPARE(SystemError::text(error), japanese);
    // strerror takes its wording from the process locale, not from the translation, and returns
    // bytes in the local encoding.
    QVERIFY(SystemError::text(error) != QString::fromLocal8Bit(std::strerror(error)));
}

// Nothing here needs a window, so a QCoreApplication without a display is enough. The .moc file is
// included because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestReasonLanguage)
#include "tst_reasonlanguage.moc"
