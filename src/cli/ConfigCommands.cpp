// config get | set | set-text | show: reading and preparing the tool's
// configuration file, with values scrambled and texts in GBK as the tool keeps
// them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cli/Cli.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/Gbk.h"
#include "core/SafeFile.h"
#include "core/TextNumber.h"

namespace vantrel::cli {

namespace {

namespace fs = std::filesystem;

struct ConfigArgs {
    std::string section;
    std::string key;
    std::string value;
};

// The file that reading commands use: the one the tool itself would use.
std::optional<fs::path> FileToRead(CliContext& context) {
    auto file = FindConfigFile(ConfigFileOption(context));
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
    return FileToRead(context);
}

// Section and key in the file's code page, or nothing (with the reason told)
// when they are not names that the file can hold.
bool ToFileNames(CliContext& context, const ConfigArgs& args, std::string& section,
                 std::string& key) {
    const auto gbkSection = Utf8ToGbk(args.section);
    const auto gbkKey = Utf8ToGbk(args.key);
    if (!gbkSection || !gbkKey) {
        context.reporter.ShowMessage("section and key must be text that GBK can encode");
        return false;
    }
    section = *gbkSection;
    key = *gbkKey;
    return true;
}

bool CheckWritableNames(CliContext& context, const std::string& section, const std::string& key) {
    if (!IsStorableSection(section)) {
        context.reporter.ShowMessage(
            "the section name cannot be written as a header (it holds \"]\", a line end, or "
            "blanks at either end)");
        return false;
    }
    if (!IsStorableKey(key)) {
        context.reporter.ShowMessage(
            "the key cannot be written as an entry (it is empty, begins with \"[\", holds \"=\" "
            "or a line end, or has blanks at either end)");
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
        context.reporter.ShowMessage(error + "; nothing written");
        return kExitFailed;
    }
    IniFile ini;
    ini.SetFileName(*file);
    if (!ini.Load() && !ini.LastLoadMissing()) {
        context.reporter.ShowMessage(ini.LastError() + "; nothing written");
        return kExitFailed;
    }
    ini.Store(section, key, rawValue);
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
        context.reporter.ShowMessage("[" + args.section + "] " + args.key + " has no value");
        return kExitFailed;
    }
    const std::string value = DescrambledValue(raw);
    context.out << GbkToUtf8(value).value_or(value) << '\n';
    return kExitOk;
}

int RunSet(CliContext& context, const ConfigArgs& args) {
    std::string section;
    std::string key;
    if (!ToFileNames(context, args, section, key) || !CheckWritableNames(context, section, key)) {
        return kExitUsage;
    }
    const auto value = ParseWholeDecimal(args.value);
    if (!value) {
        context.reporter.ShowMessage("\"" + args.value +
                                     "\" is not a decimal integer of the 32-bit range");
        return kExitUsage;
    }
    return StoreRaw(context, section, key, ScrambledCopy(std::to_string(*value)));
}

int RunSetText(CliContext& context, const ConfigArgs& args) {
    std::string section;
    std::string key;
    if (!ToFileNames(context, args, section, key) || !CheckWritableNames(context, section, key)) {
        return kExitUsage;
    }
    const auto gbk = Utf8ToGbk(args.value);
    if (!gbk) {
        context.reporter.ShowMessage("the text cannot be encoded in GBK; nothing written");
        return kExitFailed;
    }
    const std::string raw = ScrambledCopy(*gbk);
    if (!IsStorableValue(raw) || DescrambledValue(raw) != *gbk) {
        context.reporter.ShowMessage(
            "the scrambled form of the text would not be read back as it is (it would hold a "
            "line end, a zero byte, byte 26 or blanks at either end, or read as no value); "
            "nothing written");
        return kExitFailed;
    }
    return StoreRaw(context, section, key, raw);
}

int RunShow(CliContext& context) {
    const auto file = FindConfigFile(ConfigFileOption(context));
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
    CLI::App* config = app.add_subcommand("config", "Read or prepare the configuration file");
    config->require_subcommand(1);
    // The arguments live as long as the application that parses them.
    auto args = std::make_shared<ConfigArgs>();

    CLI::App* get = config->add_subcommand("get", "Print the descrambled value of a key");
    get->add_option("SECTION", args->section)->required();
    get->add_option("KEY", args->key)->required();
    get->callback([&context, args] { context.exitCode = RunGet(context, *args); });

    CLI::App* set = config->add_subcommand("set", "Write an integer value, scrambled");
    set->add_option("SECTION", args->section)->required();
    set->add_option("KEY", args->key)->required();
    set->add_option("INTEGER", args->value)->required();
    set->callback([&context, args] { context.exitCode = RunSet(context, *args); });

    CLI::App* setText =
        config->add_subcommand("set-text", "Write a text value, in GBK and scrambled");
    setText->add_option("SECTION", args->section)->required();
    setText->add_option("KEY", args->key)->required();
    setText->add_option("TEXT", args->value)->required()->check(Utf8Text());
    setText->callback([&context, args] { context.exitCode = RunSetText(context, *args); });

    CLI::App* show = config->add_subcommand(
        "show", "Print the nine values the tool reads, as the tool takes them");
    show->callback([&context] { context.exitCode = RunShow(context); });
}

}  // namespace vantrel::cli
