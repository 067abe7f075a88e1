// SPDX-License-Identifier: GPL-2.0-or-later
#include "windowplaces.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

const QString FrameKey = QStringLiteral("frame/geometry");

QString childKey(const QMdiSubWindow& window)
{
    return QStringLiteral("windows/") + window.objectName();
}

// rect moved, and cut where it must be, so that it lies within bounds.
QRect within(QRect rect, const QRect& bounds)
{
    rect.setSize(rect.size().boundedTo(bounds.size()));
    rect.moveTo(qBound(bounds.left(), rect.left(), bounds.left() + bounds.width() - rect.width()),
                qBound(bounds.top(), rect.top(), bounds.top() + bounds.height() - rect.height()));
    return rect;
}

bool isNormal(const QWidget& window)
{
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace

WindowPlaces::WindowPlaces() : m_settings(QStringLiteral("quindara"), QStringLiteral("windows")) {}

bool WindowPlaces::restoreFrame(QMainWindow& frame)
{
    const QByteArray geometry = m_settings.value(FrameKey).toByteArray();
    if (geometry.isEmpty() || !frame.restoreGeometry(geometry))
        return false;
    // Qt brings back the screen it was on where there is one; a smaller screen, or a screen gone, takes it whole.
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    if (screen && !frame.isMaximized()) {
        const QRect available = screen->availableGeometry();
        const QRect outer = frame.frameGeometry();
        const QMargins border(frame.geometry().left() - outer.left(), frame.geometry().top() - outer.top(),
                              outer.right() - frame.geometry().right(), outer.bottom() - frame.geometry().bottom());
        frame.setGeometry(within(outer, available).marginsRemoved(border));
    }
    return true;
}

bool WindowPlaces::restoreChild(QMdiSubWindow& window)
{
    const QVariant kept = m_settings.value(childKey(window));
    if (!kept.canConvert<QRect>())
        return false;
    QRect place = kept.toRect();
    if (!place.isValid())
        return false;
    if (QMdiArea* area = window.mdiArea()) {
        // Before the frame first shows, its layouts have not yet given the child area its size.
        QWidgetList chain;
        for (QWidget* w = area; w; w = w->parentWidget())
            chain.prepend(w);
        for (QWidget* w : chain) {
            if (QLayout* layout = w->layout())
                layout->activate();
        }
        place.setSize(place.size().expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
        // The area's own inside: its viewport takes its size only once the area shows.
        QSize room = area->contentsRect().size();
        // A frame maximised before it first shows still has its normal size: the area grows by what the screen adds.
        const QWidget* frame = area->window();
        if (frame->isMaximized() && frame->screen())
            room += (frame->screen()->availableGeometry().size() - frame->frameGeometry().size()).expandedTo(QSize());
        place = within(place, QRect(QPoint(0, 0), room));
    }
    window.setGeometry(place);
    m_children.insert(window.objectName(), window.geometry());
    return true;
}

void WindowPlaces::noteChild(const QMdiSubWindow& window)
{
    if (window.mdiArea() && isNormal(window) && !window.objectName().isEmpty())
        m_children.insert(window.objectName(), window.geometry());
}

void WindowPlaces::save(const QMainWindow& frame)
{
    m_settings.setValue(FrameKey, frame.saveGeometry());
    const QList<QMdiSubWindow*> windows = frame.findChildren<QMdiSubWindow*>();
    for (const QMdiSubWindow* window : windows) {
        if (window->mdiArea() && isNormal(*window))
            m_children.insert(window->objectName(), window->geometry());
    }
    for (auto kept = m_children.cbegin(); kept != m_children.cend(); ++kept)
        m_settings.setValue(QStringLiteral("windows/") + kept.key(), kept.value());
    m_settings.sync();
}
