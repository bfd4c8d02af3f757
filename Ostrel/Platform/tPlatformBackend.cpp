#include "Platform/tPlatformBackend.h"

#include <atomic>

namespace
{
// Read by worker threads (clock, wake-up, alerts), set by the main thread.
std::atomic<tPlatformBackend*> gBackend{nullptr};
} // namespace

tPlatformBackend::~tPlatformBackend() = default;

tPlatformBackend* qGetPlatformBackend()
{
    return gBackend.load(std::memory_order_acquire);
}

void qSetPlatformBackend(tPlatformBackend* backend)
{
    gBackend.store(backend, std::memory_order_release);
}
