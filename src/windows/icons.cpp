// SPDX-License-Identifier: GPL-2.0-or-later
#include "icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>

#include <vector>

namespace {

struct IconFile {
    QString path;
    QSize size;
};

// An icon of image files of known sizes that reads them only when a pixmap is wanted: a window's icon is built at
// start, and decoding seven PNGs up to 256 pixels was a large share of the start. A pixmap of one of the files'
// sizes reads that file alone; anything else reads them all, as QIcon::addFile does.
class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(std::vector<IconFile> files) : m_files(std::move(files)), m_single(m_files.size()) {}

    QIconEngine* clone() const override { return new FileIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        whole().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size is in device pixels already.
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (exactFile(size) >= 0)
            return size;
        // QIcon::actualSize scales by the screen's ratio, which the caller has applied already.
        if (qApp->devicePixelRatio() > 1.0)
            return whole().pixmap(size, 1.0, mode, state).size();
        return whole().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (m_changed)
            return whole().availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const IconFile& file : m_files)
                sizes.append(file.size);
        }
        return sizes;
    }

    bool isNull() override { return m_changed ? whole().isNull() : m_files.empty(); }

    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        whole().addPixmap(pixmap, mode, state);
        m_changed = true;
    }

    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        whole().addFile(fileName, size, mode, state);
        m_changed = true;
    }

private:
    QIcon& whole()
    {
        if (!m_loaded) {
            for (const IconFile& file : m_files)
                m_whole.addFile(file.path, file.size);
            m_loaded = true;
        }
        return m_whole;
    }

    int exactFile(const QSize& size) const
    {
        if (m_changed)
            return -1;
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i].size == size)
                return int(i);
        }
        return -1;
    }

    QIcon& iconFor(const QSize& size)
    {
        const int index = exactFile(size);
        if (index < 0)
            return whole();
        QIcon& single = m_single[size_t(index)];
        if (single.isNull())
            single.addFile(m_files[size_t(index)].path, m_files[size_t(index)].size);
        return single;
    }

    std::vector<IconFile> m_files;
    std::vector<QIcon> m_single;
    QIcon m_whole;
    bool m_loaded = false;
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
