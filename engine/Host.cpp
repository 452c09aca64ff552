#include "Host.h"

namespace engine {
namespace {
std::shared_ptr<HostBackend>& Backend() {
    static std::shared_ptr<HostBackend> b;
    return b;
}
}  // namespace

bool Host::Call(const std::string& method, const std::vector<std::string>& args) {
    auto& b = Backend();
    return b && b->Call(method, args);
}

bool Host::Present() {
    return Backend() != nullptr;
}

std::shared_ptr<HostBackend> Host::Install(std::shared_ptr<HostBackend> backend) {
    auto old = Backend();
    Backend() = std::move(backend);
    return old;
}

}  // namespace engine
