// apply and export: a whole module's key actions and parameters from and to
// a profile file; and the record of what the tool wrote to each module.

#include "cli/ProfileCommands.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "cli/DeviceAccess.h"
#include "cli/ListCommand.h"
#include "cli/ReadCommands.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/ModuleLink.h"
#include "profile/ProfileApply.h"

namespace vantrel::cli {

namespace {

namespace fs = std::filesystem;

// Help of apply and export.
constexpr std::string_view kApplyDescription =
    VANTREL_TRANSLATE_NOOP("Cli", "检查方案（YAML），并把其中的参数和按键动作写入模块");
constexpr std::string_view kApplyFileHelp = VANTREL_TRANSLATE_NOOP("Cli", "方案文件");
constexpr std::string_view kDryRunHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "不写入，只列出每条记录的地址和字节");
constexpr std::string_view kExportDescription =
    VANTREL_TRANSLATE_NOOP("Cli", "把本工具写入模块的内容写成方案（- 表示标准输出）");
constexpr std::string_view kExportFileHelp = VANTREL_TRANSLATE_NOOP("Cli", "要写的方案文件");
constexpr std::string_view kModuleHelp =
    VANTREL_TRANSLATE_NOOP("Cli", "模块的记录标识（export 列出的那样），用于模块没有连接时");
constexpr std::string_view kFromModuleHelp = VANTREL_TRANSLATE_NOOP(
    "Cli", "导出模块中实际的内容（读取模块，像 read --all 那样），而不是本工具写入的记录");
constexpr std::string_view kFileValue = VANTREL_TRANSLATE_NOOP("Cli", "文件");
constexpr std::string_view kIdValue = VANTREL_TRANSLATE_NOOP("Cli", "标识");

// What apply and export print. Field names and their values are YAML.
//: %1 the baud part (kBaudPartText) or nothing, %2 the work mode, %3 yes or
//: no, %4 the debounce time.
constexpr std::string_view kParametersLineText = VANTREL_TRANSLATE_NOOP(
    "Cli", "parameters = %1work-mode %2，long-press-repeat %3，debounce %4 毫秒");
//: %1 the baud setting (1-3).
constexpr std::string_view kBaudPartText = VANTREL_TRANSLATE_NOOP("Cli", "baud %1，");
//: %1 the file, %2 the module's id.
constexpr std::string_view kExportedText = VANTREL_TRANSLATE_NOOP("Cli", "%1：模块 %2 的方案");
// Shown by Export when neither --module, the simulated image nor a connected module gives a record
// id.
constexpr std::string_view kModuleUnknownText = VANTREL_TRANSLATE_NOOP(
    "Messages", "模块没有连接，无法得知要导出哪一份记录；请用 --module 给出它的记录标识。");

// A baud of 0 leaves the baud part out. With baud 2, the first placeholder is filled with the
// translated baud part for 2. The yes or no is written as the YAML value, not translated.
std::string ParametersLine(const ProfileParameters& parameters, const CliContext& context) {
    const std::string baud = parameters.baud != 0
                                 ? context.Tr(kBaudPartText, {std::to_string(parameters.baud)})
                                 : std::string();
    return context.Tr(kParametersLineText, {baud, std::to_string(parameters.workMode),
                                            parameters.longPressRepeat ? "yes" : "no",
                                            std::to_string(parameters.debounceMs)});
}

// Filled by CLI11 from the options that AddProfileCommands binds to these fields.
struct ApplyArgs {
    std::string file;
    bool dryRun = false;
    bool verify = false;
};

// The file is checked, and a dry run answered, before any port is made. After that, the order is:
// open the module, check the record has room, apply, save the image and the record, then
// optionally verify.
int Apply(CliContext& context, const ApplyArgs& args) {
    int keyNum = 0;
    // When no configuration file is found, configPresent is false and the slot warning below is
    // skipped.
    const bool configPresent = LoadKeyNum(context, context.reporter, keyNum);
    const CheckedProfileFile checked = CheckProfileFile(PathFromUtf8(args.file), context.language);
    // An invalid profile lists every problem and ends with the usage exit code, before the module
    // is touched.
    if (!checked.plan) {
        for (const std::string& problem : checked.problems) {
            context.reporter.ShowMessage(problem);
        }
        context.reporter.ShowMessage(kNothingWrittenText);
        return kExitUsage;
    }
    const ProfilePlan& plan = *checked.plan;
    WarnOfSlotsBeyondKeyNum(context, args.file, plan, configPresent, keyNum);

    // A dry run returns here, so it needs no connected module or simulated image.
    if (args.dryRun) {
        for (const std::string& line : DescribePlan(plan, context.language)) {
            context.out << line << '\n';
        }
        return kExitOk;
    }

    const std::unique_ptr<HidPort> port = MakePort(context);
    if (!port) {
        return kExitFailed;
    }
    ModuleLink link(*port, context.reporter);
    if (!link.OpenModule()) {
        // With no open error text, only the nothing-written message is shown.
        if (!link.LastOpenError().empty()) {
            context.reporter.ShowMessage(link.LastOpenError());
            AdviseOnOpenFailure(context, *port, link.LastOpenError());
        }
        context.reporter.ShowMessage(kNothingWrittenText);
        return kExitFailed;
    }
    // Checked before ApplyProfile, so a full record stops the run before any byte is sent.
    if (!RecordHasRoomFor(context, link)) {
        return kExitFailed;
    }
    RecordBatch record(CurrentModuleId(context, link), context.language, context.reporter);
    record.SetAside(plan);

    ApplyObserver print;
    // The message is shown only when both the parameters and the keys were reset.
    print.factoryReset = [&context](bool parameters, bool keys) {
        if (parameters && keys) {
            context.reporter.ShowMessage(kFactoryResetDoneText);
        }
    };
    print.parametersWritten = [&context](const ProfileParameters& parameters) {
        context.out << ParametersLine(parameters, context) << '\n';
    };
    print.keyWritten = [&context](const KeyWrite& key) {
        context.out << KeyLogLine(key.keyNumber, key.description) << '\n';
    };
    // The print observer is passed through the record, so each write it reports is also collected
    // for the record.
    const ApplyOutcome outcome =
        ApplyProfile(link, plan, context.language, context.reporter, record.Observer(print));
    if (outcome.stop == ApplyOutcome::Stop::InvalidModule) {
        context.reporter.ShowMessage(DescribeStop(outcome, context.language));
    }
    // After the last transfer, or the one that failed.
    if (!NoteRunEnded(*port, record, &outcome) || !outcome.Succeeded()) {
        return kExitFailed;
    }
    // Verification runs only after a successful run whose image was saved.
    return args.verify ? VerifyWrites(context, link) : kExitOk;
}

// `module` and `fromModule` exclude each other; CLI11 refuses both together.
struct ExportArgs {
    std::string file;
    std::string module;
    bool fromModule = false;
};

/// Writes the profile text to the file of export ("-": the output).
int WriteExport(CliContext& context, const std::string& file, const std::string& profile,
                const std::string& moduleName) {
    // The output gets only the profile text, with no confirmation line, so it can be redirected as
    // a file.
    if (file == "-") {
        context.out << profile;
        return kExitOk;
    }
    // Never over a file this run uses.
    std::optional<fs::path> image;
    // There is an image path only under --simulate.
    if (!context.simulateFile.empty()) {
        image = PathFromUtf8(context.simulateFile);
    }
    // The image and every configuration file this run could use are passed in, so SaveProfileText
    // can refuse to write over them.
    const std::vector<FileInUse> inUse = FilesInUse(
        image,
        ConfigFileCandidates(ConfigFileOption(context), DefaultConfigLocations(ModulePath())));
    std::string error;
    if (!SaveProfileText(PathFromUtf8(file), profile, inUse, context.language, error)) {
        context.reporter.ShowMessage(error);
        return kExitFailed;
    }
    context.out << context.Tr(kExportedText, {file, moduleName}) << '\n';
    return kExitOk;
}

// The record id comes from the first source that gives one: --module, then the --simulate image,
// then the connected module. With --from-module, the module's memory is read instead and no record
// is used.
int Export(CliContext& context, const ExportArgs& args) {
    if (args.fromModule) {
        const std::optional<std::string> profile = ProfileFromModule(context);
        // The confirmation line names kModuleName, since there is no record id here.
        return profile ? WriteExport(context, args.file, *profile, std::string(kModuleName))
                       : kExitFailed;
    }
    std::string moduleId = args.module;
    if (moduleId.empty() && !context.simulateFile.empty()) {
        moduleId = ModuleIdForImage(PathFromUtf8(context.simulateFile));
    }
    if (moduleId.empty()) {
        const std::unique_ptr<HidPort> port = MakePort(context);
        if (!port) {
            return kExitFailed;
        }
        // The port is initialized only long enough to read the module's id.
        port->Init();
        const std::optional<std::string> id = CurrentModuleId(context, *port);
        port->Exit();
        if (!id) {
            context.reporter.ShowMessage(kModuleUnknownText);
            return kExitFailed;
        }
        moduleId = *id;
    }

    std::string error;
    const std::optional<std::string> profile = ExportProfileText(moduleId, context.language, error);
    if (!profile) {
        context.reporter.ShowMessage(error);
        return kExitFailed;
    }
    return WriteExport(context, args.file, *profile, moduleId);
}

}  // namespace

bool LoadKeyNum(const CliContext& context, Reporter& reporter, int& keyNum) {
    IniFile ini;
    const LoadedToolConfig loaded =
        LoadToolConfig(ini, FindConfigFile(ConfigFileOption(context)), reporter);
    // KeyNum comes from the loaded configuration either way; the return value tells whether a file
    // was actually found.
    keyNum = loaded.config.KeyNum;
    return loaded.configPresent;
}

void WarnOfSlotsBeyondKeyNum(CliContext& context, const std::string& file, const ProfilePlan& plan,
                             bool configPresent, int keyNum) {
    if (!configPresent) {
        return;
    }
    // An empty result means no key of the plan lies beyond keyNum.
    if (const std::string slots = SlotsBeyondKeyNum(file, plan, keyNum); !slots.empty()) {
        context.reporter.ShowPatternMessage(kSlotsBeyondKeyNumText,
                                            {slots, std::to_string(keyNum)});
    }
}

std::optional<std::string> CurrentModuleId(const CliContext& context, HidPort& port) {
    // In both overloads, --simulate takes precedence: the image file decides the id, not the port
    // or link.
    if (!context.simulateFile.empty()) {
        return ModuleIdForImage(PathFromUtf8(context.simulateFile));
    }
    return ModuleIdForPort(port);
}

std::optional<std::string> CurrentModuleId(const CliContext& context, const ModuleLink& link) {
    if (!context.simulateFile.empty()) {
        return ModuleIdForImage(PathFromUtf8(context.simulateFile));
    }
    return ModuleIdForEntries(link.OpenedFrom());
}

bool RecordHasRoomFor(CliContext& context, const ModuleLink& link) {
    const std::optional<std::string> id = CurrentModuleId(context, link);
    // When the module has no id, nothing will be recorded, so there is no room to check and the
    // run may go on.
    return !id || RecordHasRoom(*id, context.language, context.reporter);
}

bool SaveModuleImage(HidPort& port) {
    // Only a VirtualModule holds an image; any other port counts as saved.
    auto* module = dynamic_cast<VirtualModule*>(&port);
    return module == nullptr || module->SaveHeldImage();
}

namespace {

/// After a single write: the image is saved, then `record` is told the
/// module's id (when there is one). False when the image could not be saved.
bool SaveImageThenRecord(const CliContext& context, HidPort& port, const ModuleLink& link,
                         const std::function<void(const std::string&)>& record) {
    // The image is saved before the record is written, so the record never claims bytes the image
    // lacks.
    if (!SaveModuleImage(port)) {
        return false;
    }
    if (const std::optional<std::string> id = CurrentModuleId(context, link)) {
        record(*id);
    }
    return true;
}

}  // namespace

bool NoteKeyWritten(CliContext& context, HidPort& port, const ModuleLink& link, int keyNumber,
                    ActionType type, CodeBytes code, const std::string& description,
                    const std::optional<ActionOptions>& options) {
    return SaveImageThenRecord(context, port, link, [&](const std::string& id) {
        // keyNumber is 1-based and the record is 0-based: KEY-1 is recorded as slot 0.
        RecordKeyWrite(id, keyNumber - 1, type, code, description, options, context.language,
                       context.reporter);
    });
}

bool NoteParametersWritten(CliContext& context, HidPort& port, const ModuleLink& link,
                           const RecordedParameters& parameters) {
    return SaveImageThenRecord(context, port, link, [&](const std::string& id) {
        RecordParameterWrite(id, parameters, context.language, context.reporter);
    });
}

bool NoteRunEnded(HidPort& port, RecordBatch& record, const ApplyOutcome* outcome) {
    // When saving fails, the whole batch is abandoned, so nothing of the run is recorded.
    if (!SaveModuleImage(port)) {
        record.Abandon();
        return false;
    }
    // A null outcome calls Save without one.
    if (outcome != nullptr) {
        record.Save(*outcome);
    } else {
        record.Save();
    }
    return true;
}

void AddProfileCommands(CLI::App& app, CliContext& context) {
    // list is registered here with apply and export, not by its own caller.
    AddListCommand(app, context);

    // CLI11 writes the parsed values through references to these fields. The callback owns a
    // shared_ptr to the fields, so they outlive this function until the command runs.
    auto apply = std::make_shared<ApplyArgs>();
    CLI::App* applyCommand = app.add_subcommand("apply", context.Tr(kApplyDescription));
    applyCommand->add_option(context.Tr(kFileValue), apply->file, context.Tr(kApplyFileHelp))
        ->required()
        ->type_name("");
    applyCommand->add_flag("--dry-run", apply->dryRun, context.Tr(kDryRunHelp));
    AddVerifyFlag(*applyCommand, apply->verify, context);
    applyCommand->callback([&context, apply] { context.exitCode = Apply(context, *apply); });

    auto exportArgs = std::make_shared<ExportArgs>();
    CLI::App* exportCommand = app.add_subcommand("export", context.Tr(kExportDescription));
    exportCommand->add_option(context.Tr(kFileValue), exportArgs->file, context.Tr(kExportFileHelp))
        ->required()
        ->type_name("");
    CLI::Option* module =
        exportCommand->add_option("--module", exportArgs->module, context.Tr(kModuleHelp))
            ->type_name(context.Tr(kIdValue));
    // --from-module excludes --module, since a read of the module has no use for a record id.
    exportCommand->add_flag("--from-module", exportArgs->fromModule, context.Tr(kFromModuleHelp))
        ->excludes(module);
    exportCommand->callback(
        [&context, exportArgs] { context.exitCode = Export(context, *exportArgs); });
}

}  // namespace vantrel::cli
