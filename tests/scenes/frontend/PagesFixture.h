#pragma once
// The front-end pages on a canvas with the game's own tables, packages and sprite sheet, the
// popup layer, a store in memory and the sounds recorded by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/NotificationCenter.h"
#include "base/Storage.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/SoundLog.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/HudFixture.h"
#include "scenes/frontend/CollectionPage.h"
#include "scenes/frontend/FrontendTemplates.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex::test {

class PagesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        const std::filesystem::path root = std::filesystem::path(HEX_BINARY_DIR) / "apps/hexpanse/assets";
        if (!std::filesystem::exists(root / "textures/ui/manifest.json")) GTEST_SKIP() << "the game's packages are not built";
        AssetBundleManager::Reset();
        GlobalAsset::ClearSpriteSheet();
        GameSetting::AssetsRoot = root;
        GameSetting::Init();
        for (const std::string& key : {AssetBundleKey::UiAtlas, AssetBundleKey::Templates}) {
            const AssetBundleHead& head = GameSetting::AbHeadDict.at(key);
            ASSERT_FALSE(AssetBundleManager::LoadNow(head.Name, head.Version));
        }
        GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet);
        RegisterPageTemplates();
        soundRoot = InstallSoundLog(&sounds);
        layer = canvas->AddChild(BuildPopupRoot());
        popup = PopupRootCtrl::Instance();
    }
    void TearDown() override {
        VideoOffer::ReadyOverride = nullptr;
        VideoOffer::ShowOverride = nullptr;
        page = nullptr;
        canvas.reset();
        Node::FlushDestroyed();
        soundRoot.reset();
        GlobalAsset::ClearSpriteSheet();
        AssetBundleManager::Reset();
        HudTest::TearDown();
    }
    Profile& profile() { return GameData::Instance().TheProfile; }
    // A sub-page on the canvas, under the popup layer, after its first frames.
    template <typename T>
    T* Open(std::unique_ptr<Node> built) {
        page = canvas->AddChild(std::move(built));
        layer->SetAsLastSibling();
        Frames(2);
        return page->Get<T>();
    }
    // The top panel's controller of type T.
    template <typename T>
    T* Top() {
        UiNode* top = popup != nullptr ? popup->PeekSubPanel() : nullptr;
        return top != nullptr ? top->Get<T>() : nullptr;
    }
    int Count(const std::string& sound) const { return CountPlayed(sounds, sound); }
    // The stored profile as the next start would read it.
    Profile Stored() {
        std::optional<std::string> text = store.Get(ArchiveKey::Profile);
        if (!text) return Profile{};
        return Profile::FromJson(*text).value_or(Profile{});
    }

    std::unique_ptr<Node> soundRoot;
    std::vector<std::string> sounds;
    Node* layer = nullptr;
    Node* page = nullptr;
    PopupRootCtrl* popup = nullptr;
};

}  // namespace hex::test
