// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// espeak-ng, which turns a text into 16-bit mono samples. The library is one per process: every engine shares it.
class SpeechEngine {
public:
    // The Italian voice and the words per minute the library speaks by default.
    static QString defaultVoice();
    static constexpr int DefaultRate = 150;
    static constexpr int MinimumRate = 80;
    static constexpr int MaximumRate = 450;

    SpeechEngine();

    // False when the library found no voice data; errorString() then says why.
    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }
    // Samples per second of what synthesize() returns.
    int sampleRate() const { return m_sampleRate; }

    // The library's Italian voices and their variants, as setVoice() takes them ("it", "it+f3").
    static QStringList italianVoices();
    bool setVoice(const QString& name);
    // The voice last set, the default one until then.
    QString voice() const { return m_voice; }
    void setRate(int wordsPerMinute);

    // The samples of text spoken, native-endian 16-bit mono at sampleRate().
    QByteArray synthesize(const QString& text);
    // The phonemes the library speaks for text, in its own mnemonics, a ' before the stressed vowel.
    QString phonemes(const QString& text);

    // Where the library puts the stress of one word: the stressed vowel's place among its vowels and the vowel.
    struct Stress {
        int vowel = -1;
        QChar quality;
        bool operator==(const Stress&) const = default;
    };
    static Stress stressOf(const QString& phonemes);
    // Of plain and the same word with its stress written, what the library is to be given: plain where it puts
    // the stress where the accent would, so that its own vowel quality stays.
    QString spokenText(const QString& plain, const QString& accented);

private:
    bool m_ready = false;
    int m_sampleRate = 0;
    QString m_voice = defaultVoice();
    QString m_error;
};
