// SPDX-License-Identifier: GPL-2.0-or-later
#include "stepprogress.h"

#include "messageboxes.h"

#include <QCoreApplication>

// Scales a long step's progress to 0 to 1000 in a window-modal dialog; the callback holds this, so
// the StepProgress must outlive it.
StepProgress::StepProgress(const QString& text, QWidget* window)
    : m_dialog(text, QCoreApplication::translate("StepProgress", "キャンセル"), 0, Steps, window)
{
    m_dialog.setWindowTitle(MessageBoxes::Title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setValue(0);
}

StepProgress::Callback StepProgress::callback()
{
    return [this](qint64 done, qint64 total) {
        // 3 of 4 units gives 750; a total of 0 or less shows 0 instead of dividing by zero.
        m_dialog.setValue(total > 0 ? int(done * Steps / total) : 0);
        return !m_dialog.wasCanceled();
    };
}
