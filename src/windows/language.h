// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// The language the program speaks, its own texts and Qt's alike: Japanese, its source language, unless the user
// asks for English.
namespace Language {

enum class Choice { Japanese, English };

// QUINDARA_LANGUAGE ("en" or "ja") decides when it names one of them; otherwise the first of English and Japanese
// among the user's languages (QLocale::uiLanguages()), and Japanese when neither is there.
Choice choose(const QStringList& uiLanguages, const QString& override);
// The same from this process's environment.
Choice fromEnvironment();
// The language of the translators installed last, or Japanese before any.
Choice shown();

// The program's and Qt's translators for one language, installed in the application while this lives.
class Translation {
public:
    explicit Translation(Choice choice);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // False when a translation the language needs could not be loaded; its texts then stay in Japanese.
    bool complete() const { return m_complete; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    Choice m_before;
    bool m_complete = true;
};

} // namespace Language
