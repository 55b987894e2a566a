// Writes the default configuration file that the build places beside the
// executables and the installation places in share/vantrel:
//
//     vantrel-make-config OUTPUT
//
// The values are the tool's own defaults with eight key slots, and the three
// vendor texts below, each stored scrambled as the tool reads them.

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/Gbk.h"

namespace {

struct IntEntry {
    std::string_view key;
    std::int32_t value;
};

struct TextEntry {
    std::string_view key;
    std::string_view utf8;
};

constexpr IntEntry kIntEntries[] = {
    {"UartBaud", 0}, {"WorkMode", 2},  {"PinTring", 0},
    {"KeyHold", 1},  {"KeyDelay", 40}, {"KeyNum", 8},
};

constexpr TextEntry kTextEntries[] = {
    {"man", "Vantrel 电子科技"},
    {"phone", "联系方式: support@vantrel.example"},
    {"www", "www.vantrel.example"},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vantrel-make-config OUTPUT\n";
        return 2;
    }
    vantrel::IniFile ini;
    ini.SetFileName(vantrel::PathFromUtf8(argv[1]));
    for (const IntEntry& entry : kIntEntries) {
        ini.Store("int", entry.key, vantrel::ScrambledCopy(std::to_string(entry.value)));
    }
    for (const TextEntry& entry : kTextEntries) {
        const auto gbk = vantrel::Utf8ToGbk(entry.utf8);
        const std::string raw = gbk ? vantrel::ScrambledCopy(*gbk) : std::string();
        if (!gbk || !vantrel::IsStorableValue(raw)) {
            std::cerr << "vantrel-make-config: the text of \"" << entry.key
                      << "\" cannot be stored\n";
            return 1;
        }
        ini.Store("String", entry.key, raw);
    }
    if (!ini.Save()) {
        std::cerr << "vantrel-make-config: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
