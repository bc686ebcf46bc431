#pragma once
// Scene tests hear the game's sounds by name: a sound player that only remembers what it was
// asked to play, installed as the audio manager's one track.
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Node.h"

namespace hex::test {

class SoundLog final : public ISoundTrack {
public:
    explicit SoundLog(std::vector<std::string>* played) : _played(played) {}
    void Play(const SoundClipPtr& clip, bool) override { _played->push_back(clip ? clip->Name() : "?"); }
    bool IsPlaying() const override { return false; }
    void Stop() override {}
    void SetVolume(float) override {}

private:
    std::vector<std::string>* _played;
};

// The sound root the audio manager plays on (keep it alive for the test); clips load as names.
inline std::unique_ptr<Node> InstallSoundLog(std::vector<std::string>* played) {
    auto root = std::make_unique<Node>("Sounds");
    root->Create<Node>("Track")->Add<AudioSource>(std::make_unique<SoundLog>(played));
    AudioManager::Instance().ClipLoader = [](const std::string& path) {
        return std::make_shared<SoundClip>(nullptr, path.substr(path.find_last_of('/') + 1));
    };
    AudioManager::Instance().InitSound(root.get());
    return root;
}

inline int CountPlayed(const std::vector<std::string>& played, const std::string& sound) {
    int n = 0;
    for (const std::string& s : played) n += s == sound ? 1 : 0;
    return n;
}

}  // namespace hex::test
