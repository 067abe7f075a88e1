// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "programfixture.h"

#include "practicegroup.h"
#include "practicewindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

// What the tests of the practice window share: the window, its controls by name and the groups taking part.

inline PracticeWindow* practiceWindow(Program& p)
{
    return p.frame->practiceWindow();
}

template <typename T> T* child(QWidget* parent, const QString& name)
{
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

inline QString text(Program& p, const QString& name)
{
    auto* label = child<QLabel>(practiceWindow(p), name);
    return label ? label->text() : QString();
}

// Only the given groups take part.
inline void chooseGroups(Program& p, std::initializer_list<int> groups)
{
    for (int g = 0; g < PracticeGroup::Count; ++g)
        child<QCheckBox>(practiceWindow(p), QStringLiteral("chkGroup_%1").arg(g))
            ->setChecked(std::find(groups.begin(), groups.end(), g) != groups.end());
}

// A verdict's text without its markup.
inline QString plain(const QString& html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tags);
}
