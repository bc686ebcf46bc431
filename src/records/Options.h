#pragma once
#include <optional>
#include <string>

#include "content/TableDataManager.h"

namespace hex {

// The settings the person chooses.
struct Options {
    kLanguage Language = InitialLanguage();
    bool SoundEnabled = true;
    bool ShowNumber1 = true;  // show the power number on tiles whose attack power is 0 too

    bool operator==(const Options&) const = default;

    // Repairs a stored language the game does not have.
    void Check();

    std::string ToJson() const;
    static std::optional<Options> FromJson(const std::string& text, std::string* error = nullptr);

    // The language of new options, from the device's language.
    static kLanguage InitialLanguage();

    // The device's language as the platform reports it (a locale such as "zh_CN.UTF-8" or a
    // tag such as "ja-JP"). Programs set it at start-up, before the session is made; empty until then.
    static void SetDeviceLanguage(std::string locale);
    static const std::string& DeviceLanguage();
    // Chinese without a script or region, or simplified Chinese, gives Simplified; Japanese gives
    // Japanese; everything else English.
    static kLanguage LanguageOf(const std::string& locale);
};

}  // namespace hex
