#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"

namespace hex {
namespace {

// A track that records what it was asked to play and plays until told to stop.
struct FakeTrack final : ISoundTrack {
    bool Playing = false;
    std::string Last;
    void Play(const SoundClipPtr& clip, bool) override {
        Playing = true;
        Last = clip ? clip->Name() : "";
    }
    bool IsPlaying() const override { return Playing; }
    void Stop() override { Playing = false; }
    void SetVolume(float) override {}
};

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameSetting::Init();
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_unique<FakeTrack>();
            fakes.push_back(t.get());
            root.Create<Node>("Track" + std::to_string(i))->Add<AudioSource>(std::move(t));
        }
        AudioManager::Instance().InitSound(&root);
        AudioManager::Instance().ClipLoader = [this](const std::string& path) {
            loads.push_back(path);
            return std::make_shared<SoundClip>(nullptr, path);
        };
    }
    Node root;
    std::vector<FakeTrack*> fakes;
    std::vector<std::string> loads;
};

TEST_F(AudioTest, PrioritiesDecideWhichTrackASoundTakes) {
    auto& audio = AudioManager::Instance();
    ASSERT_EQ(audio.Tracks().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(audio.LoadSound("UI_Click.wav"));
    // all three play priority 100: an equal sound is refused, a higher one takes the first track
    EXPECT_FALSE(audio.LoadSound("UI_Error.wav", false, 100));
    EXPECT_TRUE(audio.LoadSound("UI_Victory.wav", false, 101));
    EXPECT_EQ(fakes[0]->Last, "assets/audios/sounds/UI_Victory.wav");
    EXPECT_EQ(audio.Tracks()[0]->Priority, 101);
    // the lowest priority is the one to give way
    EXPECT_TRUE(audio.LoadSound("UI_Pay.wav", false, 101));
    EXPECT_EQ(fakes[1]->Last, "assets/audios/sounds/UI_Pay.wav");
    // a finished track is free again, whatever it played before
    fakes[0]->Playing = false;
    EXPECT_TRUE(audio.LoadSound("UI_Bubble.wav", false, 1));
    EXPECT_EQ(fakes[0]->Last, "assets/audios/sounds/UI_Bubble.wav");
    // priority 0 never plays
    fakes[2]->Playing = false;
    EXPECT_FALSE(audio.LoadSound("UI_Click.wav", false, 0));
    // clips are loaded once
    EXPECT_EQ(loads.size(), 4u);  // the refused sound was never loaded
}

TEST_F(AudioTest, SoundOffPlaysAndLoadsNothing) {
    auto& audio = AudioManager::Instance();
    audio.SoundEnabled = false;
    EXPECT_FALSE(audio.LoadSound("UI_Click.wav"));
    EXPECT_TRUE(loads.empty());
    for (auto* f : fakes) EXPECT_FALSE(f->Playing);
}

TEST_F(AudioTest, NoTracksNoSoundAndDestroyedTracksAreDropped) {
    auto& audio = AudioManager::Instance();
    root.Child(0)->Destroy();
    Node::FlushDestroyed();
    EXPECT_EQ(audio.Tracks().size(), 2u);
    audio.InitSound(nullptr);
    EXPECT_FALSE(audio.LoadSound("UI_Click.wav", false, 500));
}

TEST_F(AudioTest, StopAllAndClear) {
    auto& audio = AudioManager::Instance();
    audio.LoadSound("UI_Ocean.wav", true, 50);
    audio.StopAllSound();
    for (auto* f : fakes) EXPECT_FALSE(f->Playing);
    audio.Clear();
    EXPECT_EQ(audio.CachedClips(), 0);
}

}  // namespace
}  // namespace hex
