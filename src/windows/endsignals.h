// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM and SIGHUP, which end the program with nobody to ask, turned into a signal of the event loop.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_savedTerm {};
    struct sigaction m_savedHangUp {};
};
