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
// A wrong answer is the form of the place Italian learners mix the field up with (parleremo for parleremmo, parlasti
// for parlassi, parlo for parlò), or nothing where there is none. Record 1's remote past is missed on the last
// day, so that it is due today.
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

// The form a learner types for the field's: the same person's of the future for the conditional and back, the
// remote past's tu for the imperfect subjunctive's io and tu, and so on; nothing for a field without such a place.
// A field whose form is the present's lui/lei (parla in the imperative), the form learners know best, is never
// missed.
QString trapOf(int field, const PracticeCards::Fields& card)
{
    using Tense = VerbRecord::Tense;
    const auto same = [&card](int a, int b) {
        return card[size_t(a)].trimmed().toCaseFolded() == card[size_t(b)].trimmed().toCaseFolded();
    };
    const int presentLui = VerbRecord::formField(Tense::IndicativePresent, 2);
    if (same(field, presentLui))
        return card[size_t(field)].trimmed();
    if (!VerbRecord::isForm(field))
        return {};
    const Tense tense = VerbRecord::tenseOf(field);
    const int slot = VerbRecord::slotOf(field);
    int trap = -1;
    if (tense == Tense::IndicativeFuture)
        trap = VerbRecord::formField(Tense::ConditionalPresent, slot);
    else if (tense == Tense::ConditionalPresent)
        trap = VerbRecord::formField(Tense::IndicativeFuture, slot);
    else if (tense == Tense::SubjunctiveImperfect && slot < 2)
        trap = VerbRecord::formField(Tense::RemotePast, 1);
    else if (tense == Tense::RemotePast && slot == 1)
        trap = VerbRecord::formField(Tense::SubjunctiveImperfect, 1);
    else if (tense == Tense::RemotePast && slot == 2)
        trap = VerbRecord::formField(Tense::IndicativePresent, 0);
    else if (tense == Tense::IndicativePresent && slot == 0)
        trap = VerbRecord::formField(Tense::RemotePast, 2);
    return trap < 0 || same(trap, field) ? QString() : card[size_t(trap)].trimmed();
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
                typed << (roll < Misses[q.group.group] / 3 ? QString() : trapOf(field, card));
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
