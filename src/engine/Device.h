#pragma once
#include <filesystem>
#include <string>

namespace hex {

enum class ScreenOrientation { Portrait, Landscape };

// What the game asks of the device.
class Device {
public:
    static std::string GetClipboard();
    static bool SetClipboard(const std::string& text);
    static int ScreenWidth();
    static int ScreenHeight();
    static ScreenOrientation Orientation();
    // Which turns of the device the game follows (kept for the platform).
    static inline bool AutorotateToPortrait = true, AutorotateToLandscape = true;
    static inline bool MultiTouchEnabled = true, RunInBackground = true;
    static std::string AppVersion();
    // Another version for test runs (a copy that must not fit a room); empty: the build's own.
    static void SetAppVersion(std::string version);
    // The language of the device's locale, e.g. "en", "zh-CN", "ja".
    static std::string Language();
    // A random id made on the first start and kept in the key-value store.
    static std::string UniqueIdentifier();
    static inline const char* UNIQUE_ID_KEY = "DeviceUniqueIdentifier";
    static std::string Model();
    static std::string Name();
    static bool Screenshot(const std::filesystem::path& file);
    static void Quit();
};

}  // namespace hex
