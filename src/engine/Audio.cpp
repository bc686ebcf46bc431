/*
 * Plays named sounds through SDL_mixer, one mixer channel per track. AudioManager collects the
 * AudioSource objects of a node tree in InitSound, then LoadSound picks one of them by priority,
 * gets the clip from its cache or the sound package, and plays it. Without an open device the
 * track calls do nothing and clips load silent, so the game runs on unchanged. The device should
 * be opened before sounds are loaded, because a silent clip gains no samples later and stays in
 * the cache.
 */
#include "engine/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Assets.h"

namespace hex {
namespace {
bool g_open = false;
int g_nextChannel = 0;
constexpr int CHANNELS = 16;
}  // namespace

SoundClip::~SoundClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
}

SoundClipPtr SoundClip::Load(const std::string& file) {
    if (!g_open) return std::make_shared<SoundClip>(nullptr, file);  // no device: a silent clip
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        Log::Error("Cannot load sound " + file + ": " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<SoundClip>(c, file);
}

bool MixerTrack::OpenDevice() {
    if (g_open) return true;
    // The subsystem is started only if nothing else has started it.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        return false;
    }
    // SDL_mixer opens with 8 channels, but tracks use numbers up to 15.
    Mix_AllocateChannels(CHANNELS);
    g_open = true;
    return true;
}

void MixerTrack::CloseDevice() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    g_open = false;
}

bool MixerTrack::DeviceOpen() { return g_open; }

// Channels are dealt out in turn: the 17th track made gets 16 % 16 = 0 and shares channel 0 with
// the first.
MixerTrack::MixerTrack() : _channel(g_nextChannel++ % CHANNELS) {}
MixerTrack::~MixerTrack() { Stop(); }

void MixerTrack::Play(const SoundClipPtr& clip, bool loop) {
    // The track keeps its own share of the clip, so the samples outlive the caller's pointer while
    // the channel plays them.
    _clip = clip;
    if (!g_open || !clip || !clip->Raw()) return;
    Mix_PlayChannel(_channel, clip->Raw(), loop ? -1 : 0);
}

// The clip test matters on a shared channel: a track that was never given a clip does not report
// another's sound as its own.
bool MixerTrack::IsPlaying() const { return g_open && _clip && _clip->Raw() && Mix_Playing(_channel) != 0; }

void MixerTrack::Stop() {
    if (g_open && _clip) Mix_HaltChannel(_channel);
}

void MixerTrack::SetVolume(float v) {
    // 0.5 becomes 64 of 128. The clamp also keeps out negative values, which Mix_Volume takes as a
    // query and not as a setting.
    if (g_open) Mix_Volume(_channel, static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)));
}

AudioSource::AudioSource(std::unique_ptr<ISoundTrack> track)
    : _track(track ? std::move(track) : std::make_unique<MixerTrack>()) {}

// The manager holds plain pointers, so a source must leave its list before it dies. OnDestroy does
// the same; a second removal finds nothing.
AudioSource::~AudioSource() { AudioManager::Instance().Forget(this); }

void AudioSource::Play() {
    _track->SetVolume(Volume);
    _track->Play(Clip, Loop);
}

void AudioSource::OnDestroy() { AudioManager::Instance().Forget(this); }

AudioManager& AudioManager::Instance() {
    static AudioManager m;
    return m;
}

void AudioManager::InitSound(Node* root) {
    _tracks.clear();
    if (!root) return;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& b : n->Behaviours())
            if (auto* src = dynamic_cast<AudioSource*>(b.get())) {
                src->PlayOnAwake = false;
                src->Volume = DEFAULT_VOLUME;
                src->Priority = 0;
                // The field is set as well as the track because Play copies Volume to the track
                // each time.
                src->Track().SetVolume(DEFAULT_VOLUME);
                _tracks.push_back(src);
            }
        // children in order: push reversed so the first child comes out first
        for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back(it->get());
    }
}

bool AudioManager::LoadSound(const std::string& name, bool loop, int priority) {
    if (!SoundEnabled) return false;
    AudioSource* track = nullptr;
    for (AudioSource* t : _tracks)
        if (!t->IsPlaying()) {
            track = t;
            track->Priority = 0;
            break;
        }
    if (!track)
        for (AudioSource* t : _tracks)
            if (!track || t->Priority < track->Priority) track = t;
    // Only a strictly higher priority interrupts. With busy tracks at 3, 1 and 2, a request of 2
    // replaces the second and a request of 1 is refused. Idle tracks count as 0, so a request
    // needs at least 1 to play.
    if (!track || track->Priority >= priority) return false;
    SoundClipPtr clip;
    if (auto it = _cache.find(name); it != _cache.end()) {
        clip = it->second;
    } else {
        std::string path = name;
        auto head = GameSetting::AbHeadDict.find(AssetBundleKey::Sounds);
        if (head != GameSetting::AbHeadDict.end()) path = head->second.Directory + name;
        // A set ClipLoader replaces the package lookup and receives the full path, or the bare
        // name when the sounds head is not set.
        if (ClipLoader) {
            clip = ClipLoader(path);
        } else if (head != GameSetting::AbHeadDict.end()) {
            clip = AssetLoader::LoadAsset<SoundClip>(head->second.Name, head->second.Version, path);
        }
        // A failed load is not cached and leaves the chosen track as it was, apart from an idle
        // one's cleared priority.
        if (!clip) return false;
        _cache[name] = clip;
    }
    track->Clip = clip;
    track->Loop = loop;
    track->Priority = priority;
    track->Play();
    return true;
}

void AudioManager::StopAllSound() {
    for (AudioSource* t : _tracks) t->Stop();
}

// Drops the clips but keeps the tracks registered, so LoadSound works again at once; after Reset,
// InitSound has to collect them anew.
void AudioManager::Clear() {
    StopAllSound();
    for (AudioSource* t : _tracks) t->Clip.reset();
    _cache.clear();
}

void AudioManager::Forget(AudioSource* track) { std::erase(_tracks, track); }

void AudioManager::Reset() {
    _tracks.clear();
    _cache.clear();
    SoundEnabled = true;
    ClipLoader = nullptr;
}

}  // namespace hex
