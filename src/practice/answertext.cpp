// SPDX-License-Identifier: GPL-2.0-or-later
#include "answertext.h"

QString AnswerText::normalised(const QString& text)
{
    QString result = text.normalized(QString::NormalizationForm_KC).toCaseFolded().simplified();
    // Typed on a phone or copied from a page, the apostrophe of va' or po' is often the typographic one.
    result.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x02BC), QLatin1Char('\''));
    return result;
}
