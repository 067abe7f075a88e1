// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "minimalpairdrill.h"
#include "practicesession.h"
#include "windowsaside.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>

#include <array>
#include <optional>

class CardWindow;
class MessageBoxes;
class Practice;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class RecordController;
class SharedLexicon;
class Speaker;
class VerbCollection;

// frmPractice, "活用の練習": what is due and which groups take part, then one verb's group at a time, each typed form
// (or, in 聞き取り, each form heard) judged against the card, then the sitting's end. A child window of the frame
// made by its first use.
class PracticeWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    static constexpr int MostFields = VerbRecord::SlotCount;
    // The accented letters Italian writes, each with a button under the fields and Alt with its number (1 to 6),
    // Shift for the capital.
    static constexpr int AccentCount = 6;
    enum class Page { Start, Question, Finished };

    PracticeWindow(QMdiArea& area, RecordController& controller, VerbCollection& records, MessageBoxes& messages,
                   Practice& practice, SharedLexicon& lexicon, Speaker& speech, CardWindow& card, QWidget* owner);
    ~PracticeWindow() override;

    // In front: the start page with what is due now, or the question under way.
    void open();
    Page page() const;

    // Starts the sitting for the scope chosen (cmdStart).
    void start();
    // In front, a short sitting of a confusion's two places across the verbs that tell them apart (練習の記録's
    // この取り違えを練習); a sitting under way gives way to it, its answers recorded.
    void practiseConfusion(int first, int second);
    // Judges the fields and records them (cmdCheck, Enter in the last field).
    void check();
    // The next question, or the sitting's end (cmdNext, Enter once checked).
    void goOn();
    // The card at a field whose form the lexicon disputes (cmdOpenCard_i).
    void openCardAt(int index);
    // Once checked, the learner's grade (keys 1 to 4) for the form whose field has the focus, or else for every form
    // asked.
    void regrade(FsrsScheduler::Grade grade);
    // The accented letter at the caret of the answer field that last had the keyboard (cmdAccent_i).
    void typeAccent(int index, bool capital);
    // Says the form of a field: once checked, the right one (slower after a wrong answer heard in 聞き取り); in
    // 聞き取り before the check, the form to write (cmdHear_i, Ctrl+Space; Space in an empty field).
    void hear(int index);
    // 聞き取り: the form of the field being typed again (cmdHearAgain).
    void hearAgain();

    // The sitting's answers not yet written, to the practice, which keeps them to the program's end.
    void handOverAnswers();

    QLabel* dueLabel() const { return m_due; }
    QLineEdit* answerField(int index) const { return m_answers[size_t(index)]; }

signals:
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();
    // 練習の記録 asked for from the sitting's end.
    void recordWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createStartPage();
    QWidget* createQuestionPage();
    QWidget* createFinishedPage();
    PracticeSession::Scope scope() const;
    void showOverview();
    void showQuestion();
    void showFinished();
    void showFailure();
    void saveSettings();
    // The cards changed under an open question: it follows its verb, or is asked again from the card as it is now.
    void followCards(bool questionGone, int number, int moved);
    void showGrade(int index);
    // The row of the first asked form after index, or -1.
    int nextAsked(int index) const;
    static const Drill& drill(bool dictation);
    void showSpeechNotice();
    void sayNextAnswer();
    void saveCompoundGroups();

    QMdiArea& m_area;
    RecordController& m_controller;
    VerbCollection& m_records;
    MessageBoxes& m_messages;
    Practice& m_practice;
    SharedLexicon& m_lexicon;
    Speaker& m_speech;
    CardWindow& m_card;
    // The drill of the confusion practised, for as long as a sitting may use it.
    std::optional<MinimalPairDrill> m_pairDrill;
    std::optional<PracticeSession> m_session;
    PracticeSession::Question m_question;
    QList<FormJudge::Judgement> m_judgements;
    bool m_checked = false;
    // The sitting is a dictation: chosen at its start.
    bool m_dictation = false;
    // The sitting drills a confusion (m_pairDrill).
    bool m_pair = false;
    // The fields whose right form 答え合わせで読み上げる says next, one after the other.
    QList<int> m_toSay;
    // The field whose form was said last.
    int m_lastHeard = -1;
    // Why the speaker said it cannot be heard, once.
    QString m_unavailable;
    // The sitting's count: the groups asked, those asked again, and their forms as first answered.
    int m_asked = 0;
    int m_repeats = 0;
    int m_firstForms = 0;
    int m_firstRight = 0;
    QElapsedTimer m_shown;
    // The card, the table and the others, minimised while a question shows.
    WindowsAside m_aside;

    QStackedWidget* const m_pages;
    QLabel* m_due = nullptr;
    QLabel* m_dueForms = nullptr;
    QRadioButton* m_every = nullptr;
    QRadioButton* m_onCard = nullptr;
    std::array<QCheckBox*, PracticeGroup::Count> m_groups{};
    QSpinBox* m_newPerDay = nullptr;
    QSpinBox* m_retention = nullptr;
    QSpinBox* m_maximumInterval = nullptr;
    QCheckBox* m_listening = nullptr;
    QLabel* m_listeningNote = nullptr;
    QCheckBox* m_readAnswers = nullptr;
    QPushButton* m_start = nullptr;

    QLabel* m_verb = nullptr;
    QLabel* m_meaning = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_progress = nullptr;
    std::array<QLabel*, MostFields> m_labels{};
    std::array<QLineEdit*, MostFields> m_answers{};
    std::array<QLabel*, MostFields> m_verdicts{};
    std::array<QLabel*, MostFields> m_grades{};
    std::array<QLabel*, MostFields> m_notes{};
    std::array<QPushButton*, MostFields> m_openCard{};
    std::array<QToolButton*, MostFields> m_hear{};
    QPushButton* m_hearAgain = nullptr;
    QLabel* m_speechNotice = nullptr;
    std::array<QToolButton*, AccentCount> m_accents{};
    // The answer field the accents go into.
    QLineEdit* m_typing = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_next = nullptr;

    QLabel* m_summary = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_close = nullptr;
};
