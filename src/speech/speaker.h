// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "speechengine.h"

#include <QBuffer>
#include <QObject>

class QAudioSink;

// Says a text aloud: the engine's samples through the desktop's default audio output. Where there is no voice or
// no output, nothing is heard and unavailable() tells it once.
class Speaker : public QObject {
    Q_OBJECT

public:
    // The settings that choose the voice (one of SpeechEngine::italianVoices()) and the words per minute, in the
    // user's quindara/quindara.conf; read when the speech is made.
    static QString voiceKey();
    static QString rateKey();
    static QString settingsName();

    // Whether the desktop offers an audio output at all.
    static bool hasOutput();

    explicit Speaker(QObject* parent = nullptr);
    ~Speaker() override;

    // Slow: a second hearing, at two thirds of the rate the settings give.
    enum class Pace { Normal, Slow };

    // The form in field index of a card's 53 texts, its stress written for the synthesiser where its spelling
    // hides it.
    void sayForm(const QStringList& fields, int index, Pace pace = Pace::Normal);
    void say(const QString& text, Pace pace = Pace::Normal);
    // What the engine is given for that form.
    QString spokenForm(const QStringList& fields, int index);

    SpeechEngine& engine() { return m_engine; }
    // The pace of the last text said.
    Pace pace() const { return m_pace; }

signals:
    // The samples of text are made and go to the output, if there is one.
    void speaking(const QString& text);
    // Once, the first time a text cannot be heard.
    void unavailable(const QString& reason);
    // The output has begun to play the samples of the last text, and has taken the last of them.
    void playing();
    void played();

private:
    bool openOutput();
    void fail(const QString& reason);

    SpeechEngine m_engine;
    QBuffer m_samples;
    QAudioSink* m_sink = nullptr;
    int m_rate = SpeechEngine::DefaultRate;
    bool m_failed = false;
    Pace m_pace = Pace::Normal;
};
