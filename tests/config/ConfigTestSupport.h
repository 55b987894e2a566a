#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "config/IniFile.h"

namespace vantrel::test {

/// A fresh directory of its own under the system's temporary directory,
/// removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        const auto suffix = std::to_string(random()) + std::to_string(random());
        m_path = std::filesystem::temp_directory_path() / ("vantrel-config-test-" + suffix);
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

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// An entry line holding the scrambled form of `text`.
inline std::string Entry(std::string_view key, std::string_view text) {
    return std::string(key) + "=" + ScrambledCopy(text);
}

}  // namespace vantrel::test
