#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>

class QIODevice;

// Where sounds are played. The program has no audio device of its own: the
// output in use stays silent unless another one is installed.
class SoundOutput {
public:
    enum Flag {
        Async = 1,
        NoDefault = 2,
        Loop = 8,
        NoStop = 16
    };
    virtual ~SoundOutput() = default;
    // Plays one complete WAV file image.
    virtual void play(const QByteArray &wav, int flags) = 0;
    virtual void stop() = 0;

    static SoundOutput &current();
    // Installs another output; nullptr restores the silent one.
    static void install(SoundOutput *output);
};

// A WAV file image held in memory.
class TepWave {
public:
    bool modified() const { return m_modified; }
    const QByteArray &data() const { return m_data; }
    std::function<void()> OnChange;

    void LoadFromStream(QIODevice &stream);
    void SaveToStream(QIODevice &stream) const;
    bool LoadFromFile(const QString &fileName);
    bool SaveToFile(const QString &fileName) const;
    // Copies the other wave's bytes (a null source only marks the change).
    void Assign(const TepWave *source);

private:
    void changed();
    QByteArray m_data;
    bool m_modified = false;
};

enum class TepWavePlayOpt {
    wpoSync = 0,
    wpoAsync = 1,
    wpoNoDefault = 2,
    wpoLoop = 8,
    wpoNoStop = 16
};

// Plays its wave on the current sound output.
class TepWavePlayer : public QObject {
    Q_OBJECT
public:
    explicit TepWavePlayer(QObject *parent = nullptr);
    ~TepWavePlayer() override;

    bool Enabled = true;
    void setOptions(const QList<TepWavePlayOpt> &options);
    int flags() const { return m_flags; }
    TepWave &Wave() { return m_wave; }
    void setWave(const TepWave &wave) { m_wave.Assign(&wave); }

    void Play();

Q_SIGNALS:
    void BeforePlay();
    void AfterPlay();

private:
    TepWave m_wave;
    int m_flags = 0;
};
