// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filesizelimit.h"
#include "recordcontroller.h"
#include "scriptedmessageboxes.h"
#include "systemerror.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <cstring>

// Builds what the fault tests compare against: the expected texts of message boxes, the bytes of
// small data files and a listing of a folder's contents. The message helpers put a reason, such as
// one from systemReason, after a fixed first line. Records are built up from asciiField through
// asciiRecord to asciiRecords, and snapshots taken before and after a run can be compared as
// lists.
inline QString systemReason(int error)
{
    return SystemError::text(error);
}

inline QString cannotOpenMessage(const QString& reason)
{
    return QStringLiteral("morvane.dat を開けません。\n") + reason;
}

inline QString cannotWriteMessage(const QString& reason)
{
    return QStringLiteral("morvane.dat に書き込めません。\n") + reason;
}

// A field of plain ASCII as the file holds it.
inline QByteArray asciiField(const QByteArray& text)
{
    // leftJustified pads but does not shorten, so the cut to 20 bytes comes first.
    return text.left(20).leftJustified(20, ' ');
}

// Record n of the small fixtures: field k reads "r<n> f<k>".
inline QByteArray asciiRecord(int n)
{
    QByteArray bytes;
    // 53 fields of 20 bytes make 1060 bytes a record; field 7 of record 2 is "r2 f7" and 15
    // spaces.
    for (int k = 0; k < 53; ++k)
        bytes += asciiField("r" + QByteArray::number(n) + " f" + QByteArray::number(k));
    return bytes;
}

inline QByteArray asciiRecords(int count)
{
    QByteArray bytes;
    // Numbering starts at 1 and nothing separates the records, so record n begins at byte (n - 1)
    // * 1060; a count of 0 gives no bytes.
    for (int n = 1; n <= count; ++n)
        bytes += asciiRecord(n);
    return bytes;
}

// Everything below a folder that a program could have created or changed: names, kinds, modes, owners, bytes.
inline QStringList snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Paths are cut to the part below the folder, so copies in different places compare equal.
        // Times are left out: rewriting a file with the same bytes does not show.
        QString entry = QStringLiteral("%1 %2 %3 %4")
                            .arg(info.filePath().mid(folder.size()), info.isDir() ? QStringLiteral("dir") : "file")
                            .arg(int(info.permissions()), 0, 16)
                            .arg(info.ownerId());
        if (info.isFile())
            entry += QLatin1Char(' ') +
                     QString::fromLatin1(
                         QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha1).toHex()) +
                     QLatin1Char(' ') + QString::number(info.size());
        entries << entry;
    }
    // QDirIterator promises no order, so without sorting two equal folders could differ.
    entries.sort();
    return entries;
}
