#pragma once

#include "cardwindow.h"
#include "fieldcodec.h"
#include "fonts.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "scriptedmessageboxes.h"
#include "tablewindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>


// A record as the file holds it: the given fields, the rest empty.
inline QByteArray recordBytes(const QStringList& fields)
{
    QByteArray bytes;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        bytes += FieldCodec::encode(VerbRecord::fixedWidth(k < fields.size() ? fields[k] : QString()));
    return bytes;
}

inline QString padded(const QString& text)
{
    return VerbRecord::fixedWidth(text);
}

// Three verbs: every form "<infinitive>-<j>".
inline QByteArray threeVerbs()
{
    const QList<QStringList> principal = {{"parlare", "parlato", "parlante", "avere", "parlando"},
                                          {"credere", "creduto", "credente", "avere", "credendo"},
                                          {"partire", "partito", "partente", "essere", "partendo"}};
    QByteArray bytes;
    for (const QStringList& p : principal) {
        QStringList fields = p;
        for (int j = 0; j < VerbRecord::FormCount; ++j)
            fields << QStringLiteral("%1-%2").arg(p[0].left(4)).arg(j);
        bytes += recordBytes(fields);
    }
    return bytes;
}

// The whole program in a temporary working directory: frame, card and table, with scripted message boxes.
class Program {
public:
    Program()
    {
        Fonts::installSubstitutions();
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~Program()
    {
        frame.reset();
        QDir::setCurrent(m_oldDir);
    }

    // Writes the data file (unless null), runs the frame's load and shows it.
    bool start(const QByteArray& fileBytes = QByteArray(), bool writeFile = true)
    {
        if (writeFile) {
            QFile file(RecordController::DataFileName);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(fileBytes);
        }
        frame = std::make_unique<MainWindow>(boxes);
        frame->setQuitHandler([this] { ++quits; });
        if (!frame->load())
            return false;
        frame->show();
        QApplication::setActiveWindow(frame.get());
        return QTest::qWaitForWindowExposed(frame.get());
    }

    QByteArray fileBytes() const
    {
        QFile file(m_dir.filePath(RecordController::DataFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    RecordController& controller() { return frame->controller(); }
    CardWindow& card() { return *frame->card(); }
    TableWindow& table() { return *frame->table(); }
    QLineEdit* field(int index) { return frame->card()->field(index); }
    QString label() const { return frame->findChild<QLabel*>(QStringLiteral("lblRecordNumber"))->text(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    ScriptedMessageBoxes boxes;
    std::unique_ptr<MainWindow> frame;
    int quits = 0;

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
};
