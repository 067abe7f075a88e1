// SPDX-License-Identifier: GPL-2.0-or-later
#include "speaker.h"

#include "stressmarks.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QSettings>

namespace {

// Room for a fifth of a second ahead of the device: enough against a busy machine, short enough to start at once.
constexpr int BufferMilliseconds = 200;

} // namespace

QString Speaker::voiceKey()
{
    return QStringLiteral("speech/voice");
}

QString Speaker::rateKey()
{
    return QStringLiteral("speech/rate");
}

bool Speaker::hasOutput()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

QString Speaker::settingsName()
{
    return QStringLiteral("quindara");
}

Speaker::Speaker(QObject* parent) : QObject(parent), m_samples(this)
{
    const QSettings settings(settingsName(), settingsName());
    const QString voice = settings.value(voiceKey(), SpeechEngine::defaultVoice()).toString();
    // Another language's voice would read the forms by its own rules; listing the voices reads every voice file.
    const bool italian = voice == SpeechEngine::defaultVoice() || voice.startsWith(SpeechEngine::defaultVoice() + '+');
    if (!italian || !m_engine.setVoice(voice))
        m_engine.setVoice(SpeechEngine::defaultVoice());
    m_rate = qBound(SpeechEngine::MinimumRate, settings.value(rateKey(), SpeechEngine::DefaultRate).toInt(),
                    SpeechEngine::MaximumRate);
    m_engine.setRate(m_rate);
}

Speaker::~Speaker()
{
    if (m_sink)
        m_sink->stop();
}

QString Speaker::spokenForm(const QStringList& fields, int index)
{
    const QString plain = fields.value(index).trimmed();
    return m_engine.spokenText(plain, StressMarks::accented(fields, index));
}

void Speaker::sayForm(const QStringList& fields, int index, Pace pace)
{
    say(spokenForm(fields, index), pace);
}

void Speaker::say(const QString& text, Pace pace)
{
    if (text.trimmed().isEmpty())
        return;
    if (!m_engine.isReady()) {
        fail(m_engine.errorString());
        return;
    }
    m_pace = pace;
    m_engine.setRate(pace == Pace::Slow ? m_rate * 2 / 3 : m_rate);
    QByteArray samples = m_engine.synthesize(text);
    emit speaking(text);
    if (!openOutput())
        return;
    m_samples.close();
    m_samples.setData(std::move(samples));
    m_samples.open(QIODevice::ReadOnly);
    m_sink->start(&m_samples);
}

// A new stream for every word, on the output that is the default now: Qt 6.4's PulseAudio sink, once stopped,
// reports a second start as active but plays nothing.
bool Speaker::openOutput()
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail(tr("音声の出力先がないため読み上げられません"));
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(m_engine.sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        fail(tr("音声の出力先がこの音声の形式に対応していません"));
        return false;
    }
    m_sink = new QAudioSink(device, format, this);
    m_sink->setBufferSize(format.bytesForDuration(BufferMilliseconds * 1000));
    QAudioSink* const sink = m_sink;
    connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
        if (state == QAudio::ActiveState)
            emit playing();
        else if (state == QAudio::IdleState)
            emit played();
        else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError &&
                 sink->error() != QAudio::UnderrunError)
            fail(tr("音声を出力できません"));
    });
    return true;
}

void Speaker::fail(const QString& reason)
{
    if (m_failed)
        return;
    m_failed = true;
    emit unavailable(reason);
}
