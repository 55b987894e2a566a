// apply and export: a whole module's key actions and parameters from and to
// a profile file; and the record of what the tool wrote to each module.

#include "cli/ProfileCommands.h"

#include <filesystem>
#include <memory>

#include "cli/DeviceAccess.h"
#include "cli/ListCommand.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/ModuleLink.h"
#include "profile/ProfileApply.h"

namespace vantrel::cli {

namespace {

namespace fs = std::filesystem;

std::string ParametersLine(const ProfileParameters& parameters) {
    const std::string baud =
        parameters.baud != 0 ? "baud " + std::to_string(parameters.baud) + ", " : std::string();
    return "parameters = " + baud + "work-mode " + std::to_string(parameters.workMode) +
           ", long-press-repeat " + (parameters.longPressRepeat ? "yes" : "no") + ", debounce " +
           std::to_string(parameters.debounceMs) + " ms";
}

struct ApplyArgs {
    std::string file;
    bool dryRun = false;
};

int Apply(CliContext& context, const ApplyArgs& args) {
    int keyNum = 0;
    const bool configPresent = LoadKeyNum(context, context.reporter, keyNum);
    const CheckedProfileFile checked = CheckProfileFile(PathFromUtf8(args.file));
    if (!checked.plan) {
        for (const std::string& problem : checked.problems) {
            context.reporter.ShowMessage(problem);
        }
        context.reporter.ShowMessage("Nothing was written.");
        return kExitUsage;
    }
    const ProfilePlan& plan = *checked.plan;
    WarnOfSlotsBeyondKeyNum(context, args.file, plan, configPresent, keyNum);

    if (args.dryRun) {
        for (const std::string& line : DescribePlan(plan)) {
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
        if (!link.LastOpenError().empty()) {
            context.reporter.ShowMessage(link.LastOpenError());
            AdviseOnOpenFailure(context, *port, link.LastOpenError());
        }
        context.reporter.ShowMessage("Nothing was written.");
        return kExitFailed;
    }
    const std::optional<std::string> moduleId = CurrentModuleId(context, *port);

    ApplyObserver print;
    print.factoryReset = [&context](bool parameters, bool keys) {
        if (parameters && keys) {
            context.reporter.ShowMessage(kFactoryResetDoneText);
        }
    };
    print.parametersWritten = [&context](const ProfileParameters& parameters) {
        context.out << ParametersLine(parameters) << '\n';
    };
    print.keyWritten = [&context](const KeyWrite& key) {
        context.out << KeyLogLine(key.keyNumber, key.description) << '\n';
    };
    const ApplyObserver observer = RecordingObserver(moduleId, context.reporter, print);
    const ApplyOutcome outcome = ApplyProfile(link, plan, context.reporter, observer);
    if (outcome.stop == ApplyOutcome::Stop::InvalidModule) {
        context.reporter.ShowMessage(DescribeStop(outcome));
    }
    return outcome.Succeeded() ? kExitOk : kExitFailed;
}

struct ExportArgs {
    std::string file;
    std::string module;
};

int Export(CliContext& context, const ExportArgs& args) {
    std::string moduleId = args.module;
    if (moduleId.empty() && !context.simulateFile.empty()) {
        moduleId = ModuleIdForImage(PathFromUtf8(context.simulateFile));
    }
    if (moduleId.empty()) {
        const std::unique_ptr<HidPort> port = MakePort(context);
        if (!port) {
            return kExitFailed;
        }
        port->Init();
        const std::optional<std::string> id = CurrentModuleId(context, *port);
        port->Exit();
        if (!id) {
            context.reporter.ShowMessage(
                "The module is not attached, so it cannot be told which record to export; "
                "give its id with --module ID.");
            return kExitFailed;
        }
        moduleId = *id;
    }

    std::string error;
    const std::optional<std::string> profile = ExportProfileText(moduleId, error);
    if (!profile) {
        context.reporter.ShowMessage(error);
        return kExitFailed;
    }
    if (args.file == "-") {
        context.out << *profile;
        return kExitOk;
    }
    if (!SaveProfileText(PathFromUtf8(args.file), *profile, error)) {
        context.reporter.ShowMessage(error);
        return kExitFailed;
    }
    context.out << args.file << ": profile of module " << moduleId << '\n';
    return kExitOk;
}

}  // namespace

bool LoadKeyNum(const CliContext& context, Reporter& reporter, int& keyNum) {
    IniFile ini;
    const LoadedToolConfig loaded =
        LoadToolConfig(ini, FindConfigFile(ConfigFileOption(context)), reporter);
    keyNum = loaded.config.KeyNum;
    return loaded.configPresent;
}

void WarnOfSlotsBeyondKeyNum(CliContext& context, const std::string& file, const ProfilePlan& plan,
                             bool configPresent, int keyNum) {
    if (!configPresent) {
        return;
    }
    if (const std::string slots = SlotsBeyondKeyNum(file, plan, keyNum); !slots.empty()) {
        context.reporter.ShowPatternMessage(kSlotsBeyondKeyNumText,
                                            {slots, std::to_string(keyNum)});
    }
}

std::optional<std::string> CurrentModuleId(const CliContext& context, HidPort& port) {
    if (!context.simulateFile.empty()) {
        return ModuleIdForImage(PathFromUtf8(context.simulateFile));
    }
    return ModuleIdForPort(port);
}

void NoteKeyWritten(CliContext& context, HidPort& port, int keyNumber, ActionType type,
                    CodeBytes code, const std::string& description,
                    const std::optional<ActionOptions>& options) {
    if (const std::optional<std::string> id = CurrentModuleId(context, port)) {
        RecordKeyWrite(*id, keyNumber - 1, type, code, description, options, context.reporter);
    }
}

void NoteParametersWritten(CliContext& context, HidPort& port,
                           const RecordedParameters& parameters) {
    if (const std::optional<std::string> id = CurrentModuleId(context, port)) {
        RecordParameterWrite(*id, parameters, context.reporter);
    }
}

void NoteFactoryReset(CliContext& context, HidPort& port, bool parametersWritten,
                      bool keysWritten) {
    if (const std::optional<std::string> id = CurrentModuleId(context, port)) {
        RecordFactoryReset(*id, parametersWritten, keysWritten, context.reporter);
    }
}

void AddProfileCommands(CLI::App& app, CliContext& context) {
    AddListCommand(app, context);

    auto apply = std::make_shared<ApplyArgs>();
    CLI::App* applyCommand = app.add_subcommand(
        "apply", "Check a profile (YAML) and write its parameters and key actions to the module");
    applyCommand->add_option("FILE", apply->file, "The profile")->required();
    applyCommand->add_flag("--dry-run", apply->dryRun,
                           "Print the address and bytes of every record instead of writing");
    applyCommand->callback([&context, apply] { context.exitCode = Apply(context, *apply); });

    auto exportArgs = std::make_shared<ExportArgs>();
    CLI::App* exportCommand = app.add_subcommand(
        "export", "Write a profile of what this tool has written to the module (- for stdout)");
    exportCommand->add_option("FILE", exportArgs->file, "The profile to write")->required();
    exportCommand->add_option("--module", exportArgs->module,
                              "The module's record id (as export lists them), when it is not "
                              "attached");
    exportCommand->callback(
        [&context, exportArgs] { context.exitCode = Export(context, *exportArgs); });
}

}  // namespace vantrel::cli
