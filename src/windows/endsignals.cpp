// SPDX-License-Identifier: GPL-2.0-or-later
#include "endsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor: the event loop reads the other end.
int writeEnd = -1;
// Stays -1, like the write end, until the constructor has a connected pair, and goes back to -1 in
// the destructor.
int readEnd = -1;

void forward(int signal)
{
    // The interrupted code may be about to read errno, and write can change it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    // Neither end blocks: a full buffer cannot hang the handler, and the read loop stops once it
    // is empty. On failure m_notifier stays null and no handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    writeEnd = ends[0];
    readEnd = ends[1];
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_savedTerm);
    sigaction(SIGHUP, &action, &m_savedHangUp);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    // The old handlers return before the descriptors close, so a late signal cannot write to a
    // closed one.
    sigaction(SIGTERM, &m_savedTerm, nullptr);
    sigaction(SIGHUP, &m_savedHangUp, nullptr);
    delete m_notifier;
    ::close(writeEnd);
    ::close(readEnd);
    writeEnd = readEnd = -1;
}

void EndSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(readEnd, &byte, 1) == 1)
        emit received(byte);
}
