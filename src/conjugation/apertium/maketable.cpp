// SPDX-License-Identifier: GPL-2.0-or-later
// quindara-verbtable GENERATOR TABLE: makes the verb table from Apertium's generator. The program runs it as a
// process of its own, so that a damaged generator file, which can crash lttoolbox, never reads in the program.

#include "apertiumlexicon.h"
#include "verbcorrections.h"
#include "verbtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: quindara-verbtable GENERATOR TABLE\n");
        return 2;
    }
    const QString generatorPath = arguments[1];
    QFile generator(generatorPath);
    if (!generator.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", qPrintable(generator.errorString()));
        return 1;
    }
    const VerbTable::Source source{generator.size(), VerbTable::hashOf(generator)};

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
