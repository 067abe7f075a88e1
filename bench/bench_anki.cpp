// SPDX-License-Identifier: GPL-2.0-or-later
#include "ankipackage.h"
#include "recordsequence.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

// The Anki package of the largest collection: 32767 verbs of every simple form (about 1.6 million notes and
// cards), written as the export command writes it, into a new file renamed over the old.
//   bench_anki [Google Benchmark's options]

namespace {

// Verbs of the first conjugation, each of its own stem, every field filled as a learner's card would be.
class MadeVerbs : public RecordSequence {
public:
    explicit MadeVerbs(int count)
    {
        static const std::array<const char*, VerbRecord::TenseCount* VerbRecord::SlotCount> Endings = {
            "o",     "i",      "a",      "iamo",   "ate",    "ano",      "avo",   "avi",    "ava",  "avamo",
            "avate", "avano",  "erò",    "erai",   "erà",    "eremo",    "erete", "eranno", "i",    "i",
            "i",     "iamo",   "iate",   "ino",    "assi",   "assi",     "asse",  "assimo", "aste", "assero",
            "erei",  "eresti", "erebbe", "eremmo", "ereste", "erebbero", "ai",    "asti",   "ò",    "ammo",
            "aste",  "arono",  "",       "a",      "i",      "iamo",     "ate",   "ino"};
        m_records.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            const QString stem = QStringLiteral("parl%1").arg(k, 5, 36, QLatin1Char('a'));
            VerbRecord record;
            record.storeField(0, stem + QStringLiteral("are"));
            record.storeField(1, stem + QStringLiteral("ato"));
            record.storeField(2, stem + QStringLiteral("ante"));
            record.storeField(3, QStringLiteral("avere"));
            record.storeField(4, stem + QStringLiteral("ando"));
            for (int form = 0; form < VerbRecord::FormCount; ++form)
                record.storeField(VerbRecord::PrincipalCount + form, stem + QString::fromUtf8(Endings[size_t(form)]));
            // The imperative's io slot holds the meaning.
            record.storeField(VerbRecord::formField(VerbRecord::Tense::Imperative, 0), QStringLiteral("話す"));
            m_records.push_back(record);
        }
    }

    int count() const override { return int(m_records.size()); }
    bool visit(const VisitRecord& visit) const override
    {
        for (size_t k = 0; k < m_records.size(); ++k) {
            if (!visit(int(k) + 1, m_records[k]))
                return false;
        }
        return true;
    }

private:
    std::vector<VerbRecord> m_records;
};

void BM_AnkiExport(benchmark::State& state)
{
    const MadeVerbs verbs(int(state.range(0)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("morvane.apkg"));
    for (auto _ : state) {
        QSaveFile file(path);
        AnkiPackage package(QStringLiteral("Quindara::morvane"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !package.write(file, verbs, {}) ||
            !file.commit()) {
            state.SkipWithError(qPrintable(package.errorString()));
            return;
        }
    }
    state.counters["bytes"] = double(QFile(path).size());
    // Every form but the imperative's io slot, which holds the meaning.
    state.counters["notes"] = double(verbs.count() * (VerbRecord::FormCount - 1));
}
BENCHMARK(BM_AnkiExport)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
