#include "platform/log/Assert.h"

#include <atomic>
#include <cstdlib>

namespace qel {

namespace {

std::atomic<ContractCapture*> g_capture{nullptr};

// The path from the source tree's src/ (or the whole path), so a line reads
// the same on every machine.
std::string_view short_path(std::string_view file) {
    const size_t at = file.rfind("/src/");
    return at == std::string_view::npos ? file : file.substr(at + 1);
}

}  // namespace

bool Contract::broken(const char* condition, const char* file, int line, std::string_view message) {
    std::string text = Log::join("CONTRACT ", short_path(file), ":", line, ": ", condition);
    if (!message.empty()) text += Log::join(": ", message);
    Log::error(text);
    if (ContractCapture* capture = g_capture.load()) {
        ++capture->_count;
        capture->_last = std::move(text);
        return false;
    }
    if constexpr (CHECKED) std::abort();
    return false;
}

ContractCapture::ContractCapture() : _outer(g_capture.exchange(this)) {}

ContractCapture::~ContractCapture() { g_capture.store(_outer); }

}  // namespace qel
