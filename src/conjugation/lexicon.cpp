// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexicon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Finds or makes the verb table and answers lookups from it. The first call that needs the table
// hashes the generator file, tries the packaged table and then the cached one, and if neither
// matches starts a child process to write one. From then on a single state steers everything: it
// leaves Unknown once, may pass through Making, and stays at Ready or Failed. Lookups block while
// the child works, whereas a caller that only prepares and watches lets the event loop deliver
// progress and the end.
const QString tableName = QStringLiteral("verbs.table");
// Some seconds on a usual machine; far more means the maker is stuck in a damaged file.
constexpr int makingTimeoutMs = QUINDARA_MAKING_TIMEOUT_MS;

// The first executable candidate wins, the path beside the program before the two fixed at build
// time. An empty result still lets a matching table be used; only making one then fails.
QString foundMaker()
{
    QStringList candidates;
    // applicationDirPath() needs an application object, and this may run without one.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() +
                          QStringLiteral("/../libexec/quindara/quindara-verbtable");
    candidates << QStringLiteral(QUINDARA_TABLE_MAKER_INSTALLED) << QStringLiteral(QUINDARA_TABLE_MAKER_BUILT);
    for (const QString& path : candidates) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

// The size and hash of the file's content, so a generator rewritten with the same bytes still
// matches its table.
std::optional<VerbTable::Source> sourceOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !QFileInfo(path).isFile())
        return std::nullopt;
    return VerbTable::Source{file.size(), VerbTable::hashOf(file)};
}

} // namespace

struct Lexicon::Private {
    enum class State { Unknown, Making, Ready, Failed };

    QString generatorPath;
    QString cacheDirectory;
    QString makerPath;
    QString packagedDirectory;
    State state = State::Unknown;
    VerbTable::Source source;
    VerbTable table;
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<QProcess> maker;
    // The maker's output not yet read up to a line's end.
    QByteArray output;
    Progress progress;
    std::function<void()> ended;

    QString tablePath() const { return QDir(cacheDirectory).filePath(tableName); }

    // Leaves the table open only when it matches the generator and holds at least one verb;
    // otherwise it is closed again, so that the next path can be tried.
    bool openIfTrue(const QString& path)
    {
        if (!table.open(path))
            return false;
        if (table.source() == source && table.verbCount() > 0)
            return true;
        table.close();
        return false;
    }

    void start()
    {
        const auto found = sourceOf(generatorPath);
        if (!found) {
            state = State::Failed;
            return;
        }
        source = *found;
        // The package's table where it is true to the generator, so that no user waits for one of their own.
        if ((!packagedDirectory.isEmpty() && openIfTrue(QDir(packagedDirectory).filePath(tableName))) ||
            openIfTrue(tablePath())) {
            state = State::Ready;
            return;
        }
        if (!QDir().mkpath(cacheDirectory) || !QFileInfo(cacheDirectory).isWritable()) {
            // No cache to keep it in: a table for this run only.
            scratch = std::make_unique<QTemporaryDir>();
            // tablePath() follows this folder, so the maker writes and settle() reads in the same
            // place. The folder is removed with scratch.
            cacheDirectory = scratch->path();
        }
        if (makerPath.isEmpty() || (scratch && !scratch->isValid())) {
            state = State::Failed;
            return;
        }
        maker = std::make_unique<QProcess>();
        // Standard output carries the progress lines alone; errors go to this program's own error
        // stream.
        maker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcess* const process = maker.get();
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this] { readProgress(); });
        QObject::connect(process, &QProcess::finished, process, [this](int code, QProcess::ExitStatus status) {
            settle(status == QProcess::NormalExit && code == 0);
        });
        // A process that fails to start never emits finished, so this is the one error to settle
        // here; a crash arrives through finished.
        QObject::connect(process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                settle(false);
        });
        // The maker may first wait for another one making the same table; far longer means it is stuck.
        auto* limit = new QTimer(process);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, process, &QProcess::kill);
        limit->start(2 * makingTimeoutMs);
        // Set before the start, since settle() ignores whatever comes in another state, even an
        // immediate failure to start.
        state = State::Making;
        maker->start(makerPath, {generatorPath, tablePath()});
    }

    void readProgress()
    {
        // A read may stop in the middle of a line: "progress 12" waits in output until the rest,
        // say " 900" and a line end, arrives, and is then reported as 12 of 900.
        output += maker->readAllStandardOutput();
        for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n')) {
            const QList<QByteArray> words = output.left(end).split(' ');
            output.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "progress" && progress)
                progress(words[1].toInt(), words[2].toInt());
        }
    }

    // The making has ended: the table it made, if any, is opened.
    void settle(bool made)
    {
        // Only the first end counts, so a later call changes nothing and the watcher is told once.
        if (state != State::Making)
            return;
        state = made && openIfTrue(tablePath()) ? State::Ready : State::Failed;
        if (ended)
            ended();
    }

    // Blocks without the event loop, where the limit timer cannot fire, hence a time limit of its
    // own.
    void finish()
    {
        // finished, and with it settle, comes inside the wait.
        if (!maker->waitForFinished(2 * makingTimeoutMs) && maker->state() != QProcess::NotRunning) {
            maker->kill();
            maker->waitForFinished();
        }
        // Does nothing when a signal has already settled it; otherwise it makes sure that Making
        // is left.
        settle(false);
    }
};

QString Lexicon::defaultGeneratorPath()
{
    return QStringLiteral("/usr/share/apertium/apertium-srd-ita/srd-ita.autogen.bin");
}

QString Lexicon::defaultCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quindara");
}

QString Lexicon::packagedCacheDirectory()
{
    return QStringLiteral("/var/cache/quindara");
}

bool Lexicon::isInstalled()
{
    return QFileInfo(defaultGeneratorPath()).isFile();
}

QString Lexicon::defaultMakerPath()
{
    return foundMaker();
}

Lexicon::Lexicon(const QString& generatorPath, const QString& cacheDirectory, const QString& makerPath,
                 const QString& packagedDirectory)
    : d(new Private)
{
    d->generatorPath = generatorPath;
    d->cacheDirectory = cacheDirectory;
    d->makerPath = makerPath;
    d->packagedDirectory = packagedDirectory;
}

Lexicon::~Lexicon()
{
    // A maker still at work is stopped, untold; the next to make the table removes what it left.
    if (d->maker) {
        // Disconnected first, or the kill would call settle() and the watcher during destruction.
        d->maker->disconnect();
        d->maker->kill();
        d->maker->waitForFinished();
    }
}

void Lexicon::prepare() const
{
    // A failure is not retried, as Failed never goes back to Unknown.
    if (d->state == Private::State::Unknown)
        d->start();
}

bool Lexicon::isMaking() const
{
    return d->state == Private::State::Making;
}

void Lexicon::watchMaking(Progress progress, std::function<void()> ended) const
{
    // Either function may be empty. Nothing is replayed: a watcher set after the end, or when
    // start() settled without a process, hears nothing.
    d->progress = std::move(progress);
    d->ended = std::move(ended);
}

bool Lexicon::isAvailable() const
{
    prepare();
    // The watcher's functions may be called from inside this wait.
    if (d->state == Private::State::Making)
        d->finish();
    return d->state == Private::State::Ready;
}

std::optional<VerbTable::Verb> Lexicon::forms(const QString& infinitive) const
{
    if (!isAvailable())
        return std::nullopt;
    return d->table.find(infinitive);
}

QList<Lexicon::Analysis> Lexicon::analyse(const QString& form) const
{
    if (!isAvailable())
        return {};
    return d->table.recognise(form);
}

const VerbTable& Lexicon::table() const
{
    return d->table;
}
