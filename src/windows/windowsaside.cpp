// SPDX-License-Identifier: GPL-2.0-or-later
#include "windowsaside.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

// Minimises the other child windows of an MDI area and later brings them back, with m_aside as the
// memory between the two calls. setAside may run again before restore, which empties the list.
void WindowsAside::setAside(QMdiSubWindow& keep)
{
    // The list is a copy, bottom first, so restacking during the loop leaves it alone and new
    // entries join m_aside in that order.
    const QList<QMdiSubWindow*> stacked = m_area.subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* window : stacked) {
        if (window == &keep || window->isHidden() || window->isMinimized())
            continue;
        const bool known = std::any_of(m_aside.cbegin(), m_aside.cend(),
                                       [window](const Aside& aside) { return aside.window == window; });
        if (!known)
            m_aside << Aside{window, window->isMaximized()};
        window->showMinimized();
    }
    keep.raise();
    m_area.setActiveSubWindow(&keep);
}

void WindowsAside::restore(QMdiSubWindow& keep)
{
    // In the order they stood in when first set aside, bottom first.
    for (const Aside& aside : std::as_const(m_aside)) {
        // The QPointer turns null when its window is deleted, so that is tested first.
        if (!aside.window || aside.window->isHidden() || !aside.window->isMinimized())
            continue;
        if (aside.maximized)
            aside.window->showMaximized();
        else
            aside.window->showNormal();
        aside.window->raise();
    }
    m_aside.clear();
    if (keep.isVisible()) {
        keep.raise();
        m_area.setActiveSubWindow(&keep);
    }
}
