#pragma once
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"

namespace hex {

// Every engine test starts from clean process-wide services.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        Routines::Reset();
        Tweens::Reset();
        Touch::Reset();
        Keys::Reset();
        Time::Reset();
        AudioManager::Instance().Reset();
        AssetBundleManager::Reset();
        GlobalAsset::ClearSpriteSheet();
        Templates::Reset();
    }
    // Runs `frames` frames of `dt` real seconds through the clocks, routines and tweens.
    static void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            const int steps = Time::Advance(dt);
            for (int s = 0; s < steps; ++s) {
                Time::BeginFixedStep();
                Routines::RunFixedStep();
                Time::EndFixedStep();
            }
            Routines::RunFrame();
            Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        }
    }
};

}  // namespace hex
