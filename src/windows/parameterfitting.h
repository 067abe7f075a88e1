// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

class MessageBoxes;
class Practice;
class QWidget;

// 練習の記録's "記憶のパラメータを最適化" and "既定に戻す": fits the memory's parameters to the practice record's
// log on a thread of its own, under a progress dialog that can cancel it, and adopts them when the user agrees after
// a time-split evaluation shows them better.
class ParameterFitting : public QObject {
    Q_OBJECT

public:
    ParameterFitting(Practice& practice, MessageBoxes& messages, QWidget* window);

    void optimise();
    void restoreDefaults();

    // How often the progress dialog looks at the fit.
    static constexpr int PollMilliseconds = 50;

private:
    Practice& m_practice;
    MessageBoxes& m_messages;
    QWidget* const m_window;
};
