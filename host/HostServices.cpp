#include "host/HostServices.h"

namespace host {

namespace {
std::unique_ptr<HostServices>& slot() {
    static std::unique_ptr<HostServices> installed;
    return installed;
}
}  // namespace

void installHost(std::unique_ptr<HostServices> services) {
    // Move the old host out first, so that it is gone before the slot is reused
    // even if its destructor looks at currentHost().
    std::unique_ptr<HostServices> old = std::move(slot());
    old.reset();
    slot() = std::move(services);
}

HostServices* currentHost() { return slot().get(); }

}  // namespace host
