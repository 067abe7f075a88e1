// SPDX-License-Identifier: GPL-2.0-or-later
#include "speechengine.h"

#include <QCoreApplication>

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Samples the library hands over at a time; the whole word comes before espeak_Synth returns.
constexpr int ChunkMilliseconds = 50;

// The library calls this during espeak_Synth, and user_data is the array whose address synth()
// passed. count is in samples, so 1000 of them append 2000 bytes. The closing call brings null
// samples and adds nothing; returning 0 lets the synthesis go on.
int collectSamples(short* samples, int count, espeak_EVENT* events)
{
    if (samples && count > 0 && events)
        static_cast<QByteArray*>(events->user_data)
            ->append(reinterpret_cast<const char*>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    return 0;
}

// Once per process: the library keeps one state of its own.
int librarySampleRate()
{
    // A static's initialiser runs once even when threads meet here. Synchronous mode hands the
    // samples to the callback instead of playing them.
    static const int rate = [] {
        const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, ChunkMilliseconds, nullptr, 0);
        if (sampleRate > 0)
            espeak_SetSynthCallback(collectSamples);
        return sampleRate;
    }();
    return rate;
}

void synth(const QString& text, QByteArray& samples)
{
    const QByteArray utf8 = text.toUtf8();
    // The size includes the NUL that QByteArray keeps after its data. samples is passed as a bare
    // pointer, so it must live until the call returns.
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
}

} // namespace

QString SpeechEngine::defaultVoice()
{
    return QStringLiteral("it");
}

SpeechEngine::SpeechEngine() : m_sampleRate(librarySampleRate())
{
    // The voice is asked for only once the library gave a sample rate. m_ready must be set before
    // setRate(), which does nothing without it.
    m_ready = m_sampleRate > 0 && espeak_SetVoiceByName(m_voice.toUtf8().constData()) == EE_OK;
    if (!m_ready)
        m_error = QCoreApplication::translate("SpeechEngine", "espeak-ng のイタリア語の音声データがありません");
    else
        setRate(DefaultRate);
}

QStringList SpeechEngine::italianVoices()
{
    // Being static, this may run before any engine exists, so the call also starts the library.
    if (librarySampleRate() <= 0)
        return {};
    // languages: a priority byte, then the language's name, for each language the voice speaks.
    auto languageOf = [](const espeak_VOICE* voice) {
        const char* languages = voice->languages;
        return languages && *languages ? QString::fromUtf8(languages + 1) : QString();
    };
    QStringList voices;
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); *voice; ++voice) {
        // The MBROLA voices need diphone data of their own, which Debian keeps apart.
        if (languageOf(*voice) == QLatin1String("it") && !QByteArray((*voice)->identifier).startsWith("mb/"))
            voices << defaultVoice();
    }
    // The variants (f3, m2, ...) change the voice's pitch and timbre, not its language.
    espeak_VOICE variant{};
    variant.languages = "variant";
    QStringList variants;
    // The part after the last slash names the variant: an identifier ending in /f3 gives it+f3.
    for (const espeak_VOICE** voice = espeak_ListVoices(&variant); *voice; ++voice)
        variants << defaultVoice() + QLatin1Char('+') +
                        QString::fromUtf8((*voice)->identifier).section(QLatin1Char('/'), -1);
    variants.sort();
    // A variant needs the Italian voice beneath it, so without that voice the list is empty.
    return voices.isEmpty() ? voices : voices + variants;
}

bool SpeechEngine::setVoice(const QString& name)
{
    // A refused name leaves m_voice as it was.
    if (!m_ready || espeak_SetVoiceByName(name.toUtf8().constData()) != EE_OK)
        return false;
    m_voice = name;
    return true;
}

void SpeechEngine::setRate(int wordsPerMinute)
{
    // Out-of-range rates are clamped: 30 becomes 80 and 600 becomes 450. The final 0 makes the
    // value absolute, not relative to the current rate.
    if (m_ready)
        espeak_SetParameter(espeakRATE, qBound(MinimumRate, wordsPerMinute, MaximumRate), 0);
}

QByteArray SpeechEngine::synthesize(const QString& text)
{
    QByteArray samples;
    if (m_ready)
        synth(text, samples);
    return samples;
}

QString SpeechEngine::phonemes(const QString& text)
{
    if (!m_ready)
        return {};
    char* buffer = nullptr;
    size_t length = 0;
    FILE* trace = open_memstream(&buffer, &length);
    if (!trace)
        return {};
    // The phonemes come as a by-product of a synthesis whose samples are dropped. The trace is
    // taken off the stream before it is closed, so that the library holds no closed file.
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, trace);
    QByteArray samples;
    synth(text, samples);
    espeak_SetPhonemeTrace(0, nullptr);
    // buffer and length are final only after the close; the buffer is then this method's to free,
    // once copied.
    std::fclose(trace);
    const QString result = QString::fromUtf8(buffer, qsizetype(length)).simplified();
    std::free(buffer);
    return result;
}

// For k'apito the mark precedes the first vowel, giving place 0 and quality a; for kap'ito one
// vowel is counted first, giving 1 and i. Consonants between mark and vowel are passed over.
// Without a mark the place stays -1.
SpeechEngine::Stress SpeechEngine::stressOf(const QString& phonemes)
{
    static const QString Vowels = QStringLiteral("aeiouAEIOU@");
    Stress stress;
    int vowels = 0;
    bool stressNext = false;
    for (const QChar c : phonemes) {
        if (c == QLatin1Char('\'')) {
            stressNext = true;
        } else if (Vowels.contains(c)) {
            if (stressNext) {
                stress.vowel = vowels;
                // Lower case makes E and e equal, so an open and a closed vowel in the same place
                // count as the same stress.
                stress.quality = c.toLower();
                return stress;
            }
            ++vowels;
        }
    }
    return stress;
}

QString SpeechEngine::spokenText(const QString& plain, const QString& accented)
{
    if (accented == plain || !m_ready)
        return plain;
    // If the library stresses the i of capito, it differs from càpito's first a, and the accented
    // word is given.
    return stressOf(phonemes(plain)) == stressOf(phonemes(accented)) ? plain : accented;
}
