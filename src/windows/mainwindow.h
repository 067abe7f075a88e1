// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardwindow.h"
#include "recordcontroller.h"
#include "recordsearch.h"
#include "statusbarsurface.h"
#include "verbcollection.h"

#include <QMainWindow>

class CardConjugation;
class CardWindow;
class CompoundWindow;
class MessageBoxes;
class Practice;
class PracticeStatsWindow;
class PracticeWindow;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QProgressBar;
class QMdiSubWindow;
class QScrollBar;
class QTimer;
class SearchWindow;
class SharedLexicon;
class Speaker;
class TableWindow;
class WindowPlaces;

// mdiMain: the frame with toolbar, status bar, menus and the two child windows.
class MainWindow : public QMainWindow, public StatusBarSurface {
    Q_OBJECT

public:
    // "Quindara　Ver.1.0.0": the application's title, an ideographic space, the version.
    static QString caption();

    // cmdSelectForm's indices, each with its menu item.
    enum class FormCommand { Table, ShowCard, Add, Exit };

    explicit MainWindow(MessageBoxes& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The frame's load: StartUp. False when the program must end (the message has been shown).
    bool load();

    // Where the windows were at the end of the last run: the frame goes there now, each child window at its first
    // use, and save() keeps where they are. Without it every window takes its first place each run.
    void keepPlaces(WindowPlaces& places);
    void savePlaces();

    // What ShutDown does once the file is closed; by default it ends the event loop.
    void setQuitHandler(std::function<void()> quit);

    void setRecordLabel(const QString& text) override;
    void setScrollMaximum(int maximum) override;
    void setScrollValue(int value) override;
    void showStatus(const QString& text) override;
    // How long a status text stays.
    static constexpr int StatusMilliseconds = 4000;
    // How long the window system may take to frame a new window.
    static constexpr int FrameSettleMilliseconds = 300;

    RecordController& controller() { return m_controller; }
    VerbCollection& records() { return m_records; }
    RecordSearch& recordSearch() { return m_recordSearch; }
    QMdiArea* mdiArea() const { return m_area; }
    CardWindow* card() const { return m_card; }
    TableWindow* table() const { return m_table; }

    // The handler of cmdSelectForm(command) and its menu item.
    void selectForm(FormCommand command);
    void cut();
    void copy();
    void paste();
    // 検索: the search window in front, made by its first use.
    void showSearch();
    SearchWindow* searchWindow() const { return m_search; }
    // 複合時制: the compound tenses of the card's verb beside the card, made by its first use.
    void showCompound();
    CompoundWindow* compoundWindow() const { return m_compound; }
    // 練習: the practice window in front, made by its first use; 練習の記録: its statistics.
    void showPractice();
    void showPracticeRecord();
    Practice& practice() const { return *m_practice; }
    PracticeWindow* practiceWindow() const { return m_practiceWindow; }
    PracticeStatsWindow* practiceRecordWindow() const { return m_practiceRecord; }
    // A logout or a signal to end: the card's edits are saved without a question and the program ends, with
    // status 1 when that save failed.
    void endUnattended();
    void showAbout();
    // Says the card's form in field index.
    void sayCardField(int index);
    // The frame's one speech, made by its first use: the card and the practice share it.
    Speaker& speech();
    Speaker* speaker() const { return m_speaker; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // At the end, once the file is closed: practice answers that could not be written are named, and the program
    // ends with status 1.
    void endPractice();
    QFrame* createToolbar();
    QFrame* createStatusBar();
    void createMenus();
    void placeFrame();
    // Once the window system has framed the window: the frame, title bar included, back inside the screen.
    void keepFrameOnScreen();
    void scrollMoved(int value);
    // The record scroll bar, "復習 N 件" and the status text side by side in the status strip, as they show.
    void placeStripControls();
    // "全 N 件": the stored verbs.
    void showTotal();
    // "復習 N 件" at the status bar's right end, the record scroll bar shortened for it, while reviews are due.
    void showReviewsDue(int count);
    void cardButtonFromMenu(CardWindow::Button button);
    // 次の違い: the keyboard to the next field the check marked, and what the lexicon has there in the status bar.
    void showNextDifference();
    // "辞書を準備しています…" and how far, while a command waits for the lexicon's table; gone once it is ready.
    void showLexiconWaiting(int done, int total);
    void endLexiconWaiting();
    QLineEdit* focusedTextField() const;
    // A child window's kept place, once it has its first.
    void keepPlaceOf(QMdiSubWindow* window);
    static QString recordLabelName(const QString& number);

    // In this order: the windows keep a reference to the controller, which they use only once the frame's load
    // runs, and the controller takes the collection and the windows as its surfaces when it is made.
    MessageBoxes& m_messages;
    QMdiArea* const m_area;
    VerbCollection m_records;
    TableWindow* const m_table;
    CardWindow* const m_card;
    RecordController m_controller;
    // The search over the verbs follows the collection from the start; nothing of it is read before the first one.
    RecordSearch m_recordSearch;
    // The fill and check commands, and the search's rows and new verbs, share one lexicon.
    SharedLexicon* const m_lexicon;
    CardConjugation* const m_conjugation;
    QLabel* m_recordNumber = nullptr;
    QLabel* m_recordTotal = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_statusProgress = nullptr;
    // The status strip's inside, whose width the status text takes.
    QWidget* m_statusRoom = nullptr;
    // The status text shown, whole; empty once it has gone.
    QString m_statusText;
    QTimer* m_statusTimer = nullptr;
    bool m_shown = false;
    QScrollBar* m_recordScroll = nullptr;
    QLabel* m_reviewsDue = nullptr;
    // The practice record, opened at the start when there is one; its windows made by their first use.
    Practice* const m_practice;
    PracticeWindow* m_practiceWindow = nullptr;
    PracticeStatsWindow* m_practiceRecord = nullptr;
    CompoundWindow* m_compound = nullptr;
    // Nothing of the search exists before the user first asks for it.
    SearchWindow* m_search = nullptr;
    Speaker* m_speaker = nullptr;
    // The controller's moves of the scroll bar follow a save or a load; only the user's own may drop edits.
    bool m_settingScroll = false;
    int m_exitStatus = 0;
    // The end has nobody to answer a message (a logout, a signal).
    bool m_unattended = false;
    WindowPlaces* m_places = nullptr;
};
