// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicefixture.h"

#include "itemcatalogue.h"
#include "practicestore.h"

#include <QElapsedTimer>

namespace PracticeFixture {

// Opens the store, then turns each visited record into one answer per group that has at least one
// stored form and writes the answers in batches. All states share the memory and interval of one
// Good review worked out before the visit. A failed open returns at once with the store's error.
// Later failures are reported after the loop, with the count and time so far.
Filled fill(const Records& records, const QString& practicePath, int today)
{
    Filled filled;
    PracticeStore store(QStringLiteral("fixture"));
    if (!store.open(practicePath, 0600)) {
        filled.error = store.errorString();
        return filled;
    }
    QElapsedTimer timer;
    timer.start();
    const FsrsScheduler::Review review = FsrsScheduler().review({}, 0, FsrsScheduler::Grade::Good);
    QList<PracticeStore::GroupAnswer> batch;
    // Some thousands of groups to a transaction: one each, synced as a sitting writes them, would take half an hour.
    const auto flush = [&] {
        const bool written = batch.isEmpty() || store.record(batch);
        batch.clear();
        return written;
    };
    const bool read = records([&](int r, const VerbRecord& record) {
        for (int g = 0; g < PracticeGroup::Count; ++g) {
            PracticeStore::GroupAnswer answer;
            answer.group = {r, g};
            answer.infinitive = record.Infinitive.trimmed();
            // The remainder runs from 0 to 29, so days run from today - 1 back to today - 30; a
            // sum of 30 starts again at today - 1.
            answer.day = today - 1 - (r * PracticeGroup::Count + g) % 30;
            answer.time = qint64(answer.day - 2440588) * 86400000;
            answer.seconds = 20;
            for (const int field : ItemCatalogue::items(g)) {
                // The derived items (the compound tenses) are not the card's fields: the record's own forms only.
                if (field >= VerbRecord::FieldCount)
                    continue;
                const QString form = record.field(field).trimmed();
                if (form.isEmpty())
                    continue;
                answer.answers << PracticeStore::LoggedAnswer{field, form, form, FsrsScheduler::Grade::Good};
                answer.states << PracticeStore::FormState{
                    field, form, review.memory, answer.day, answer.day + review.intervalDays, 1, 0};
                // Counts a form when it is queued, so after a failed write the total can exceed
                // what the store holds.
                ++filled.states;
            }
            if (!answer.states.isEmpty())
                batch << answer;
        }
        return batch.size() < 4000 || flush();
    });
    // After a failed read the last partial batch is not written, because the test stops before
    // flush.
    if (!read || !flush())
        filled.error = store.errorString().isEmpty() ? QStringLiteral("cannot read the records") : store.errorString();
    filled.seconds = double(timer.elapsed()) / 1000;
    return filled;
}

} // namespace PracticeFixture
