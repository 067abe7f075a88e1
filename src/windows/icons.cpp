// SPDX-License-Identifier: GPL-2.0-or-later
#include "icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>

#include <vector>

namespace {

struct IconFile {
    QString path;
    QSize size;
};

// An icon of image files of known sizes that reads a file only when a pixmap of it is wanted: the windows' icons
// are built at start, and decoding seven PNGs up to 256 pixels was a large share of the start. For a size it
// chooses the file that QIcon::addFile's icon would draw, the smallest at least that large, else the largest.
class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(std::vector<IconFile> files) : m_files(std::move(files)), m_single(m_files.size()) {}

    QIconEngine* clone() const override { return new FileIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        iconFor(rect.size() * painter->device()->devicePixelRatio()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size is in device pixels already.
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_changed)
            return m_whole.actualSize(size, mode, state);
        const int index = fileFor(size);
        if (index < 0)
            return QSize();
        QSize actual = m_files[size_t(index)].size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (m_changed)
            return m_whole.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const IconFile& file : m_files)
                sizes.append(file.size);
        }
        return sizes;
    }

    bool isNull() override { return m_changed ? m_whole.isNull() : m_files.empty(); }

    // What is added afterwards makes it an icon of all its files, as built by QIcon.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        becomeWhole();
        m_whole.addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        becomeWhole();
        m_whole.addFile(fileName, size, mode, state);
    }

private:
    void becomeWhole()
    {
        if (m_changed)
            return;
        for (const IconFile& file : m_files)
            m_whole.addFile(file.path, file.size);
        m_changed = true;
    }

    int fileFor(const QSize& size) const
    {
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        int best = -1;
        for (int i = 0; i < int(m_files.size()); ++i) {
            if (best < 0) {
                best = i;
                continue;
            }
            const qint64 a = area(m_files[size_t(best)].size);
            const qint64 b = area(m_files[size_t(i)].size);
            const qint64 chosen = qMin(a, b) >= area(size) ? qMin(a, b) : qMax(a, b);
            if (chosen != a)
                best = i;
        }
        return best;
    }

    QIcon& iconFor(const QSize& size)
    {
        const int index = m_changed ? -1 : fileFor(size);
        if (index < 0)
            return m_whole;
        QIcon& single = m_single[size_t(index)];
        if (single.isNull())
            single.addFile(m_files[size_t(index)].path, m_files[size_t(index)].size);
        return single;
    }

    std::vector<IconFile> m_files;
    std::vector<QIcon> m_single;
    QIcon m_whole;
    bool m_changed = false;
};

QString appIconFile(int size)
{
    return QStringLiteral(":/icons/app/quindara-%1.png").arg(size);
}

} // namespace

QIcon Icons::emblem()
{
    std::vector<IconFile> files = {{QStringLiteral(":/icons/emblem-16.xpm"), QSize(16, 16)},
                                   {QStringLiteral(":/icons/emblem-32.xpm"), QSize(32, 32)}};
    for (const int size : {48, 64, 128, 256}) {
        const QString file = appIconFile(size);
        if (QFile::exists(file))
            files.push_back({file, QSize(size, size)});
    }
    return QIcon(new FileIconEngine(std::move(files)));
}

QIcon Icons::application()
{
    std::vector<IconFile> files;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        files.push_back({appIconFile(size), QSize(size, size)});
    return QIcon(new FileIconEngine(std::move(files)));
}
