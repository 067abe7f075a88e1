// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheetexport.h"

#include "cardsheet.h"
#include "itemcatalogue.h"
#include "recordsequence.h"
#include "sharedlexicon.h"
#include "systemerror.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>

namespace {

// Records between two looks at progress: a page takes some milliseconds.
constexpr int ProgressStep = 16;

// Passes every write to a device and remembers the first that did not take all its bytes: QPdfWriter goes on after
// a failed write, and a short one is no error to QSaveFile.
class CheckedWrites : public QIODevice {
public:
    explicit CheckedWrites(QIODevice& device) : m_device(device) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool failed() const { return m_failed; }
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        // The device retries a short write for the rest, which then gives the reason.
        qint64 written = 0;
        while (written < size) {
            const qint64 n = m_device.write(data + written, size - written);
            if (n <= 0)
                break;
            written += n;
        }
        if (written != size) {
            m_failed = true;
            m_reason = SystemError::deviceText(m_device, errno);
            return -1;
        }
        return size;
    }

private:
    QIODevice& m_device;
    bool m_failed = false;
    QString m_reason;
};

} // namespace

QPageLayout SheetExport::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

QStringList SheetExport::sheetTexts(const QStringList& texts) const
{
    if (m_withForms)
        return texts;
    // The infinitive and the meaning kept in the imperative's io slot stay; the other principal parts are asked too.
    ItemCatalogue::Fields card;
    for (int k = 0; k < VerbRecord::FieldCount && k < texts.size(); ++k)
        card[size_t(k)] = texts[k];
    const bool meaning = !ItemCatalogue::meaningOf(card).isEmpty();
    QStringList blank = texts;
    for (int k = VerbRecord::index(VerbRecord::Field::PastParticiple); k < blank.size(); ++k) {
        if (k != ItemCatalogue::meaningField() || !meaning)
            blank[k].clear();
    }
    return blank;
}

SheetExport::CompoundTenses SheetExport::compoundTensesFrom(const SharedLexicon& lexicon)
{
    return [&lexicon](const QStringList& texts) {
        QStringList shown;
        const QList<SharedLexicon::CompoundPlace> places =
            lexicon.compoundTenses(texts.at(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed(),
                                   texts.at(VerbRecord::index(VerbRecord::Field::Auxiliary)),
                                   texts.at(VerbRecord::index(VerbRecord::Field::PastParticiple)));
        for (const SharedLexicon::CompoundPlace& place : places)
            shown << place.shown;
        return shown;
    };
}

bool SheetExport::write(QIODevice& device, const RecordSequence& records, const Progress& progress)
{
    CheckedWrites checked(device);
    QPdfWriter writer(&checked);
    writer.setPageLayout(pageLayout());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Quindara"));
    writer.setTitle(m_title);
    QPainter painter(&writer);
    const int count = records.count();
    bool cancelled = false;
    const bool whole = records.visit([&](int number, const VerbRecord& record) {
        if (number > 1)
            writer.newPage();
        QStringList texts;
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            texts << record.field(k);
        const CardSheet sheet(sheetTexts(texts));
        sheet.paint(painter);
        if (m_compound) {
            writer.newPage();
            sheet.paintCompound(painter, m_compound(texts), !m_withForms);
        }
        cancelled = number % ProgressStep == 0 && progress && !progress(number, count);
        return !cancelled && !checked.failed();
    });
    // The end writes the file's last part, which can fail too.
    painter.end();
    if (checked.failed())
        return end(Outcome::WriteFailed, checked.reason());
    if (cancelled)
        return end(Outcome::Cancelled);
    if (!whole)
        return end(Outcome::ReadFailed, records.errorString());
    return end(Outcome::Written);
}
