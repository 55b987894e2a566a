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

namespace vantrel::test {

using Bytes = std::vector<std::uint8_t>;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the command-line tool in-process; args[0] is the program name.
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

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes ReadImage(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

inline void WriteImage(const std::filesystem::path& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

/// Sets an environment variable for the life of the object and restores the
/// old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value) : m_name(std::move(name)) {
        if (const char* old = std::getenv(m_name.c_str())) {
            m_old = old;
        }
        Set(value.c_str());
    }
    ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(m_name.c_str(), value, 1);
        } else {
            unsetenv(m_name.c_str());
        }
#endif
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

/// A fresh temporary directory with a module image path and a user data
/// directory of its own (XDG_DATA_HOME points there while it lives).
class CliSandbox {
public:
    CliSandbox()
        : m_dir(MakeDir()),
          m_image(m_dir / "module.img"),
          m_dataHome("XDG_DATA_HOME", (m_dir / "data").string()) {}
    ~CliSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    const std::filesystem::path& ImagePath() const { return m_image; }
    std::filesystem::path DataDir() const { return m_dir / "data" / "vantrel"; }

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
    static std::filesystem::path MakeDir() {
        std::random_device random;
        auto dir = std::filesystem::temp_directory_path() /
                   ("vantrel-cli-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_image;
    ScopedEnv m_dataHome;
};

}  // namespace vantrel::test
