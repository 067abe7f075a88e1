// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbtable.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Apertium's Italian verbs as the program reads them: a table made from Apertium's generator by a process of its
// own (quindara-verbtable) into the user's cache, once per machine and again whenever the generator file changes.
// The package makes one at install, and again when Apertium's data is upgraded; it is read first when it is true to
// the generator.
// This process reads only the table, never the generator, so that a damaged Apertium file cannot crash it.
class Lexicon {
public:
    using Analysis = VerbTable::Place;
    // How far the making is: verbs looked up so far and in all, 0 of 0 before the lookups start.
    using Progress = std::function<void(int done, int total)>;

    static QString defaultGeneratorPath();
    // The folder of the user's cache the table is kept in.
    static QString defaultCacheDirectory();
    // The folder the package makes its table in (the package's postinst).
    static QString packagedCacheDirectory();
    // Whether Apertium's generator is where the program looks for it.
    static bool isInstalled();
    // quindara-verbtable, installed beside the program or in the build.
    static QString defaultMakerPath();

    // makerPath: the program that makes the table (another one in the tests: slow, failing); packagedDirectory: where
    // the package made its table, read first when it matches.
    explicit Lexicon(const QString& generatorPath = defaultGeneratorPath(),
                     const QString& cacheDirectory = defaultCacheDirectory(),
                     const QString& makerPath = defaultMakerPath(),
                     const QString& packagedDirectory = packagedCacheDirectory());
    ~Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    // Opens the table when it was made from the generator as it is now; else starts making it in the background.
    void prepare() const;
    // Whether the table is being made in the background; until the making ends, isAvailable() waits for it.
    bool isMaking() const;
    // Told from the event loop while the table is made (progress), and once the making has ended, whichever way
    // (ended); one watcher at a time.
    void watchMaking(Progress progress, std::function<void()> ended) const;
    // Whether the table could be opened or made, waiting for the making; false when the generator is missing or
    // the making failed (a damaged file, a crash of lttoolbox), and then for the rest of the run.
    bool isAvailable() const;

    // The table's forms of an infinitive, or nothing for a verb it does not hold.
    std::optional<VerbTable::Verb> forms(const QString& infinitive) const;
    // Every verb and field the text is a form of, letter case and surrounding spaces aside.
    QList<Analysis> analyse(const QString& form) const;

    // The table itself, once available (for its counts).
    const VerbTable& table() const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
