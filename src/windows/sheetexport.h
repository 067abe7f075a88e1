// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"

#include <QString>
#include <QStringList>

class QPageLayout;

// The study sheet as PDF: an A4 page per record (CardSheet), with its forms or, as a practice sheet, with the
// forms blank and the infinitive, the principal parts and the meaning kept.
class SheetExport : public RecordExporter {
public:
    // title: the document's, as a PDF reader names it.
    SheetExport(bool withForms, const QString& title) : m_withForms(withForms), m_title(title) {}

    bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) override;

    // A4 upright without margins: the sheet's own page.
    static QPageLayout pageLayout();

private:
    QStringList sheetTexts(const QStringList& texts) const;

    bool m_withForms;
    QString m_title;
};
