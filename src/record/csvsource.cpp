// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvsource.h"

#include "csvtable.h"
#include "systemerror.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens a path without waiting, then checks the open descriptor rather than the path, so the file
// examined is the one later read. The first check to fail records its kind, errno and text through
// one helper that returns false. Blocking mode is restored before the QFile takes the descriptor
// over.
bool CsvSource::fail(Failure failure, int error, const QString& reason)
{
    m_failure = failure;
    m_systemError = error;
    m_error = reason;
    return false;
}

bool CsvSource::open(const QString& path)
{
    m_failure = Failure::None;
    m_systemError = 0;
    m_error.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever and deaf to SIGTERM.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return fail(Failure::Unreadable, error, SystemError::text(error));
    }
    struct stat info {};
    const QString name = QFileInfo(path).fileName();
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        fail(Failure::Unreadable, error, SystemError::text(error));
    } else if (!S_ISREG(info.st_mode)) {
        // A folder opens read-only without error, so it is caught here; no call failed, hence the
        // 0.
        fail(Failure::NotRegular, 0,
             QCoreApplication::translate("Messages", "%1 は通常のファイルではありません。").arg(name));
    } else if (info.st_size > CsvTable::MaxBytes) {
        // Exactly 67108864 bytes pass; one more is refused and shown as 65 MB, as the size rounds
        // up.
        fail(Failure::TooLarge, 0, CsvTable::tooLarge(info.st_size));
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = errno;
        fail(Failure::Unreadable, error, SystemError::text(error));
    } else if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        fail(Failure::Unreadable, 0, m_file.errorString());
    } else {
        // m_file now closes the descriptor, so this path must not reach the close below.
        return true;
    }
    ::close(fd);
    return false;
}
