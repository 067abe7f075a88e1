// SPDX-License-Identifier: GPL-2.0-or-later
#include "parameterfitting.h"

#include "fsrsoptimizer.h"
#include "messageboxes.h"
#include "practice.h"

#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

// Fits new memory parameters on a worker thread while a local event loop keeps the window
// responsive, then asks the user before storing them. During the fit the two threads talk through
// two atomics, progress going out and cancel coming in; the proposal itself is read only after the
// worker has ended. Both commands first have the practice record opened, and show the store's
// error text when a read or write fails.
ParameterFitting::ParameterFitting(Practice& practice, MessageBoxes& messages, QWidget* window)
    : QObject(window), m_practice(practice), m_messages(messages), m_window(window)
{
}

void ParameterFitting::optimise()
{
    if (!m_practice.ensureOpen())
        return;
    PracticeStore& store = m_practice.store();
    std::vector<FsrsOptimizer::Sequence> sequences;
    if (!store.reviewSequences(&sequences)) {
        m_messages.inform(store.errorString());
        return;
    }
    const FsrsModel::Parameters current = store.parameters();

    QProgressDialog dialog(tr("記憶のパラメータを最適化しています..."), tr("キャンセル"), 0, 1000, m_window);
    dialog.setWindowTitle(MessageBoxes::Title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    // Reaching 1000 must not reset or hide the dialog: it stays until the fit itself has returned.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    std::optional<FsrsOptimizer::Proposal> proposal;
    // The fit reads only its own copy of the log; the record stays with this thread.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        proposal = FsrsOptimizer::propose(sequences, current, [&](int step, int steps) {
            // Thousandths of the work, rounded down: step 3 of 8 gives 375.
            done = steps > 0 ? step * 1000 / steps : 0;
            return !cancelled;
        });
    }));
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollMilliseconds);
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (!dialog.wasCanceled())
            dialog.setValue(done);
    });
    connect(&dialog, &QProgressDialog::canceled, &loop, [&] { cancelled = true; });
    // The signal comes from the worker as a queued event, so even a fit that ends before exec()
    // ends the loop. Cancelling does not end it: the worker refers to locals of this method, which
    // must outlive it.
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    poll.start();
    loop.exec();
    thread->wait();
    poll.stop();
    // Not close(), which would tell canceled.
    dialog.hide();
    // A cancel that comes when the fit is already done still drops its result.
    if (cancelled || !proposal)
        return;

    if (!proposal->enough) {
        m_messages.inform(tr("まだ復習が足りません（%n 回）。記憶のパラメータの最適化には約 %1 回の復習が要ります。",
                             nullptr, proposal->reviews)
                              .arg(FsrsOptimizer::EnoughReviews));
        return;
    }
    if (!proposal->parameters) {
        m_messages.inform(tr("まだ復習が足りません（%n 回）。今の記憶のパラメータより良い予測にはなりませんでした。",
                             nullptr, proposal->reviews));
        return;
    }
    // An improvement of 0.042 is shown as 4.2.
    const QString percent = QLocale().toString(proposal->improvement() * 100, 'f', 1);
    if (!m_messages.ask(tr("予測の誤差が %1 % 減ります。新しい記憶のパラメータを使いますか？").arg(percent)))
        return;
    if (!store.setParameters(proposal->parameters))
        m_messages.inform(store.errorString());
}

void ParameterFitting::restoreDefaults()
{
    if (!m_practice.ensureOpen())
        return;
    PracticeStore& store = m_practice.store();
    if (!store.hasOwnParameters()) {
        m_messages.inform(tr("記憶のパラメータは既定のままです。"));
        return;
    }
    if (!m_messages.askNoDefault(tr("記憶のパラメータを既定に戻しますか？")))
        return;
    // The empty optional stands for the defaults, where optimise() passes a fitted set.
    if (!store.setParameters(std::nullopt))
        m_messages.inform(store.errorString());
}
