// The tool's own work per command through the transport, against the virtual
// module (whose call record is off, so memory stays flat). The figure also
// includes the virtual module's decoding and copying.
#include <benchmark/benchmark.h>

#include "CountingReporter.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"

namespace vantrel {
namespace {

using bench::CountingReporter;

void BM_KeyWrite(benchmark::State& state) {
    VirtualModule module;
    module.SetRecording(false);
    CountingReporter reporter;
    ModuleLink link(module, reporter);
    if (!link.OpenModule()) {
        state.SkipWithError("virtual module did not open");
        return;
    }
    int slot = 0;
    for (auto _ : state) {
        const int result = link.WriteKeyRecord(slot, ActionType::Mouse, {0x01, 0x02});
        benchmark::DoNotOptimize(result);
        slot = (slot + 1) & 0x3F;
    }
    if (reporter.Count() != 0) {
        state.SkipWithError("a key write failed");
    }
}
BENCHMARK(BM_KeyWrite);

void BM_IdentityRead(benchmark::State& state) {
    VirtualModule module;
    module.SetRecording(false);
    CountingReporter reporter;
    ModuleLink link(module, reporter);
    if (!link.OpenModule()) {
        state.SkipWithError("virtual module did not open");
        return;
    }
    ModuleLink::IdentityBuffer buffer;
    for (auto _ : state) {
        const bool valid = link.ReadIdentity(buffer);
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (reporter.Count() != 0) {
        state.SkipWithError("an identity read failed");
    }
}
BENCHMARK(BM_IdentityRead);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
