// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexicon.h"

#include <QCoreApplication>

// Makes this build's verb table in the tests' cache before the tests run, as every run but the first finds it: a
// command waiting for the table's making is a test of its own, not a race between tests.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return Lexicon().isAvailable() || !Lexicon::isInstalled() ? 0 : 1;
}
