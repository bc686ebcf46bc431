/*
 * Locates shipped files from the running program's own path, so the folder it was started from
 * normally does not matter.
 */
#include "store/Executable.h"

#include <system_error>

namespace hex {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

std::filesystem::path ShippedPath(const std::string& name) {
    const std::filesystem::path dir = ExecutableDir();
    std::error_code ec;
    // For /opt/bin the second candidate is /opt/share/hexpanse/name; the first that exists wins.
    for (const std::filesystem::path& p : {dir / name, dir.parent_path() / "share" / "hexpanse" / name})
        if (std::filesystem::exists(p, ec)) return p;
    return dir / name;
}

}  // namespace hex
