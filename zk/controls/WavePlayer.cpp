/*
 * Holds WAV bytes in memory, loads and saves them through files or streams, and plays them on a
 * process-wide sound output that stays silent until another is installed. Each load or assign
 * marks the wave modified and runs its change callback. A player sends its bytes and option flags
 * to whichever output is current when Play is called.
 */
#include "WavePlayer.h"

#include <QFile>
#include <QIODevice>

namespace {

class SilentOutput final : public SoundOutput {
public:
    void play(const QByteArray &, int) override { }
    void stop() override { }
};

SoundOutput *installedOutput = nullptr;

} // namespace

SoundOutput &SoundOutput::current()
{
    static SilentOutput silent;
    // The silent output is a function-local static built on first use, so current() always has an
    // output to return.
    return installedOutput ? *installedOutput : silent;
}

void SoundOutput::install(SoundOutput *output)
{
    installedOutput = output;
}

void TepWave::changed()
{
    // The flag is set before the callback runs, so the callback already sees the wave as modified.
    m_modified = true;
    if (OnChange)
        OnChange();
}

void TepWave::LoadFromStream(QIODevice &stream)
{
    m_data = stream.readAll();
    changed();
}

void TepWave::SaveToStream(QIODevice &stream) const
{
    stream.write(m_data);
}

bool TepWave::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened returns false and leaves the data and the modified flag as they
    // were.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadFromStream(file);
    return true;
}

bool TepWave::SaveToFile(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    SaveToStream(file);
    return true;
}

void TepWave::Assign(const TepWave *source)
{
    if (source)
        m_data = QByteArray(source->m_data.constData(), source->m_data.size());
    changed();
}

TepWavePlayer::TepWavePlayer(QObject *parent)
    : QObject(parent)
{
}

TepWavePlayer::~TepWavePlayer()
{
    // Stops the output that is current at destruction.
    SoundOutput::current().stop();
}

void TepWavePlayer::setOptions(const QList<TepWavePlayOpt> &options)
{
    // Options are OR-ed into a bit mask, and wpoSync adds nothing: [wpoAsync, wpoLoop] gives 1 | 8
    // = 9, and an empty list gives 0.
    m_flags = 0;
    for (const TepWavePlayOpt option : options)
        m_flags |= static_cast<int>(option);
}

void TepWavePlayer::Play()
{
    Q_EMIT BeforePlay();
    // Both signals fire even when playing is disabled, so listeners see every Play call.
    if (Enabled)
        SoundOutput::current().play(m_wave.data(), m_flags);
    Q_EMIT AfterPlay();
}
