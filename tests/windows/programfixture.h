// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardwindow.h"
#include "fieldcodec.h"
#include "fonts.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "scriptedmessageboxes.h"
#include "sharedlexicon.h"
#include "tablewindow.h"
#include "testsupport.h"
#include "windowplaces.h"
#include "windowsupport.h"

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

// Three verbs: every form "<infinitive>-<j>".
// The lexicon's table made before the tests, as every run but the first finds it: the commands' wait for its
// making is a test of its own.
inline void makeLexiconTable()
{
    SharedLexicon().isAvailable();
}

// A slow machine's table maker at path: it tells of its lookups for a second, then runs maker, or fails where
// maker is empty.
inline bool writeSlowMaker(const QString& path, const QString& maker)
{
    QByteArray script = "#!/bin/sh\necho 'progress 0 0'\nsleep 0.4\necho 'progress 1 4'\nsleep 0.3\n"
                        "echo 'progress 2 4'\nsleep 0.3\n";
    script += maker.isEmpty() ? QByteArray("exit 1\n") : "exec '" + QFile::encodeName(maker) + "' \"$@\"\n";
    return writeFile(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Three verbs: every form "<infinitive>-<j>".
inline QByteArray threeVerbs()
{
    // The five principal parts fill fields 0 to 4 and the numbered forms follow from field 5. The
    // forms carry the first four letters of the infinitive, so the first verb gets parl-0, parl-1
    // and so on, and no two fields with forms are alike across the file.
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
    Program() { Fonts::installSubstitutions(); }
    ~Program() { frame.reset(); }

    // Writes the data file (unless null), runs the frame's load and shows it.
    bool start(const QByteArray& fileBytes = QByteArray(), bool writeDataFile = true)
    {
        if (writeDataFile && !writeFile(RecordController::DataFileName, fileBytes))
            return false;
        frame = std::make_unique<MainWindow>(boxes);
        frame->setQuitHandler([this] { ++quits; });
        if (places)
            frame->keepPlaces(*places);
        if (!frame->load())
            return false;
        frame->show();
        QApplication::setActiveWindow(frame.get());
        return QTest::qWaitForWindowExposed(frame.get());
    }

    // Reads from disk, so it shows what has been saved and not what the card holds. The accessors
    // below dereference the frame and need start() first.
    QByteArray fileBytes() const { return readFile(m_dir.filePath(RecordController::DataFileName)); }

    RecordController& controller() { return frame->controller(); }
    VerbCollection& records() { return frame->records(); }
    CardWindow& card() { return *frame->card(); }
    TableWindow& table() { return *frame->table(); }
    QLineEdit* field(int index) { return frame->card()->field(index); }
    QString label() const { return recordLabel(*frame)->text(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    ScriptedMessageBoxes boxes;
    // Set before start, where the windows were kept: the program's own start does so.
    WindowPlaces* places = nullptr;
    std::unique_ptr<MainWindow> frame;
    int quits = 0;

private:
    // The directory must exist before m_here enters it, and m_here must leave before it is
    // removed, so keep this order. The destructor drops the frame before either goes.
    QTemporaryDir m_dir;
    WorkingDirectory m_here{m_dir.path()};
};
