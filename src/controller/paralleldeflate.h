// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Bytes as one raw deflate stream (what a zip entry of method 8 holds), compressed in pieces on several threads.
// Each piece takes the 32 KiB before it as its dictionary and ends on a byte boundary, so the pieces joined in
// order are a single stream that any inflater reads, about as small as one made in one go.
class ParallelDeflate {
public:
    // Bytes compressed so far and in all; returns false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // threads 0: as many as the machine has, up to 8.
    explicit ParallelDeflate(int level, qsizetype pieceSize = 2 << 20, int threads = 0);

    enum class Failure { None, Cancelled, OutOfMemory, Deflate };

    // False when progress stopped it or zlib failed (failure()).
    bool compress(QByteArrayView input, const Progress& progress = {});

    const QByteArray& compressed() const { return m_compressed; }
    // The CRC-32 of the input, as a zip's directory keeps it.
    quint32 crc() const { return m_crc; }
    Failure failure() const { return m_failure; }

private:
    int m_level;
    qsizetype m_pieceSize;
    int m_threads;
    QByteArray m_compressed;
    quint32 m_crc = 0;
    Failure m_failure = Failure::None;
};
