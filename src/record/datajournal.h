// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QByteArray>

#include <array>
#include <sys/types.h>

// The data file's journal, "<file>-journal": one entry, sized at the open and rewritten in place by each change. It
// holds the file's length before the change, so that it is applied only to a file in the state the change left,
// and the record's new and old bytes, so that a write that could not be undone at once is undone at the next start.
// A removal's moved records follow the entry.
class DataJournal {
public:
    static constexpr int EntryLength = 2 * VerbRecord::RecordLength + 36;

    // What an entry does to the file.
    enum class Direction : quint32 {
        // The new record is written.
        Complete = 1,
        // The old bytes go back.
        PutBack = 2,
        // An import of many records cut short: the file goes back to its length before it.
        CutBack = 3,
        // A record removed: the records after it, which the journal holds after the entry, move up over it.
        Remove = 4,
        // A removal that failed: the record (the old bytes) and those after it go back where they were.
        RemovePutBack = 5,
    };

    class Entry {
    public:
        char* newBytes() { return m_bytes.data() + NewBytesAt; }
        char* oldBytes() { return m_bytes.data() + OldBytesAt; }
        const char* newBytes() const { return m_bytes.data() + NewBytesAt; }
        const char* oldBytes() const { return m_bytes.data() + OldBytesAt; }
        // Sets what the entry does, and its checksum over everything before it.
        void seal(Direction direction);

    private:
        friend class DataJournal;
        static constexpr int SequenceAt = 8;
        static constexpr int NumberAt = SequenceAt + 8;
        static constexpr int DirectionAt = NumberAt + 4;
        static constexpr int LengthBeforeAt = DirectionAt + 4;
        static constexpr int NewBytesAt = LengthBeforeAt + 8;
        static constexpr int OldBytesAt = NewBytesAt + VerbRecord::RecordLength;
        static constexpr int ChecksumAt = OldBytesAt + VerbRecord::RecordLength;
        static_assert(ChecksumAt + 4 == EntryLength);

        std::array<char, EntryLength> m_bytes{};
    };

    // A failure of the journal itself; the error is the system's, 0 where there is none.
    enum class Failure {
        None,
        // The name is taken by something that is not a regular file: a link, a folder, a FIFO.
        NotRegular,
        // Another user's file.
        NotOwned,
        // It exists, or could be created, but cannot be opened, read or sized.
        Unusable,
        // The entry a crash left could not be applied.
        Replay,
        // The entry could not be emptied after it was applied or set aside.
        NotEmptied,
    };
    struct Outcome {
        Failure failure = Failure::None;
        int error = 0;
    };

    DataJournal() = default;
    ~DataJournal() { close(); }
    DataJournal(const DataJournal&) = delete;
    DataJournal& operator=(const DataJournal&) = delete;

    // Opens or creates path once, for the run, with mode. In a folder where only the data file may be written there
    // is none: Failure::None, and isOpen() false.
    Outcome open(const QByteArray& path, mode_t mode);
    // Completes, or undoes, what a crash left in it on the data file dataFd; then takes the room of one entry.
    Outcome replay(int dataFd);
    bool isOpen() const { return m_fd >= 0; }
    // Closes it; the name goes too, while it still leads to this journal, unless keep or a found entry still waits.
    void close(bool keep = false);

    // The entry's magic, the next sequence number, the record's number and the file's length before the change;
    // sealed with direction.
    void stamp(Entry& entry, Direction direction, int number, qint64 lengthBefore);
    // Written and synced; 0 or the error.
    int write(const Entry& entry);
    // The entry's start overwritten with zeros, so that nothing is applied again; 0 or the error.
    int empty(bool sync);
    // Back to one entry's length, after a removal made it longer.
    void shrink();
    // size bytes of the data file from offset on, after the entry, synced; 0 or the error.
    int hold(int dataFd, qint64 offset, qint64 size);
    // What hold kept, written to the data file at offset; 0 or the error.
    int putHeld(int dataFd, qint64 offset, qint64 size);

    // Applies the entry to the data file: 0 when applied, -1 when it does not fit the file as it is, or the error.
    int apply(const Entry& entry, int dataFd) const;
    // Where replay put a whole entry that did not fit the file, unapplied; empty when it put none aside.
    const QByteArray& asideName() const { return m_asideName; }

private:
    // The journal renamed, unread again, to "-aside" (or "-aside-2", ...) and a new one made in its place; 0 or the
    // error.
    int setAside();
    int applyRemoval(const Entry& entry, int dataFd) const;
    // 0 when the moved records' slots hold only what the removal can have left there, -1 when not, or the error.
    int removalFits(const Entry& entry, int dataFd, qint64 offset, qint64 moved, bool uncut) const;
    // An entry of the previous version's journal, which can only be completed.
    static int completePrevious(const char* entry, int dataFd);
    // The folder synced once after the journal was made, before the file relies on what it holds.
    void keepName();

    int m_fd = -1;
    QByteArray m_path;
    quint64 m_sequence = 0;
    // A journal found at the open may hold a change cut short: it stays until it has been applied.
    bool m_keep = false;
    // Made by this run and not yet synced into its folder.
    bool m_nameUnsynced = false;
    QByteArray m_asideName;
};
