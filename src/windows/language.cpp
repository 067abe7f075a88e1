// SPDX-License-Identifier: GPL-2.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// Picks Japanese or English from an override and the user's language list, then installs the
// matching translator for as long as a Translation lives. The choice in force is kept here: a
// Translation replaces it and puts the earlier one back when destroyed, so nested ones must end in
// reverse order.
Language::Choice current = Language::Choice::Japanese;

// "en", "en-US", "en_GB" are English; "ja-JP" Japanese.
bool isLanguage(const QString& name, QLatin1StringView code)
{
    // The code must be the whole name or be followed by a separator: "en-US" matches "en", but
    // "eng" does not.
    return name.compare(code, Qt::CaseInsensitive) == 0 ||
           (name.size() > code.size() && name.startsWith(code, Qt::CaseInsensitive) &&
            (name[code.size()] == QLatin1Char('-') || name[code.size()] == QLatin1Char('_')));
}

} // namespace

Language::Choice Language::choose(const QStringList& uiLanguages, const QString& override)
{
    const QString asked = override.trimmed();
    if (isLanguage(asked, QLatin1StringView("en")))
        return Choice::English;
    if (isLanguage(asked, QLatin1StringView("ja")))
        return Choice::Japanese;
    // The user's order decides: "de-DE", "en-US", "ja-JP" gives English, because German is passed
    // over and English comes before Japanese.
    for (const QString& name : uiLanguages) {
        if (isLanguage(name, QLatin1StringView("en")))
            return Choice::English;
        if (isLanguage(name, QLatin1StringView("ja")))
            return Choice::Japanese;
    }
    return Choice::Japanese;
}

Language::Choice Language::fromEnvironment()
{
    return choose(QLocale::system().uiLanguages(), qEnvironmentVariable("QUINDARA_LANGUAGE"));
}

Language::Choice Language::shown()
{
    return current;
}

Language::Translation::Translation(Choice choice) : m_before(current)
{
    // The program's texts are written in Japanese, Qt's in English: each needs a translation only in the other.
    if (choice == Choice::English)
        m_complete =
            m_program.load(QStringLiteral(":/i18n/quindara_en.qm")) && QCoreApplication::installTranslator(&m_program);
    else
        m_complete = m_qt.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                     QCoreApplication::installTranslator(&m_qt);
    // Set even when loading failed, so shown() reports the language asked for; complete() tells
    // whether its texts arrived.
    current = choice;
}

Language::Translation::~Translation()
{
    // At most one of the two was installed; removing the other does nothing.
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
    current = m_before;
}
