// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"
#include "practicesession.h"

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>

#include <cstdio>

// A practice record of the last days for the README's pictures: in the working directory, a learner answers a
// sitting of the verbs in morvane.dat on each of the last DAYS days, through the program's own session and store,
// missing the remote past and the subjunctive imperfect more often than the present, and now and then an accent.
// Record 1's remote past is missed on the last day, so that it is due today.
//   practice_history DAYS

namespace {

class FileCards : public PracticeCards {
public:
    explicit FileCards(const DataFile& file) : m_file(file) {}
    int recordCount() const override { return DataFile::recordCount(m_file.length()); }
    bool fields(int record, Fields* fields) const override
    {
        return m_file.readRecords(record, 1, [fields](int, const VerbRecord& read) {
            for (int f = 0; f < VerbRecord::FieldCount; ++f)
                (*fields)[size_t(f)] = read.field(f);
            return true;
        });
    }
    bool visitFilledGroups(int first, const WantedGroups& wanted, const FilledGroups& visit) const override
    {
        const int count = recordCount() - first + 1;
        bool stopped = false;
        const bool read = count <= 0 || m_file.readRecordBytes(first, count, [&](int number, const char* bytes) {
            stopped = !visit(number, filledGroups(bytes, wanted(number)));
            return !stopped;
        });
        return read || stopped;
    }

private:
    const DataFile& m_file;
};

// How often the learner misses a form of each group, in the order of PracticeGroup.
constexpr double Misses[PracticeGroup::Count] = {0.05, 0.08, 0.1, 0.25, 0.35, 0.15, 0.45, 0.12, 0.1};

QString withoutAccents(const QString& form)
{
    QString plain;
    for (const QChar c : form.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    return plain;
}

// The day's sitting, every group due and the day's new ones; record 1's remote past missed when missRemotePast.
bool sitting(PracticeStore& store, const FileCards& cards, int day, QRandomGenerator& random, bool missRemotePast)
{
    PracticeSession session(store, cards);
    const auto failed = [&session] {
        std::fprintf(stderr, "%s\n", qPrintable(session.errorString()));
        return false;
    };
    if (!session.start(day, {}))
        return failed();
    const qint64 midday = (qint64(day) - 2440588) * 86400000 + 12 * 3600000;
    for (int asked = 0; !session.isFinished(); ++asked) {
        PracticeSession::Question q;
        if (!session.question(&q))
            return failed();
        if (session.isFinished())
            break;
        PracticeCards::Fields card;
        cards.fields(q.group.record, &card);
        QStringList typed;
        for (const int field : q.items) {
            const QString form = card[size_t(field)].trimmed();
            const double roll = random.generateDouble();
            const bool slip =
                missRemotePast && q.group.record == 1 && q.group.group == int(VerbRecord::Tense::RemotePast);
            if (!q.repeat && (slip || roll < Misses[q.group.group]))
                typed << (roll < Misses[q.group.group] / 3 ? QString()
                                                           : card[size_t(VerbRecord::formField(0, 2))].trimmed());
            else if (!q.repeat && withoutAccents(form) != form && random.generateDouble() < 0.3)
                typed << withoutAccents(form);
            else
                typed << form;
        }
        QList<FormJudge::Judgement> judgements;
        if (!session.answer(typed, 10 + random.bounded(30), midday + asked * 30000, {}, &judgements))
            return failed();
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int days = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    DataFile file;
    if (!file.open(QStringLiteral("morvane.dat"))) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    PracticeStore store;
    if (!store.open(PracticeStore::FileName, 0600)) {
        std::fprintf(stderr, "%s\n", qPrintable(store.errorString()));
        return 1;
    }
    const FileCards cards(file);
    QRandomGenerator random(22);
    const int today = int(QDate::currentDate().toJulianDay());
    for (int day = today - days; day < today; ++day) {
        if (!sitting(store, cards, day, random, day == today - 1))
            return 1;
    }
    return 0;
}
