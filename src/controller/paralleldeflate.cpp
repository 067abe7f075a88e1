// SPDX-License-Identifier: GPL-2.0-or-later
#include "paralleldeflate.h"

#include <QThread>

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <system_error>
#include <vector>

namespace {

// Deflate's window: what a piece may refer back to.
constexpr qsizetype Window = 32768;

struct Piece {
    QByteArray data;
    quint32 crc = 0;
    qsizetype size = 0;
    int result = Z_OK;
};

// One piece of the stream: the last one ends it, the others end on a byte boundary without ending it.
Piece deflatePiece(QByteArrayView input, qsizetype begin, qsizetype end, int level)
{
    Piece piece;
    piece.size = end - begin;
    piece.crc = quint32(crc32_z(0, reinterpret_cast<const Bytef*>(input.data() + begin), size_t(piece.size)));
    z_stream stream{};
    // Raw deflate, as a zip entry keeps it; the largest hash table, as libzip takes, for a smaller result.
    piece.result = deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    if (piece.result != Z_OK)
        return piece;
    const qsizetype dictionary = std::min(begin, Window);
    if (dictionary > 0) {
        piece.result = deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(input.data() + begin - dictionary),
                                            uInt(dictionary));
    }
    const bool last = end == input.size();
    // The bound is for a finished stream; a flush adds an empty stored block of five bytes.
    piece.data.resize(qsizetype(deflateBound(&stream, uLong(piece.size))) + 16);
    stream.next_in = reinterpret_cast<const Bytef*>(input.data() + begin);
    stream.avail_in = uInt(piece.size);
    while (piece.result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data.data()) + stream.total_out;
        stream.avail_out = uInt(piece.data.size() - qsizetype(stream.total_out));
        piece.result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (piece.result == Z_STREAM_END || (!last && piece.result == Z_OK && stream.avail_out > 0)) {
            piece.result = Z_OK;
            break;
        }
        if (piece.result == Z_OK || piece.result == Z_BUF_ERROR) {
            piece.result = Z_OK;
            piece.data.resize(piece.data.size() * 2);
        }
    }
    piece.data.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return piece;
}

} // namespace

ParallelDeflate::ParallelDeflate(int level, qsizetype pieceSize, int threads)
    // zlib counts a call's bytes in 32 bits.
    : m_level(level), m_pieceSize(std::clamp<qsizetype>(pieceSize, 1, qsizetype(1) << 30)),
      m_threads(threads > 0 ? threads : std::clamp(QThread::idealThreadCount(), 1, 8))
{
}

bool ParallelDeflate::compress(QByteArrayView input, const Progress& progress)
{
    m_compressed.clear();
    m_crc = 0;
    m_failure = Failure::None;
    const qsizetype count = std::max<qsizetype>(1, (input.size() + m_pieceSize - 1) / m_pieceSize);
    std::vector<std::promise<Piece>> made(static_cast<size_t>(count));
    std::vector<std::future<Piece>> pieces;
    for (std::promise<Piece>& piece : made)
        pieces.push_back(piece.get_future());
    // Each thread takes the next piece not taken; the pieces are joined here in order as they come.
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> stop = false;
    const auto work = [&]() {
        for (qsizetype k = next++; k < count && !stop; k = next++) {
            const qsizetype begin = k * m_pieceSize;
            made[size_t(k)].set_value(deflatePiece(input, begin, std::min(begin + m_pieceSize, input.size()), m_level));
        }
    };
    std::vector<std::future<void>> threads;
    try {
        for (int k = 0; k < m_threads && k < count; ++k)
            threads.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
        // No thread to be had: the rest on this one.
        if (threads.empty())
            work();
    }
    qsizetype done = 0;
    for (std::future<Piece>& future : pieces) {
        const Piece piece = future.get();
        if (piece.result != Z_OK) {
            m_failure = piece.result == Z_MEM_ERROR ? Failure::OutOfMemory : Failure::Deflate;
            break;
        }
        m_compressed += piece.data;
        m_crc = quint32(crc32_combine(m_crc, piece.crc, z_off_t(piece.size)));
        done += piece.size;
        if (progress && !progress(done, input.size())) {
            m_failure = Failure::Cancelled;
            break;
        }
    }
    // A piece not begun is not waited for.
    stop = true;
    threads.clear();
    if (m_failure != Failure::None)
        m_compressed.clear();
    return m_failure == Failure::None;
}
