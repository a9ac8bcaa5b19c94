#pragma once
// Opening a "CCZ!" / "CCZp" container (layout in engine/Compression.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class CczPayload {
public:
    // The zlib stream after the 16-byte header (decrypted for "CCZp").
    std::span<const uint8_t> stream() const {
        return decrypted_.empty() ? input_.subspan(16) : std::span<const uint8_t>(decrypted_).subspan(16);
    }
    size_t declaredSize() const { return declared_; }

private:
    friend std::optional<CczPayload> openCcz(std::span<const uint8_t>, std::string_view);
    std::span<const uint8_t> input_;
    std::vector<uint8_t> decrypted_;  // the whole file, decrypted
    size_t declared_ = 0;
};

// Checks the header (decrypting first when needed); nothing, with a log line
// naming `name`, when the container can't be read.
std::optional<CczPayload> openCcz(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace engine
