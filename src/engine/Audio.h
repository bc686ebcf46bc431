#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

struct Mix_Chunk;

namespace hex {

// A decoded sound (WAV) ready for the mixer.
class SoundClip {
public:
    explicit SoundClip(Mix_Chunk* chunk, std::string name = {}) : _chunk(chunk), _name(std::move(name)) {}
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;
    Mix_Chunk* Raw() const { return _chunk; }
    const std::string& Name() const { return _name; }
    static std::shared_ptr<SoundClip> Load(const std::string& file);

private:
    Mix_Chunk* _chunk;
    std::string _name;
};
using SoundClipPtr = std::shared_ptr<SoundClip>;

// Where a sound player sends its clip: a mixer channel in the game, a recorder in tests.
class ISoundTrack {
public:
    virtual ~ISoundTrack() = default;
    virtual void Play(const SoundClipPtr& clip, bool loop) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
};

// One channel of SDL_mixer.
class MixerTrack final : public ISoundTrack {
public:
    MixerTrack();
    ~MixerTrack() override;
    void Play(const SoundClipPtr& clip, bool loop) override;
    bool IsPlaying() const override;
    void Stop() override;
    void SetVolume(float volume) override;
    static bool OpenDevice();
    static void CloseDevice();
    static bool DeviceOpen();

private:
    int _channel = -1;
    SoundClipPtr _clip;
};

// A sound player on a node (the scene's sound-track root holds several).
class AudioSource final : public Behaviour {
public:
    explicit AudioSource(std::unique_ptr<ISoundTrack> track = nullptr);
    ~AudioSource() override;
    ISoundTrack& Track() { return *_track; }
    bool PlayOnAwake = false;
    float Volume = 1;
    bool Loop = false;
    int Priority = 0;
    SoundClipPtr Clip;
    void Play();
    bool IsPlaying() const { return _track->IsPlaying(); }
    void Stop() { _track->Stop(); }
    void OnDestroy() override;

private:
    std::unique_ptr<ISoundTrack> _track;
};

// The game's sound player: a fixed set of tracks and priorities.
class AudioManager {
public:
    static constexpr float DEFAULT_VOLUME = 1.0f;
    static AudioManager& Instance();

    bool SoundEnabled = true;
    // Takes every sound player under `root` as the tracks.
    void InitSound(Node* root);
    bool LoadSound(const std::string& soundName, bool loop, int priority);
    bool LoadSound(const std::string& soundName) { return LoadSound(soundName, false, 100); }
    void StopAllSound();
    void Clear();

    const std::vector<AudioSource*>& Tracks() const { return _tracks; }
    int CachedClips() const { return static_cast<int>(_cache.size()); }
    // Loads a clip by its asset path; by default from the "Sounds" package.
    std::function<SoundClipPtr(const std::string& path)> ClipLoader;
    void Forget(AudioSource* track);
    void Reset();

private:
    std::vector<AudioSource*> _tracks;
    std::map<std::string, SoundClipPtr> _cache;
};

}  // namespace hex
