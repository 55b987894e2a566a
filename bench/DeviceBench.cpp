// The tool's own work per command through the transport, against the virtual
// module (whose call record is off, so memory stays flat). The figure also
// includes the virtual module's decoding and copying. And a whole apply of 64
// keys on the virtual module.
#include <benchmark/benchmark.h>

#include "ApplyRun.h"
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

// `vantrel-cli --simulate IMAGE apply` of 64 keys, the whole command with the
// image and the record saved in a folder of its own (under
// $VANTREL_BENCH_DIR or the temporary folder), and the disk flushes it makes
// (fsync and fdatasync, counted at the C library's door). "same" applies one
// profile again and again; "other" two in turn, so that the record holds
// other actions for every key each time.
void BM_SimulatedApply64(benchmark::State& state) {
    bench::ApplyRun run(true);
    run.Measure(state, state.range(0) != 0);
}
BENCHMARK(BM_SimulatedApply64)->ArgName("other")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
