#include "SyncCount.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> g_syncCalls{0};

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The executable's own definitions come first in the dynamic linker's search
// order, ahead of the C library.
extern "C" {

int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    ++g_syncCalls;
    return next(fd);
}

int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    ++g_syncCalls;
    return next(fd);
}

}  // extern "C"

namespace vantrel::bench {

long SyncCalls() {
    return g_syncCalls.load();
}

}  // namespace vantrel::bench
