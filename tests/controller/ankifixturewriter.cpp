// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the fixture's Anki package twice into a folder, for scripts/read-anki-package.
#include "ankifixture.h"
#include "ankipackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

// Takes the folder as its one argument and returns 2 for a wrong argument count, 1 at the first
// file that can't be opened or written, and 0 when both are done.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ankifixturewriter FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const AnkiFixture::Records records(AnkiFixture::verbs());
    for (const char* name : {"first.apkg", "second.apkg"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // A new package for each file, so nothing kept from the first export can shape the second.
        AnkiPackage package(QStringLiteral("Quindara::morvane"));
        if (!file.open(QIODevice::WriteOnly) || !package.write(file, records, {})) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(package.errorString()));
            return 1;
        }
    }
    return 0;
}
