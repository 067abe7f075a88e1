// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "faultfixture.h"
#include "mainwindow.h"
#include "program.h"
#include "typing.h"
#include "windowsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <vector>

using Step = std::function<void(MainWindow&)>;

struct ProgramRun {
    int status = -1;
    int stepsRun = 0;
};

inline MainWindow* shownFrame()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<MainWindow*>(w); frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Runs the program's start and event loop in this process, as main does. Each step runs in a turn of the event
// loop of its own, on the frame once it is on screen; a program still running after the last step, or after a
// failed check, is ended without saving and without a question, as closing its frame did before it asked.
inline ProgramRun runProgramWith(MessageBoxes& boxes, const std::vector<Step>& steps)
{
    ProgramRun run;
    QTimer next;
    next.setSingleShot(true);
    QObject::connect(&next, &QTimer::timeout, [&] {
        MainWindow* frame = shownFrame();
        if (!frame || !QTest::qWaitForWindowExposed(frame)) {
            next.start(10);
            return;
        }
        if (size_t(run.stepsRun) == steps.size() || QTest::currentTestFailed()) {
            frame->controller().ShutDown();
            return;
        }
        steps[size_t(run.stepsRun++)](*frame);
        // A step that ended the program has closed the file; the loop is on its way out.
        if (frame->records().isOpen())
            next.start(0);
    });
    next.start(0);
    run.status = runProgram(boxes);
    return run;
}
