#pragma once

// `vantrel-cli apply` of a 64-key profile, run in-process as the tool runs it,
// in a work folder of its own: the record (modules.yaml) and, for the virtual
// module, its image live there. Each run alternates between two profiles or
// applies the same one, and counts the disk flushes it made.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyncCount.h"
#include "cli/Cli.h"

namespace vantrel::bench {

class ApplyRun {
public:
    /// `simulate`: with --simulate, on an image in the work folder; else
    /// through the HID path the process has.
    explicit ApplyRun(bool simulate) {
        const std::filesystem::path base =
            std::getenv("VANTREL_BENCH_DIR") != nullptr
                ? std::filesystem::path(std::getenv("VANTREL_BENCH_DIR"))
                : std::filesystem::temp_directory_path();
        m_dir = base / ("vantrel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "data");
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        m_globals = {"vantrel-cli", "--config", (m_dir / "confight.ini").string()};
        if (simulate) {
            m_globals.push_back("--simulate");
            m_globals.push_back((m_dir / "module.img").string());
        }
        Run({"config", "set", "int", "KeyNum", "64"});
        // Two profiles that give every one of the 64 keys other bytes.
        for (int profile = 0; profile < 2; ++profile) {
            std::string text = "keys:\n";
            for (int key = 1; key <= 64; ++key) {
                text += "  " + std::to_string(key) + ": {keyboard: {ctrl: true, char: \"" +
                        static_cast<char>('a' + (key + 7 * profile) % 26) + "\"}}\n";
            }
            m_profiles[profile] = (m_dir / ("p" + std::to_string(profile) + ".yaml")).string();
            std::ofstream(m_profiles[profile]) << text;
        }
    }
    ~ApplyRun() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ApplyRun(const ApplyRun&) = delete;
    ApplyRun& operator=(const ApplyRun&) = delete;

    /// Applies profile `which` (0 or 1); false, with the tool's messages in
    /// Error(), when the command failed or said anything on its error stream.
    bool Apply(int which) { return Run({"apply", m_profiles[which]}); }
    const std::string& Error() const { return m_error; }

    /// One benchmark: applies the same profile every time (`alternate`
    /// false) or the two in turn, so that every key's recorded action
    /// changes. Reports the flushes per apply.
    void Measure(benchmark::State& state, bool alternate) {
        int which = 0;
        if (!Apply(0)) {  // the record and the image start out holding profile 0
            state.SkipWithError(m_error.c_str());
            return;
        }
        const long before = SyncCalls();
        for (auto _ : state) {
            which = alternate ? 1 - which : 0;
            if (!Apply(which)) {
                state.SkipWithError(m_error.c_str());
                return;
            }
        }
        state.counters["fsyncs"] = benchmark::Counter(static_cast<double>(SyncCalls() - before),
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    bool Run(const std::vector<std::string>& command) {
        std::vector<std::string> args = m_globals;
        args.insert(args.end(), command.begin(), command.end());
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
        m_error = err.str();
        return status == 0 && m_error.empty();
    }

    std::filesystem::path m_dir;
    std::vector<std::string> m_globals;
    std::string m_profiles[2];
    std::string m_error;
};

}  // namespace vantrel::bench
