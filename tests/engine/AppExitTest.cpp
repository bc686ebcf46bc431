#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define HEX_IGNORE_LEAKS() __lsan_disable()
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define HEX_IGNORE_LEAKS() __lsan_disable()
#endif
#endif
#ifndef HEX_IGNORE_LEAKS
#define HEX_IGNORE_LEAKS() ((void)0)
#endif

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace hex {
namespace {

// Kills its tweens when destroyed, as the scenes' controllers do.
struct TweenOwner : Behaviour {
    void OnDestroy() override { Tweens::Kill(GetNode()); }
};

// A program that quits without calling Shutdown must still exit cleanly: the scene's objects
// are not destroyed after the services they use.
TEST(AppExitTest, ExitWithoutShutdownIsClean) {
    EXPECT_EXIT(
        {
            // Skipping Shutdown leaves SDL's and the fonts' memory to the operating system on
            // purpose; only a clean exit is checked here.
            HEX_IGNORE_LEAKS();
            AppOptions options;
            options.Headless = true;
            options.Audio = false;
            if (!App::Instance().Init(options)) std::exit(3);
            App::RegisterScene("ExitProbe", [](Scene& scene) {
                Node* n = scene.World().Create<Node>("probe");
                n->Add<TweenOwner>();
                Tweens::Fade(n, 0.0f, 5.0f);
            });
            App::Instance().LoadScene("ExitProbe");
            App::Instance().Frame(0.02f);
            App::Instance().Frame(0.02f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hex
