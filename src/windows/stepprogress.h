// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QProgressDialog>

#include <functional>

// A long step's progress dialog, owned by the window it stands over: shown once the step takes longer than half a
// second, with キャンセル.
class StepProgress {
public:
    // How far the step is, in any unit; false once the user has cancelled.
    using Callback = std::function<bool(qint64 done, qint64 total)>;

    StepProgress(const QString& text, QWidget* window);

    Callback callback();

private:
    static constexpr int Steps = 1000;
    QProgressDialog m_dialog;
};
