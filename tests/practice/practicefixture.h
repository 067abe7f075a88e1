// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "itemcatalogue.h"
#include "practicecards.h"
#include "practicestore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <map>

// Cards, answers and a look into the practice record's file, for the tests of the store and the session.
namespace PracticeFixture {

using Fields = PracticeStore::Fields;

// The cards of records 1 to records.size(), held in memory.
class Cards : public PracticeCards {
public:
    QList<Fields> records;

    int recordCount() const override { return int(records.size()); }
    bool fields(int record, Fields* fields) const override
    {
        *fields = records.value(record - 1);
        return record >= 1 && record <= records.size();
    }
    bool visitFilledGroups(int first, const WantedGroups& wanted, const FilledGroups& visit) const override
    {
        for (int r = first; r <= records.size(); ++r) {
            if (!visit(r, filledGroups(records[r - 1]) & wanted(r)))
                break;
        }
        return true;
    }
};

// A day of the tests, as a Julian day number.
constexpr int Today = 2460700;

// Every field empty but the given ones.
inline Fields card(const std::map<int, QString>& texts)
{
    Fields fields;
    for (auto& f : fields)
        f = VerbRecord::fixedWidth(QString());
    for (const auto& [field, text] : texts)
        fields[size_t(field)] = VerbRecord::fixedWidth(text);
    return fields;
}

// Record r's card: the infinitive "verbo<r>", the principal parts and every form "r<r>f<field>", the imperative's
// io slot empty.
inline Fields numberedCard(int r)
{
    std::map<int, QString> texts{{0, QStringLiteral("verbo%1").arg(r)}};
    for (int f = 1; f < VerbRecord::FieldCount; ++f) {
        if (f != VerbRecord::formField(VerbRecord::Tense::Imperative, 0))
            texts[f] = QStringLiteral("r%1f%2").arg(r).arg(f);
    }
    return card(texts);
}

// A group answered for the first time, every filled form with the same grade, due after interval days.
inline PracticeStore::GroupAnswer firstAnswer(const PracticeGroup& group, const Fields& card, int day, int interval,
                                              FsrsScheduler::Grade grade = FsrsScheduler::Grade::Good)
{
    PracticeStore::GroupAnswer answer;
    answer.group = group;
    answer.infinitive = card[0].trimmed();
    answer.time = qint64(day - 2440588) * 86400000 + 3600000;
    answer.day = day;
    answer.seconds = 12.5;
    for (const int field : ItemCatalogue::items(group.group)) {
        const QString form = ItemCatalogue::form(card, field);
        if (form.isEmpty())
            continue;
        answer.answers << PracticeStore::LoggedAnswer{field, form, form, grade};
        answer.states << PracticeStore::FormState{field, form, {2.5, 5.0}, day, day + interval, 1, 0};
    }
    return answer;
}

// The rows a query gives on the file, read through a connection of its own, cells joined by "|".
inline QStringList rows(const QString& path, const QString& sql)
{
    QStringList result;
    const QString name = QStringLiteral("inspection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                result << QStringLiteral("error: ") + query.lastError().text();
            while (query.next()) {
                QStringList cells;
                for (int i = 0; i < query.record().count(); ++i)
                    cells << query.value(i).toString();
                result << cells.join(QLatin1Char('|'));
            }
        } else {
            result << QStringLiteral("error: ") + db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace PracticeFixture
