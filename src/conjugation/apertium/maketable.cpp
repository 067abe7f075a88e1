// SPDX-License-Identifier: GPL-2.0-or-later
// quindara-verbtable GENERATOR TABLE [PACKAGE-INFO]: makes the verb table from Apertium's generator. The program
// runs it as a process of its own, so that a damaged generator file, which can crash lttoolbox, never reads in the
// program. A generator that a Debian package installed must have the checksum the package lists (PACKAGE-INFO,
// /var/lib/dpkg/info by default): a file cut near its end can still read, and give wrong forms.

#include "apertiumlexicon.h"
#include "verbcorrections.h"
#include "verbtable.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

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
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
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
    if (!listed.isEmpty()) {
        generator.seek(0);
        QCryptographicHash md5(QCryptographicHash::Md5);
        md5.addData(&generator);
        if (md5.result().toHex() != listed) {
            std::fprintf(stderr, "%s differs from the file its package installed\n", qPrintable(generatorPath));
            return 1;
        }
    }

    const ApertiumLexicon lexicon(generatorPath, QString());
    if (!lexicon.isAvailable()) {
        std::fprintf(stderr, "%s holds no Italian generator\n", qPrintable(generatorPath));
        return 1;
    }
    const QStringList lemmas = ApertiumLexicon::verbLemmas(generatorPath);
    const VerbCorrections::Lookup lookup = [&lexicon](const QString& infinitive) {
        return lexicon.alternatives(infinitive);
    };
    QList<VerbTable::Verb> verbs;
    for (const QString& lemma : lemmas) {
        if (const auto generated = lexicon.alternatives(lemma))
            verbs << VerbCorrections::correct(lemma, *generated, lookup);
    }
    for (const auto& [compound, base] : VerbCorrections::compounds()) {
        if (lemmas.contains(compound))
            continue;
        if (lookup(base))
            verbs << VerbCorrections::correct(compound, VerbCorrections::Generated{}, lookup);
    }

    QSaveFile table(arguments[2]);
    if (!table.open(QIODevice::WriteOnly) || !VerbTable::write(table, verbs, source) || !table.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(arguments[2]), qPrintable(table.errorString()));
        return 1;
    }
    std::printf("verbs=%d\n", int(verbs.size()));
    return 0;
}
