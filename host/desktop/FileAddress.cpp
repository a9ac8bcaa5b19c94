#include "desktop/FileAddress.h"

#include <filesystem>
#include <system_error>

#include "desktop/MailtoAddress.h"

namespace host {

std::string localPageAddress(const std::string& path) {
    if (path.empty()) return "";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "";
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return "";
    std::string address = "file://";
    for (const auto& part : absolute.relative_path()) address += "/" + percentEncode(part.string());
    return address;
}

}  // namespace host
