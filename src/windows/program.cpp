// SPDX-License-Identifier: GPL-2.0-or-later
#include "program.h"

#include "editrecovery.h"
#include "endsignals.h"
#include "fonts.h"
#include "icons.h"
#include "language.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "windowplaces.h"

#include <QApplication>

namespace {

// The desktop entry's name without .desktop, the app id by which Wayland docks match the window to its menu entry;
// X11 docks use the window's class, which Qt takes from the application name (the entry's StartupWMClass).
const char* const desktopEntryName = "quindara";

} // namespace

int runProgram(MessageBoxes& messages)
{
    Fonts::installSubstitutions();
    QApplication::setWindowIcon(Icons::application());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryName));

    // The program's texts and Qt's own (Yes/No, the fields' context menu) in one language.
    const Language::Translation translation(Language::fromEnvironment());

    // Handled before the first message box: a signal while the start asks ends the start, which leaves nothing.
    const EndSignals endSignals;
    bool endedDuringStart = false;
    const QMetaObject::Connection duringStart =
        QObject::connect(&endSignals, &EndSignals::received, [&endedDuringStart] {
            endedDuringStart = true;
            // Nobody is there to answer: the message goes as with Escape.
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
    // Where the windows were when the program last ended; it outlives the frame, which tells it of every move.
    WindowPlaces places;
    MainWindow frame(messages);
    frame.keepPlaces(places);
    RecordController& controller = frame.controller();
    VerbCollection& records = frame.records();
    if (!frame.load())
        return 1;
    if (endedDuringStart) {
        records.abandon();
        return 0;
    }
    // The card's unsaved edits are kept beside the data file while the program runs; a crash's are offered back.
    EditRecovery recovery(controller, records, *frame.card());
    if (recovery.open()) {
        const bool restore = messages.ask(EditRecovery::question());
        if (endedDuringStart) {
            // Not answered: the edits wait for the next start.
            recovery.end(false);
            records.abandon();
            return 0;
        }
        recovery.answer(restore);
    }
    QObject::disconnect(duringStart);
    // A logout, SIGTERM and SIGHUP have nobody to answer a question: the card's edits are saved as by 終了.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame, &MainWindow::endUnattended);
    QObject::connect(&endSignals, &EndSignals::received, &frame, &MainWindow::endUnattended);
    frame.show();
    recovery.watch();
    const int status = QApplication::exec();
    frame.savePlaces();
    recovery.end(status == 0 && controller.endedSettled());
    if (!controller.endedSettled()) {
        // The user saw the failure when it happened; the end says it once more, where nobody may be watching.
        qWarning("%s",
                 qPrintable(Messages::mayHaveChanged().arg(RecordController::DataFileName, records.errorString())));
        return 1;
    }
    return status;
}
