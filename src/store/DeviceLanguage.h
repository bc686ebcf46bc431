#pragma once
#include <string>

namespace hex {

// The device's language as the environment names it: LC_ALL, else LC_MESSAGES, else LANG
// (e.g. "zh_CN.UTF-8"); empty when none is set. Programs hand it to Options::SetDeviceLanguage at start.
std::string LocaleLanguage();

}  // namespace hex
