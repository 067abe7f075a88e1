// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fuzzcheck.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdlib>

// One scratch folder for the whole run of a fuzz target, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/quindara-fuzz-XXXXXX";
        require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        m_dir = QString::fromLocal8Bit(pattern);
    }
    ~ScratchFolder() { QDir(m_dir).removeRecursively(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    QString dataFile() const { return m_dir + QStringLiteral("/morvane.dat"); }

private:
    QString m_dir;
};
