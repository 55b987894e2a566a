// Fuzzes the INI store over a real file: the input gives the file's bytes and
// a run of operations (lookups, reads, stores, integer writes, saves and
// loads) with names and values partly from a small dictionary, partly raw.
// Besides crashes and sanitizer findings it checks the store's promises:
// - a lookup gives "NULL" or a value that a line can hold;
// - a store removes no line;
// - saving and loading again gives the same lines;
// - a value stored under names and in a form the file can hold reads back.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "config/IniFile.h"

namespace {

namespace fs = std::filesystem;
using vantrel::IniFile;

// The directory the fuzzed files are written in; removed at exit.
class WorkDirectory {
public:
    WorkDirectory() {
        std::random_device random;
        m_path = fs::temp_directory_path() /
                 ("vantrel-ini-fuzz-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(m_path);
    }
    ~WorkDirectory() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    fs::path File() const { return m_path / "fuzz.ini"; }

private:
    fs::path m_path;
};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string Name(FuzzedDataProvider& input) {
    static constexpr std::array<const char*, 8> kNames = {"int", "String", "KeyNum", "KeyDelay",
                                                          "man", "",       "\xB0]",  "\x81="};
    if (input.ConsumeBool()) {
        return kNames[input.ConsumeIntegralInRange<std::size_t>(0, kNames.size() - 1)];
    }
    return input.ConsumeRandomLengthString(12);
}

bool IsTrimmedLineText(const std::string& value) {
    if (value.find('\n') != std::string::npos) {
        return false;
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return value.empty() || (!blank(value.front()) && !blank(value.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkDirectory directory;
    const fs::path file = directory.File();

    FuzzedDataProvider input(data, size);
    {
        const std::string content = input.ConsumeRandomLengthString(4096);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    IniFile ini;
    ini.SetFileName(file);
    // True while every line in memory came from the file or from a store that
    // the file can hold; only then do the read-back promises apply.
    bool clean = true;

    for (int step = 0; step < 24 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0: {
                const std::string section = Name(input);
                const std::string key = Name(input);
                const std::string raw = ini.Lookup(section, key);
                Check(raw == vantrel::kIniNoValue || IsTrimmedLineText(raw));
                ini.GetString(section, key, "  ");
                ini.GetInt(section, key, 7);
                clean = true;  // the lookup reloaded the file
                break;
            }
            case 1: {
                const std::string section = Name(input);
                const std::string key = Name(input);
                const std::string raw = input.ConsumeRandomLengthString(16);
                const std::size_t before = ini.Lines().size();
                ini.Store(section, key, raw);
                Check(ini.Lines().size() >= before && ini.Lines().size() <= before + 2);
                const bool storable = vantrel::IsStorableSection(section) &&
                                      vantrel::IsStorableKey(key) && vantrel::IsStorableValue(raw);
                clean = clean && storable;
                if (clean && ini.Save()) {
                    Check(ini.Lookup(section, key) == raw);
                }
                break;
            }
            case 2: {
                const std::string section = Name(input);
                const std::string key = Name(input);
                const auto value = input.ConsumeIntegral<std::int32_t>();
                ini.SetInt(section, key, value);
                clean = clean && vantrel::IsStorableSection(section) && vantrel::IsStorableKey(key);
                if (clean && ini.LastOpenOk()) {
                    Check(ini.GetInt(section, key, 0) == value);
                }
                break;
            }
            case 3: {
                const auto lines = ini.Lines();
                if (ini.Save() && clean) {
                    Check(ini.Load() && ini.Lines() == lines);
                }
                break;
            }
            case 4:
                if (ini.Load()) {
                    clean = true;
                }
                break;
            default: {
                std::string bytes = input.ConsumeRandomLengthString(32);
                const std::string original = bytes;
                vantrel::ScrambleValue(bytes);
                vantrel::ScrambleValue(bytes);
                Check(bytes == original);
                break;
            }
        }
    }
    return 0;
}
