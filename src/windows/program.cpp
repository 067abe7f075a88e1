// SPDX-License-Identifier: GPL-2.0-or-later
#include "program.h"

#include "endsignals.h"
#include "fonts.h"
#include "language.h"
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>

namespace {

// The desktop entry's name without .desktop, the app id by which Wayland docks match the window to its menu entry;
// X11 docks use the window's class, which Qt takes from the application name (the entry's StartupWMClass).
const char* const desktopEntryName = "quindara";

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/app/quindara-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int runProgram(MessageBoxes& messages)
{
    Fonts::installSubstitutions();
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryName));

    // The program's texts and Qt's own (Yes/No, the fields' context menu) in one language.
    const Language::Translation translation(Language::fromEnvironment());

    MainWindow frame(messages);
    if (!frame.load())
        return 1;
    // A logout, SIGTERM and SIGHUP have nobody to answer a question: the card's edits are saved as by 終了.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame, &MainWindow::endUnattended);
    const EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &frame, &MainWindow::endUnattended);
    frame.show();
    return QApplication::exec();
}
