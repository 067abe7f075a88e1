// SPDX-License-Identifier: GPL-2.0-or-later
// quindara-verbtable GENERATOR TABLE [PACKAGE-INFO]: makes the verb table from Apertium's generator. The program
// runs it as a process of its own, so that a damaged generator file, which can crash lttoolbox, never reads in the
// program. A generator that a Debian package installed must have the checksum the package lists (PACKAGE-INFO,
// /var/lib/dpkg/info by default): a file cut near its end can still read, and give wrong forms.
// quindara-verbtable --list GENERATOR prints each verb's fields instead, as the generator gives them and as the table
// holds them: infinitive, field, the generator's forms, the table's forms (alternatives separated by "|"), for
// tools/check-spelling. While it makes the table it prints "progress DONE TOTAL" lines, the verbs looked up so far
// and in all, for the program to show.

#include "apertiumlexicon.h"
#include "verbcorrections.h"
#include "verbtable.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// As long as the program waits for a maker: a maker waits as long for another one.
constexpr int makingTimeoutMs = QUINDARA_MAKING_TIMEOUT_MS;

// The MD5 that an installed package lists for the file, or nothing for a file no package installed.
QByteArray packageChecksum(const QString& path, const QString& packageInfo)
{
    const QByteArray listed = "  " + QFile::encodeName(QFileInfo(path).absoluteFilePath()).sliced(1) + '\n';
    const QDir info(packageInfo);
    for (const QString& name : info.entryList({QStringLiteral("*.md5sums")}, QDir::Files)) {
        QFile sums(info.filePath(name));
        if (!sums.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = sums.readAll();
        const qsizetype at = bytes.indexOf(listed);
        if (at >= 32 && (at == 32 || bytes[at - 33] == '\n'))
            return bytes.sliced(at - 32, 32);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const bool listing = arguments.value(1) == u"--list";
    if (listing)
        arguments.removeAt(1);
    if (!(listing && arguments.size() == 2) && arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: quindara-verbtable GENERATOR TABLE [PACKAGE-INFO]\n");
        return 2;
    }
    const QString generatorPath = arguments[1];
    QFile generator(generatorPath);
    if (!generator.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", qPrintable(generator.errorString()));
        return 1;
    }
    const VerbTable::Source source{generator.size(), VerbTable::hashOf(generator)};
    const QByteArray listed = packageChecksum(generatorPath, arguments.value(3, QStringLiteral("/var/lib/dpkg/info")));
    if (!listed.isEmpty() && !listing) {
        generator.seek(0);
        QCryptographicHash md5(QCryptographicHash::Md5);
        md5.addData(&generator);
        if (md5.result().toHex() != listed) {
            std::fprintf(stderr, "%s differs from the file its package installed\n", qPrintable(generatorPath));
            return 1;
        }
    }

    // lttoolbox reads the whole file here, where a damaged one crashes it: before the lock is taken.
    const ApertiumLexicon lexicon(generatorPath);
    if (!lexicon.isAvailable()) {
        std::fprintf(stderr, "%s holds no Italian generator\n", qPrintable(generatorPath));
        return 1;
    }
    // One maker at a time for a table: a second one waits, and finds the table made.
    const QString tablePath = arguments.value(2);
    QLockFile lock(tablePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // only a maker that is gone leaves a stale lock
    if (!listing) {
        if (!lock.tryLock(makingTimeoutMs)) {
            std::fprintf(stderr, "%s is locked\n", qPrintable(tablePath));
            return 1;
        }
        VerbTable made;
        if (made.open(tablePath) && made.source() == source && made.verbCount() > 0)
            return 0;
        // What a maker that was killed left.
        const QFileInfo table(tablePath);
        for (const QFileInfo& left :
             table.dir().entryInfoList({table.fileName() + QStringLiteral(".*.new")}, QDir::Files))
            QFile::remove(left.filePath());
    }
    const QStringList lemmas = ApertiumLexicon::verbLemmas(generatorPath);
    const VerbCorrections::Lookup lookup = [&lexicon](const QString& infinitive) {
        return lexicon.alternatives(infinitive);
    };
    // Some 200,000 lookups of 15 µs: shared out to a few threads, each with a generator of its own (some 30 MB).
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
    std::vector<std::optional<std::pair<VerbTable::Verb, VerbCorrections::Generated>>> made(size_t(lemmas.size()));
    std::atomic<int> lookedUp = 0;
    const auto tellProgress = [&](int done) {
        if (listing)
            return;
        std::printf("progress %d %d\n", done, int(lemmas.size()));
        std::fflush(stdout);
    };
    tellProgress(0);
    const auto work = [&](int part) {
        std::unique_ptr<ApertiumLexicon> own;
        const ApertiumLexicon* reader = &lexicon;
        if (part > 0) {
            own = std::make_unique<ApertiumLexicon>(generatorPath);
            reader = own.get();
        }
        const VerbCorrections::Lookup partLookup = [reader](const QString& infinitive) {
            return reader->alternatives(infinitive);
        };
        for (qsizetype i = part; i < lemmas.size(); i += threads) {
            if (const auto generated = reader->alternatives(lemmas[i]))
                made[size_t(i)].emplace(VerbCorrections::correct(lemmas[i], *generated, partLookup), *generated);
            const int done = ++lookedUp;
            // A hundred lines or so in all, from one thread.
            if (part == 0 && (i / threads) % std::max<qsizetype>(1, lemmas.size() / threads / 100) == 0)
                tellProgress(done);
        }
    };
    std::vector<std::thread> workers;
    for (int part = 1; part < threads; ++part)
        workers.emplace_back(work, part);
    work(0);
    for (std::thread& worker : workers)
        worker.join();
    tellProgress(int(lemmas.size()));
    QList<VerbTable::Verb> verbs;
    QList<VerbCorrections::Generated> asGenerated;
    for (const auto& verb : made) {
        if (verb) {
            verbs << verb->first;
            asGenerated << verb->second;
        }
    }
    for (const QString& compound : VerbCorrections::compounds()) {
        if (!lemmas.contains(compound) &&
            VerbCorrections::baseOf(compound, [&](const QString& verb) { return lookup(verb).has_value(); }))
            verbs << VerbCorrections::correct(compound, VerbCorrections::Generated{}, lookup);
    }

    if (listing) {
        for (qsizetype v = 0; v < verbs.size(); ++v) {
            const VerbTable::Verb& verb = verbs[v];
            for (int field = 1; field < FieldLayout::FieldCount; ++field) {
                const QString generated = v < asGenerated.size() ? asGenerated[v][size_t(field)].join(u'|') : QString();
                QStringList stored{verb.fields[size_t(field)]};
                stored += verb.variants[size_t(field)];
                std::printf("%s\t%d\t%s\t%s\n", qPrintable(verb.fields[0]), field, qPrintable(generated),
                            qPrintable(verb.fields[size_t(field)].isEmpty() ? QString() : stored.join(u'|')));
            }
        }
        return 0;
    }

    // The table is read back and checked before it takes the place of the last one.
    QFile table(tablePath + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid()));
    VerbTable check;
    const bool written = table.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         VerbTable::write(table, verbs, source) && table.flush() && table.handle() >= 0 &&
                         ::fsync(table.handle()) == 0;
    table.close();
    const bool good = written && check.open(table.fileName()) && check.source() == source &&
                      check.verbCount() == int(verbs.size()) && check.find(u"essere"_qs).has_value();
    check.close();
    if (!good ||
        std::rename(QFile::encodeName(table.fileName()).constData(), QFile::encodeName(tablePath).constData()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tablePath));
        QFile::remove(table.fileName());
        return 1;
    }
    std::printf("verbs=%d\n", int(verbs.size()));
    return 0;
}
