// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"
#include "verbplace.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

#include <optional>

class QIODevice;

// A table of verbs made from Apertium's generator, read from a file mapped into memory: for each infinitive the
// card's fields, each with the forms the grammars accept beside it, and the inverse, every form to its verbs and
// fields. Every read is checked against the file's bounds, so a damaged table gives no verb, never a crash.
class VerbTable {
public:
    struct Verb {
        CardTexts fields;                                          // the form each field is filled with
        std::array<QStringList, FieldLayout::FieldCount> variants; // other forms that are right there too
        friend bool operator==(const Verb&, const Verb&) = default;
    };
    // The generator file the table was made from, and the rules that made it.
    struct Source {
        qint64 size = 0;
        QByteArray hash;
        quint32 rules = QUINDARA_TABLE_RULES;
        friend bool operator==(const Source&, const Source&) = default;
    };
    using Place = VerbPlace;

    // The source's hash as the table records it.
    static QByteArray hashOf(QIODevice& device);

    // Writes verbs (in any order, infinitives unique) as a table; false when a verb cannot be written.
    static bool write(QIODevice& device, const QList<Verb>& verbs, const Source& source);
    // Sets the checksum of a table's bytes changed after writing (the tests' damaged tables that must still open).
    static void seal(QByteArray& bytes);

    VerbTable() = default;
    VerbTable(const VerbTable&) = delete;
    VerbTable& operator=(const VerbTable&) = delete;

    // False, with errorString(), when the file cannot be mapped, is no table of this version or fails its checksum.
    bool open(const QString& path);
    QString errorString() const { return m_error; }
    bool isOpen() const { return m_data != nullptr; }
    void close();

    Source source() const;
    int verbCount() const { return int(m_verbCount); }
    int formCount() const { return int(m_entryCount); }
    // The infinitives in the table's order (sorted by their UTF-8 bytes).
    QString infinitive(int index) const;
    // The infinitives longer than end that end in it, in the table's order.
    QStringList infinitivesEndingIn(const QString& end) const;

    // Nothing for an infinitive the table does not hold.
    std::optional<Verb> find(const QString& infinitive) const;
    // Whether it holds the infinitive, without reading its forms.
    bool contains(const QString& infinitive) const;
    // Every verb and field where the form stands, first or as a variant, in the table's order.
    QList<Place> recognise(const QString& form) const;

private:
    std::optional<quint32> indexOf(const QString& infinitive) const;
    // A verb's stored bytes, or an empty view when its offsets lie outside the file.
    QByteArrayView verbBytes(quint32 index) const;
    QByteArrayView infinitiveBytes(quint32 index) const;
    // One field's text as stored, the alternatives separated by '|'; empty when the bytes do not hold it.
    std::optional<QByteArray> fieldBytes(quint32 index, int field) const;
    std::optional<QByteArray> entryForm(quint32 entry) const;

    QFile m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    quint32 m_verbCount = 0;
    quint32 m_entryCount = 0;
    quint32 m_blobSize = 0;
    QString m_error;
};
