/*
 * Strips the data folder flag from the argument list in place, leaving the other arguments in
 * their order for the program's own parsing.
 */
#include "store/DataDir.h"

#include "store/KeyValueStore.h"

namespace hex::DataDir {

std::optional<std::filesystem::path> FromArgs(std::vector<std::string>& args, std::string* error) {
    static const std::string kFlag = "--data-dir";
    std::optional<std::filesystem::path> chosen;
    // No increment here: erasing moves the next argument into position i, so only the branch that
    // keeps an argument advances.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == kFlag) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                if (error != nullptr) *error = kFlag + " needs a folder";
                return std::nullopt;
            }
            // A repeated flag overrides the earlier one. The next argument is taken as the folder
            // even if it starts with dashes.
            chosen = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else if (a.rfind(kFlag + "=", 0) == 0) {
            const std::string value = a.substr(kFlag.size() + 1);
            if (value.empty()) {
                if (error != nullptr) *error = kFlag + " needs a folder";
                return std::nullopt;
            }
            chosen = value;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return chosen ? *chosen : KeyValueStore::DefaultFolder();
}

}  // namespace hex::DataDir
