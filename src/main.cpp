// SPDX-License-Identifier: GPL-2.0-or-later
#include "program.h"
#include "qtmessageboxes.h"

#include <QApplication>

// Sets up Qt first, then lets runProgram do the work and give the exit code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    QtMessageBoxes messages;
    return runProgram(messages);
}
