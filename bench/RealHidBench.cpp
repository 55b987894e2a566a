// The tool's own work per command through the real HID path: ModuleLink,
// the transport, HidapiPort and hidapi's hidraw backend, against the module
// double behind umockdev's emulated device nodes. Run it under
// umockdev-wrapper:
//
//   umockdev-wrapper build/release/bin/real_hid_bench
//
// Time: the wall time per command includes umockdev's emulation (each read
// and write of a node travels over a socket to the double's thread and back),
// so it is an upper bound of what the tool itself costs; the CPU time is the
// calling thread's, still with the emulation's socket traffic in it.
//
// System calls: this program counts the node I/O calls that the tool's
// thread makes while a command runs (write, read, poll, ioctl and their
// variants), at the C library's door, before umockdev's preload library
// turns them into its own socket traffic. On a real hidraw node each of them
// is one system call.
//
// `apply` of 64 keys: the whole command as vantrel-cli runs it (in-process:
// configuration, profile, opening the module, the transfers, the record of
// written actions in a folder of its own under $VANTREL_BENCH_DIR or the
// temporary folder), with the disk flushes it makes (fsync and fdatasync,
// counted the same way). Beside it, BM_RealTransfers64 is the transfers
// alone on an open module: one identity read and the 64 key writes, and
// BM_RealOpenTransfers64 the same with the module opened each time.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <iostream>

#include "ApplyRun.h"
#include "CountingReporter.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "support/ModuleDouble.h"

namespace {

/// Whether this thread's node I/O calls are being counted, and how many.
thread_local bool t_counting = false;
thread_local long t_calls = 0;

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void Count() {
    if (t_counting) {
        ++t_calls;
    }
}

}  // namespace

// The executable's own definitions come first in the dynamic linker's search
// order, ahead of umockdev's preload library and the C library: each counts
// and passes the call on.
extern "C" {

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Count();
    return next(fd, buffer, size);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    Count();
    return next(fd, buffer, size);
}

ssize_t __read_chk(int fd, void* buffer, size_t size, size_t room) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, size_t)>("__read_chk");
    Count();
    return next(fd, buffer, size, room);
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    static const auto next = Next<int (*)(pollfd*, nfds_t, int)>("poll");
    Count();
    return next(fds, count, timeout);
}

int __poll_chk(pollfd* fds, nfds_t count, int timeout, size_t room) {
    static const auto next = Next<int (*)(pollfd*, nfds_t, int, size_t)>("__poll_chk");
    Count();
    return next(fds, count, timeout, room);
}

int ioctl(int fd, unsigned long request, ...) {
    static const auto next = Next<int (*)(int, unsigned long, void*)>("ioctl");
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    Count();
    return next(fd, request, argument);
}

}  // extern "C"

namespace vantrel {
namespace {

using bench::CountingReporter;

/// Runs `command` once per iteration on an open module and reports the node
/// I/O calls per command.
template <class Command>
void RunCommand(benchmark::State& state, Command command) {
    HidapiPort port;
    CountingReporter reporter;
    ModuleLink link(port, reporter);
    if (!link.OpenModule()) {
        state.SkipWithError("the module double was not found");
        return;
    }
    long calls = 0;
    for (auto _ : state) {
        t_calls = 0;
        t_counting = true;
        command(link);
        t_counting = false;
        calls += t_calls;
    }
    state.counters["syscalls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    if (reporter.Count() != 0) {
        state.SkipWithError("a command failed");
    }
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
    using namespace vantrel;
    benchmark::Initialize(&argc, argv);
    const test::ModuleDouble module;
    if (!module.Problem().empty()) {
        std::cerr << "real_hid_bench: " << module.Problem() << '\n';
        return 1;
    }
    benchmark::RegisterBenchmark("BM_RealKeyWrite", [](benchmark::State& state) {
        int slot = 0;
        RunCommand(state, [&slot](ModuleLink& link) {
            benchmark::DoNotOptimize(link.WriteKeyRecord(slot, ActionType::Mouse, {0x01, 0x02}));
            slot = (slot + 1) & 0x3F;
        });
    });
    benchmark::RegisterBenchmark("BM_RealIdentityRead", [](benchmark::State& state) {
        ModuleLink::IdentityBuffer buffer;
        RunCommand(state, [&buffer](ModuleLink& link) {
            benchmark::DoNotOptimize(link.ReadIdentity(buffer));
            benchmark::DoNotOptimize(buffer.data());
        });
    });
    benchmark::RegisterBenchmark("BM_RealTransfers64", [](benchmark::State& state) {
        ModuleLink::IdentityBuffer buffer;
        RunCommand(state, [&buffer](ModuleLink& link) {
            benchmark::DoNotOptimize(link.ReadIdentity(buffer));
            for (int slot = 0; slot < 64; ++slot) {
                benchmark::DoNotOptimize(link.WriteKeyRecord(
                    slot, ActionType::Keyboard, {0x01, static_cast<std::uint8_t>(4 + slot % 26)}));
            }
        });
    });
    // The same transfers with the module opened each time, as a command does;
    // with an argument, after that many milliseconds of the caller's own CPU
    // work, as a command does before its transfers (apply of 64 keys spends
    // about 5 ms reading its profile and the record): the double's emulation
    // answers later after the caller was busy, which a real module does not.
    benchmark::RegisterBenchmark("BM_RealOpenTransfers64",
                                 [](benchmark::State& state) {
                                     const auto busy = std::chrono::milliseconds(state.range(0));
                                     for (auto _ : state) {
                                         const auto until = std::chrono::steady_clock::now() + busy;
                                         while (std::chrono::steady_clock::now() < until) {
                                         }
                                         HidapiPort port;
                                         CountingReporter reporter;
                                         ModuleLink link(port, reporter);
                                         ModuleLink::IdentityBuffer buffer;
                                         benchmark::DoNotOptimize(link.OpenModule());
                                         benchmark::DoNotOptimize(link.ReadIdentity(buffer));
                                         for (int slot = 0; slot < 64; ++slot) {
                                             benchmark::DoNotOptimize(link.WriteKeyRecord(
                                                 slot, ActionType::Keyboard,
                                                 {0x01, static_cast<std::uint8_t>(4 + slot % 26)}));
                                         }
                                     }
                                 })
        ->ArgName("busy_ms")
        ->Arg(0)
        ->Arg(5);
    // The same profile again: the record holds what is written already.
    benchmark::RegisterBenchmark("BM_RealApply64/same", [](benchmark::State& state) {
        bench::ApplyRun run(false);
        run.Measure(state, false);
    });
    // Two profiles in turn: the record holds other actions for every key.
    benchmark::RegisterBenchmark("BM_RealApply64/other", [](benchmark::State& state) {
        bench::ApplyRun run(false);
        run.Measure(state, true);
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
