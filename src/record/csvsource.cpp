// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvsource.h"

#include "csvtable.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens the path first and then checks the descriptor, so that type, size and later reading all
// concern the same file. The checks form one chain: the first that fails sets m_error and falls
// through to the close at the end. A file that passes gets its blocking mode back and is handed to
// m_file.
bool CsvSource::open(const QString& path)
{
    m_error.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever and deaf to SIGTERM.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    const QString name = QFileInfo(path).fileName();
    if (::fstat(fd, &info) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        m_error = QCoreApplication::translate("Messages", "%1 は通常のファイルではありません。").arg(name);
    } else if (info.st_size > CsvTable::MaxBytes) {
        m_error = CsvTable::tooLarge(info.st_size);
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        m_error = m_file.errorString();
    } else {
        // From here m_file owns the descriptor through AutoCloseHandle, so this path must not
        // reach the close below.
        return true;
    }
    ::close(fd);
    return false;
}
