// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"
#include "recordsequence.h"
#include "tensechoicedialog.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class CardSurface;
class MessageBoxes;
class Practice;
class RecordController;
class SharedLexicon;
class VerbCollection;

// A format the file menu exports to: its file dialog and texts, and the questions that choose what it writes.
// Every format is a line of the table in exportformats.cpp; ExportCommands runs them all alike.
struct ExportFormat {
    // What one export writes.
    struct Job {
        std::unique_ptr<RecordSequence> records;
        std::unique_ptr<RecordExporter> writer;
    };
    // What a format reads its records from and asks its questions through.
    struct Sources {
        VerbCollection& records;
        RecordController& controller;
        CardSurface& card;
        MessageBoxes& messages;
        const SharedLexicon& lexicon;
        // 複合時制も入れる: a sheet gives each verb a second page of its compound tenses.
        bool withCompoundTenses = false;
        // The practice record, where one is open: an Anki package names its verbs by it.
        Practice* practice = nullptr;
        // The tenses an Anki package takes, asked before the file dialog.
        TenseChoiceDialog::Choose chooseTenses;
        // The tenses last chosen in this run, empty for none yet: checked again.
        QList<int>* lastTenses = nullptr;
    };
    // The questions a format asks before the file dialog, then its job; nothing when the user cancelled.
    using Prepare = std::optional<Job> (*)(const Sources& sources);

    // How the menu names it.
    const char* id;
    // The texts below are translated in ExportCommands' context.
    const char* title;
    const char* filter;
    // Above the progress.
    const char* writing;
    // In the user's documents folder.
    const char* suggestedName;
    // "... に書き込めません。\n%1": the system's reason goes in; where null, the file's name is said.
    QString (*cannotWrite)();
    // The status once written, for the records' count; none where null.
    QString (*written)(int count);
    Prepare prepare;

    // The format of that id; null for none.
    static const ExportFormat* find(QStringView id);

    // Every stored record written by writer, once the user has said what becomes of the card's edits: what the
    // file holds.
    static std::optional<Job> everyStoredRecord(const Sources& sources, std::unique_ptr<RecordExporter> writer);
};
