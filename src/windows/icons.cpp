// SPDX-License-Identifier: GPL-2.0-or-later
#include "icons.h"

#include <QFile>

QIcon Icons::emblem()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/emblem-16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/emblem-32.xpm"), QSize(32, 32));
    for (const int size : {48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/app/quindara-%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
