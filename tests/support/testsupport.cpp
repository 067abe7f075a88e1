// SPDX-License-Identifier: GPL-2.0-or-later
#include "testsupport.h"

#include "fieldcodec.h"

#include <QDir>
#include <QFile>

QString padded(const QString& text)
{
    return VerbRecord::fixedWidth(text);
}

QByteArray recordBytes(const VerbRecord& record)
{
    QByteArray bytes;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        bytes += FieldCodec::encode(record.field(k));
    return bytes;
}

QByteArray recordBytes(const QStringList& fields)
{
    VerbRecord record;
    for (int k = 0; k < VerbRecord::FieldCount && k < fields.size(); ++k)
        record.storeField(k, fields[k]);
    return recordBytes(record);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

WorkingDirectory::WorkingDirectory(const QString& path) : m_old(QDir::currentPath())
{
    QDir::setCurrent(path);
}

WorkingDirectory::~WorkingDirectory()
{
    QDir::setCurrent(m_old);
}
