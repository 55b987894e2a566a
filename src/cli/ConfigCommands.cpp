// config get | set | set-text | show: reading and preparing the tool's
// configuration file, with values scrambled and texts in GBK as the tool keeps
// them.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/Gbk.h"
#include "core/MessageText.h"
#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/TextNumber.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kConfigText = VANTREL_TRANSLATE_NOOP("Cli", "读取或准备配置文件");
constexpr std::string_view kGetText = VANTREL_TRANSLATE_NOOP("Cli", "显示一个键解扰后的值");
constexpr std::string_view kSetText = VANTREL_TRANSLATE_NOOP("Cli", "写入一个整数值（加扰）");
constexpr std::string_view kSetTextText =
    VANTREL_TRANSLATE_NOOP("Cli", "写入一个文本值（GBK 编码并加扰）");
constexpr std::string_view kShowText =
    VANTREL_TRANSLATE_NOOP("Cli", "按工具的读法显示它读取的九个值");
//: %1 the section, %2 the key.
constexpr std::string_view kNoValueText = VANTREL_TRANSLATE_NOOP("Messages", "[%1] %2 没有值");
constexpr std::string_view kNotGbkNamesText =
    VANTREL_TRANSLATE_NOOP("Messages", "节和键必须是 GBK 能编码的文本");
constexpr std::string_view kSectionNotStorableText =
    VANTREL_TRANSLATE_NOOP("Messages", "节的名称不能写成节头（它含有“]”、换行，或两端有空白）");
constexpr std::string_view kKeyNotStorableText = VANTREL_TRANSLATE_NOOP(
    "Messages", "键不能写成条目（它为空、以“[”开头、含有“=”或换行，或两端有空白）");
//: %1 why the file could not be written.
constexpr std::string_view kNothingWrittenText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1；未写入任何内容");
//: %1 the file, %2 the size it would have, %3 the largest file the tool reads,
//: both in bytes.
constexpr std::string_view kConfigTooLargeText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 将有 %2 字节，超过工具能读回的 %3 字节；未写入任何内容");
constexpr std::string_view kNotIntegerText =
    VANTREL_TRANSLATE_NOOP("Messages", "“%1”不是 32 位范围内的十进制整数");
constexpr std::string_view kTextNotGbkText =
    VANTREL_TRANSLATE_NOOP("Messages", "该文本不能用 GBK 编码；未写入任何内容");
constexpr std::string_view kTextNotStorableText = VANTREL_TRANSLATE_NOOP(
    "Messages",
    "该文本加扰后不能按原样读回（会含有换行、零字节、字节 26 或两端空白，或读作无值）；"
    "未写入任何内容");

namespace fs = std::filesystem;

//: %1 the section given, %2 the sections the tool reads.
constexpr std::string_view kUnknownSectionText =
    VANTREL_TRANSLATE_NOOP("Messages", "工具不读取节 [%1]，它读取的节：%2；写入其他名称请加 --any");
//: %1 the section, %2 the key given, %3 the keys the tool reads there.
constexpr std::string_view kUnknownKeyText = VANTREL_TRANSLATE_NOOP(
    "Messages", "工具不读取节 [%1] 中的 %2，它在此节读取的键：%3；写入其他名称请加 --any");
//: %1 the section, %2 the key.
constexpr std::string_view kUseSetTextText =
    VANTREL_TRANSLATE_NOOP("Messages", "[%1] %2 是文本，请用 config set-text 写入");
//: %1 the section, %2 the key.
constexpr std::string_view kUseSetText =
    VANTREL_TRANSLATE_NOOP("Messages", "[%1] %2 是整数，请用 config set 写入");
//: %1 the section, %2 the key, %3 and %4 the smallest and the largest value the
//: tool takes, %5 what was given.
constexpr std::string_view kValueRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "[%1] %2 须为 %3 到 %4 之间的整数，不能是“%5”");
//: %1 the file, %2 the section asked for, %3 the sections of the file.
constexpr std::string_view kNoSectionText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 中没有节 [%2]，文件中的节：%3");
//: %1 the file, %2 the section asked for.
constexpr std::string_view kNoSectionsText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 中没有节 [%2]，文件中没有任何节");
//: %1 the file, %2 the section, %3 the key asked for, %4 the keys of the section.
constexpr std::string_view kNoKeyText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 的节 [%2] 中没有 %3，此节的键：%4");
//: %1 the file, %2 the section, %3 the key asked for.
constexpr std::string_view kNoKeysText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 的节 [%2] 中没有 %3，此节没有键");

constexpr std::string_view kGetSectionHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "节的名称，大小写与文件中一致，如 int、String");
constexpr std::string_view kGetKeyHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "键的名称，大小写与文件中一致，如 KeyNum、man");
constexpr std::string_view kSetSectionHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "节：int（加 --any 时可为任意名称）");
constexpr std::string_view kSetKeyHelp = VANTREL_TRANSLATE_NOOP(
    "Cli",
    "键及其取值：UartBaud 0-3（波特率），WorkMode 0-4（工作模式），PinTring 0-1（触发电平），"
    "KeyHold 0-1（长按连击），KeyDelay 10-255（按键消抖，毫秒），KeyNum 1-64（按键数）"
    "（加 --any 时可为任意名称）");
constexpr std::string_view kSetValueHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "十进制整数，在该键的取值范围内（加 --any 时为任意 32 位整数）");
constexpr std::string_view kSetTextSectionHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "节：String（加 --any 时可为任意名称）");
constexpr std::string_view kSetTextKeyHelp = VANTREL_TRANSLATE_NOOP(
    "Cli", "键：man（厂商名称），phone（联系电话），www（网址）（加 --any 时可为任意名称）");
constexpr std::string_view kSetTextValueHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "文本，须能以 GBK 编码");
constexpr std::string_view kAnyHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "写入任意的节和键，不检查名称和取值（整数可为任意 32 位整数）");

struct ConfigArgs {
    std::string section;
    std::string key;
    std::string value;
    bool any = false;  ///< --any: any section and key, any value
};

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += GbkToUtf8(name).value_or(name);
    }
    return joined;
}

// The file that reading commands use: the one the tool itself would use. The
// search creates nothing, not even the user's copy of the installed default.
std::optional<fs::path> FileToRead(CliContext& context,
                                   ConfigSearch search = ConfigSearch::ReadOnly) {
    auto file = FindConfigFile(ConfigFileOption(context), search);
    if (!file) {
        context.reporter.ShowMessage(kConfigMissingMessage);
    }
    return file;
}

// The file that writing commands change: the --config file, created when it
// does not exist yet, else the one the tool itself would use.
std::optional<fs::path> FileToWrite(CliContext& context) {
    if (auto option = ConfigFileOption(context)) {
        return option;
    }
    return FileToRead(context, ConfigSearch::MayCopyDefault);
}

// Whether the section and key name a value the tool reads, of the kind the
// command writes; when not, the operator is told what the tool reads instead.
bool CheckToolSetting(CliContext& context, const ConfigArgs& args, SettingKind kind) {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
    for (const ToolSetting& setting : ToolSettings()) {
        if (std::find(sections.begin(), sections.end(), setting.section) == sections.end()) {
            sections.emplace_back(setting.section);
        }
        if (setting.section == args.section) {
            keys.emplace_back(setting.key);
        }
    }
    if (keys.empty()) {
        context.reporter.ShowPatternMessage(kUnknownSectionText,
                                            {args.section, JoinedNames(sections)});
        return false;
    }
    const ToolSetting* setting = FindToolSetting(args.section, args.key);
    if (setting == nullptr) {
        context.reporter.ShowPatternMessage(kUnknownKeyText,
                                            {args.section, args.key, JoinedNames(keys)});
        return false;
    }
    if (setting->kind != kind) {
        context.reporter.ShowPatternMessage(
            kind == SettingKind::Integer ? kUseSetTextText : kUseSetText, {args.section, args.key});
        return false;
    }
    return true;
}

// Why a lookup found no value: the section or the key is not in the file
// (each told with the names the file holds), or the key stands there without
// a value.
void ExplainMissingValue(CliContext& context, const IniFile& ini, const ConfigArgs& args,
                         const std::string& section, const std::string& key) {
    const std::string file = PathToUtf8(ini.FileName());
    const std::vector<std::string> sections = ini.SectionNames();
    if (std::find(sections.begin(), sections.end(), section) == sections.end()) {
        if (sections.empty()) {
            context.reporter.ShowPatternMessage(kNoSectionsText, {file, args.section});
        } else {
            context.reporter.ShowPatternMessage(kNoSectionText,
                                                {file, args.section, JoinedNames(sections)});
        }
        return;
    }
    const std::vector<std::string> keys = ini.KeyNames(section);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        if (keys.empty()) {
            context.reporter.ShowPatternMessage(kNoKeysText, {file, args.section, args.key});
        } else {
            context.reporter.ShowPatternMessage(kNoKeyText,
                                                {file, args.section, args.key, JoinedNames(keys)});
        }
        return;
    }
    context.reporter.ShowPatternMessage(kNoValueText, {args.section, args.key});
}

// Section and key in the file's code page, or nothing (with the reason told)
// when they are not names that the file can hold.
bool ToFileNames(CliContext& context, const ConfigArgs& args, std::string& section,
                 std::string& key) {
    const auto gbkSection = Utf8ToGbk(args.section);
    const auto gbkKey = Utf8ToGbk(args.key);
    if (!gbkSection || !gbkKey) {
        context.reporter.ShowMessage(kNotGbkNamesText);
        return false;
    }
    section = *gbkSection;
    key = *gbkKey;
    return true;
}

bool CheckWritableNames(CliContext& context, const std::string& section, const std::string& key) {
    if (!IsStorableSection(section)) {
        context.reporter.ShowMessage(kSectionNotStorableText);
        return false;
    }
    if (!IsStorableKey(key)) {
        context.reporter.ShowMessage(kKeyNotStorableText);
        return false;
    }
    return true;
}

// Stores one raw value into the file, keeping every other line. The file is
// locked from the read to the write, so that tools changing it at the same
// time never lose each other's values.
int StoreRaw(CliContext& context, const std::string& section, const std::string& key,
             const std::string& rawValue) {
    const auto file = FileToWrite(context);
    if (!file) {
        return kExitFailed;
    }
    std::string error;
    const std::optional<FileLock> lock = FileLock::Acquire(*file, error);
    if (!lock) {
        context.reporter.ShowPatternMessage(kNothingWrittenText, {error});
        return kExitFailed;
    }
    IniFile ini;
    ini.SetFileName(*file);
    if (!ini.Load() && !ini.LastLoadMissing()) {
        context.reporter.ShowPatternMessage(kNothingWrittenText, {ini.LastError()});
        return kExitFailed;
    }
    ini.Store(section, key, rawValue);
    // A file the tool could not read back is not written.
    if (ini.SavedSize() > kTextFileLimit) {
        context.reporter.ShowPatternMessage(
            kConfigTooLargeText,
            {PathToUtf8(*file), std::to_string(ini.SavedSize()), std::to_string(kTextFileLimit)});
        return kExitFailed;
    }
    if (!ini.Save()) {
        context.reporter.ShowMessage(ini.LastError());
        return kExitFailed;
    }
    return kExitOk;
}

int RunGet(CliContext& context, const ConfigArgs& args) {
    std::string section;
    std::string key;
    if (!ToFileNames(context, args, section, key)) {
        return kExitUsage;
    }
    const auto file = FileToRead(context);
    if (!file) {
        return kExitFailed;
    }
    IniFile ini;
    ini.SetFileName(*file);
    const std::string raw = ini.Lookup(section, key);
    if (!ini.LastOpenOk()) {
        context.reporter.ShowMessage(ini.LastError());
        return kExitFailed;
    }
    if (raw == kIniNoValue) {
        ExplainMissingValue(context, ini, args, section, key);
        return kExitFailed;
    }
    const std::string value = DescrambledValue(raw);
    context.out << GbkToUtf8(value).value_or(value) << '\n';
    return kExitOk;
}

int RunSet(CliContext& context, const ConfigArgs& args) {
    std::string section;
    std::string key;
    if (!ToFileNames(context, args, section, key) ||
        (!args.any && !CheckToolSetting(context, args, SettingKind::Integer)) ||
        !CheckWritableNames(context, section, key)) {
        return kExitUsage;
    }
    const auto value = ParseWholeDecimal(args.value);
    if (const ToolSetting* setting = args.any ? nullptr : FindToolSetting(args.section, args.key);
        setting != nullptr && (!value || *value < setting->minimum || *value > setting->maximum)) {
        context.reporter.ShowPatternMessage(
            kValueRangeText, {args.section, args.key, std::to_string(setting->minimum),
                              std::to_string(setting->maximum), args.value});
        return kExitUsage;
    }
    if (!value) {
        context.reporter.ShowPatternMessage(kNotIntegerText, {args.value});
        return kExitUsage;
    }
    return StoreRaw(context, section, key, ScrambledCopy(std::to_string(*value)));
}

int RunSetText(CliContext& context, const ConfigArgs& args) {
    std::string section;
    std::string key;
    if (!ToFileNames(context, args, section, key) ||
        (!args.any && !CheckToolSetting(context, args, SettingKind::Text)) ||
        !CheckWritableNames(context, section, key)) {
        return kExitUsage;
    }
    const auto gbk = Utf8ToGbk(args.value);
    if (!gbk) {
        context.reporter.ShowMessage(kTextNotGbkText);
        return kExitFailed;
    }
    const std::string raw = ScrambledCopy(*gbk);
    if (!IsStorableValue(raw) || DescrambledValue(raw) != *gbk) {
        context.reporter.ShowMessage(kTextNotStorableText);
        return kExitFailed;
    }
    return StoreRaw(context, section, key, raw);
}

int RunShow(CliContext& context) {
    const auto file = FindConfigFile(ConfigFileOption(context), ConfigSearch::ReadOnly);
    IniFile ini;
    const LoadedToolConfig loaded = LoadToolConfig(ini, file, context.reporter);
    const ToolConfig& config = loaded.config;
    context.out << "UartBaud=" << config.UartBaud << '\n'
                << "WorkMode=" << config.WorkMode << '\n'
                << "PinTring=" << config.PinTring << '\n'
                << "KeyHold=" << config.KeyHold << '\n'
                << "KeyDelay=" << config.KeyDelay << '\n'
                << "KeyNum=" << config.KeyNum << '\n'
                << "man=" << loaded.vendorName << '\n'
                << "phone=" << loaded.contact << '\n'
                << "www=" << loaded.website << '\n';
    return loaded.configPresent ? kExitOk : kExitFailed;
}

}  // namespace

std::optional<fs::path> ConfigFileOption(const CliContext& context) {
    if (context.configFile.empty()) {
        return std::nullopt;
    }
    return PathFromUtf8(context.configFile);
}

void AddConfigCommands(CLI::App& app, CliContext& context) {
    CLI::App* config = app.add_subcommand("config", context.Tr(kConfigText));
    config->require_subcommand(1);
    // The arguments live as long as the application that parses them.
    auto args = std::make_shared<ConfigArgs>();

    CLI::App* get = config->add_subcommand("get", context.Tr(kGetText));
    get->add_option("SECTION", args->section, context.Tr(kGetSectionHelp))
        ->required()
        ->type_name("");
    get->add_option("KEY", args->key, context.Tr(kGetKeyHelp))->required()->type_name("");
    get->callback([&context, args] { context.exitCode = RunGet(context, *args); });

    CLI::App* set = config->add_subcommand("set", context.Tr(kSetText));
    set->add_option("SECTION", args->section, context.Tr(kSetSectionHelp))
        ->required()
        ->type_name("");
    set->add_option("KEY", args->key, context.Tr(kSetKeyHelp))->required()->type_name("");
    set->add_option("INTEGER", args->value, context.Tr(kSetValueHelp))
        ->required()
        ->type_name("")
        ->check(Utf8Text(context.language));
    set->add_flag("--any", args->any, context.Tr(kAnyHelp));
    set->callback([&context, args] { context.exitCode = RunSet(context, *args); });

    CLI::App* setText = config->add_subcommand("set-text", context.Tr(kSetTextText));
    setText->add_option("SECTION", args->section, context.Tr(kSetTextSectionHelp))
        ->required()
        ->type_name("");
    setText->add_option("KEY", args->key, context.Tr(kSetTextKeyHelp))->required()->type_name("");
    setText->add_option("TEXT", args->value, context.Tr(kSetTextValueHelp))
        ->required()
        ->type_name("")
        ->check(Utf8Text(context.language));
    setText->add_flag("--any", args->any, context.Tr(kAnyHelp));
    setText->callback([&context, args] { context.exitCode = RunSetText(context, *args); });

    CLI::App* show = config->add_subcommand("show", context.Tr(kShowText));
    show->callback([&context] { context.exitCode = RunShow(context); });
}

}  // namespace vantrel::cli
