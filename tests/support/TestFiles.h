#pragma once

// Helpers shared by the tests: a scratch directory, whole-file reads and
// writes, and an environment variable set for one test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vantrel::test {

/// The environment variable that names the folder of the user's data, which
/// holds the tool's folder (UserDataDir): %APPDATA%\Vantrel on Windows,
/// $XDG_DATA_HOME/vantrel elsewhere (Windows file names ignore the case).
#ifdef _WIN32
inline constexpr const char* kDataHomeVariable = "APPDATA";
#else
inline constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
#endif

/// A fresh directory of its own under the system's temporary directory,
/// removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        const auto suffix = std::to_string(random()) + std::to_string(random());
        m_path = std::filesystem::temp_directory_path() / ("vantrel-test-" + suffix);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What only some platforms can make. Each says false (or gives an empty path)
// where it cannot, and a case that needs it is skipped there: Windows has no
// FIFOs nor device nodes, and a symbolic link needs a privilege there.

inline bool MakeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0644) == 0;
#endif
}

inline bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
    (void)target;
    (void)link;
    return false;
#else
    std::filesystem::create_symlink(target, link);
    return true;
#endif
}

/// A device that reads without end; empty where the platform has none at a path.
inline std::filesystem::path EndlessDevice() {
#ifdef _WIN32
    return {};
#else
    return "/dev/zero";
#endif
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Sets (or, with nullptr, removes) an environment variable for the life of
/// the object and restores the old value afterwards.
class ScopedEnv {
public:
    /// `value` is UTF-8 text; null removes the variable.
    ScopedEnv(std::string name, const char* value) : m_name(std::move(name)) {
#ifdef _WIN32
        if (const wchar_t* old = _wgetenv(Wide(m_name).c_str())) {
            m_old = old;
        }
#else
        if (const char* old = std::getenv(m_name.c_str())) {
            m_old = old;
        }
#endif
        Set(value);
    }
    ScopedEnv(std::string name, const std::string& value)
        : ScopedEnv(std::move(name), value.c_str()) {}
    ~ScopedEnv() {
#ifdef _WIN32
        _wputenv_s(Wide(m_name).c_str(), m_old ? m_old->c_str() : L"");
#else
        Set(m_old ? m_old->c_str() : nullptr);
#endif
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
#ifdef _WIN32
    // The wide environment, so that text outside the ANSI code page stays whole.
    static std::wstring Wide(std::string_view utf8) {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
    }
    void Set(const char* value) {
        _wputenv_s(Wide(m_name).c_str(), value != nullptr ? Wide(value).c_str() : L"");
    }

    std::string m_name;
    std::optional<std::wstring> m_old;
#else
    void Set(const char* value) {
        if (value != nullptr) {
            setenv(m_name.c_str(), value, 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_old;
#endif
};

}  // namespace vantrel::test
