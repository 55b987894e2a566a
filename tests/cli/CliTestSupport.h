#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "device/VirtualModule.h"
#include "support/TestFiles.h"

namespace vantrel::test {

using Bytes = std::vector<std::uint8_t>;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the command-line tool in-process; args[0] is the program name. The
/// tool speaks Chinese unless `args` choose the language (--lang en).
inline CliRun RunCliWith(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline Bytes FactoryImage() {
    const VirtualModule::Memory memory = VirtualModule::FactoryMemory();
    return Bytes(memory.begin(), memory.end());
}

inline Bytes ReadImage(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

inline void WriteImage(const std::filesystem::path& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

/// A fresh temporary directory with a module image path and a user data
/// directory of its own (kDataHomeVariable points there while it lives).
class CliSandbox {
public:
    CliSandbox()
        : m_image(m_dir / "module.img"), m_dataHome(kDataHomeVariable, (m_dir / "data").string()) {}
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    const std::filesystem::path& Dir() const { return m_dir.Path(); }
    const std::filesystem::path& ImagePath() const { return m_image; }
    std::filesystem::path DataDir() const { return m_dir.Path() / "data" / "vantrel"; }

    /// Runs `vantrel-cli --simulate IMAGE [extra global options] args...`.
    CliRun Simulate(std::vector<std::string> args,
                    const std::vector<std::string>& globals = {}) const {
        std::vector<std::string> all = {"vantrel-cli", "--simulate", m_image.string()};
        all.insert(all.end(), globals.begin(), globals.end());
        all.insert(all.end(), args.begin(), args.end());
        return RunCliWith(all);
    }

    Bytes Image() const { return ReadImage(m_image); }
    void SetImage(const Bytes& bytes) const { WriteImage(m_image, bytes); }

private:
    TempDir m_dir;
    std::filesystem::path m_image;
    ScopedEnv m_dataHome;
};

}  // namespace vantrel::test
