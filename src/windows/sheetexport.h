// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPageLayout;
class SharedLexicon;

// The study sheet as PDF: an A4 page per record (CardSheet), with its forms or, as a practice sheet, with the
// forms and the principal parts blank, the infinitive and the meaning kept.
class SheetExport : public RecordExporter {
public:
    // title: the document's, as a PDF reader names it.
    SheetExport(bool withForms, const QString& title) : m_withForms(withForms), m_title(title) {}

    bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) override;

    // A verb's compound tenses as shown, from its 53 texts; none when it has none.
    using CompoundTenses = std::function<QStringList(const QStringList& texts)>;
    // With them, each verb gets a second page of its compound tenses (blank on a practice sheet).
    void setCompoundTenses(CompoundTenses compound) { m_compound = std::move(compound); }
    static CompoundTenses compoundTensesFrom(const SharedLexicon& lexicon);

    // A4 upright without margins: the sheet's own page.
    static QPageLayout pageLayout();

private:
    QStringList sheetTexts(const QStringList& texts) const;

    bool m_withForms;
    QString m_title;
    CompoundTenses m_compound;
};
