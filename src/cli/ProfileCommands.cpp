// apply and export: a whole module's key actions and parameters from and to
// a profile file; and the record of what the tool wrote to each module.

#include "cli/ProfileCommands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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

std::optional<std::string> ReadTextFile(const std::string& file) {
    std::ifstream in(PathFromUtf8(file), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

/// KeyNum as the main window would take it, from the configuration file it
/// would find; false when there is none (KeyNum is then 0).
bool LoadKeyNum(CliContext& context, int& keyNum) {
    std::optional<fs::path> option;
    if (!context.configFile.empty()) {
        option = PathFromUtf8(context.configFile);
    }
    IniFile ini;
    const LoadedToolConfig loaded = LoadToolConfig(ini, FindConfigFile(option), context.reporter);
    keyNum = loaded.config.KeyNum;
    return loaded.configPresent;
}

std::string ParametersLine(const ProfileParameters& parameters) {
    return "parameters = work-mode " + std::to_string(parameters.workMode) +
           ", long-press-repeat " + (parameters.longPressRepeat ? "yes" : "no") + ", debounce " +
           std::to_string(parameters.debounceMs) + " ms";
}

struct ApplyArgs {
    std::string file;
    bool dryRun = false;
};

int Apply(CliContext& context, const ApplyArgs& args) {
    const std::optional<std::string> text = ReadTextFile(args.file);
    if (!text) {
        context.reporter.ShowMessage("cannot read " + args.file);
        return kExitFailed;
    }
    int keyNum = 0;
    const bool configPresent = LoadKeyNum(context, keyNum);
    const CheckedProfile checked = CheckProfile(*text, keyNum);
    if (!checked.problems.empty()) {
        for (const ProfileProblem& problem : checked.problems) {
            context.reporter.ShowMessage(FormatProblem(args.file, problem));
        }
        if (!configPresent) {
            context.reporter.ShowMessage(
                "No configuration file was found, so the tool offers no key slots (KeyNum 0) "
                "and no key can be written; give one with --config FILE.");
        }
        context.reporter.ShowMessage("Nothing was written.");
        return kExitUsage;
    }
    const ProfilePlan& plan = checked.plan;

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

    ApplyObserver observer;
    observer.parametersWritten = [&](const ProfileParameters& parameters) {
        context.out << ParametersLine(parameters) << '\n';
        if (moduleId) {
            RecordParameterWrite(
                *moduleId,
                {0, parameters.workMode, parameters.LongPressIndex(), parameters.debounceMs},
                context.reporter);
        }
    };
    observer.keyWritten = [&](const KeyWrite& key) {
        context.out << KeyLogLine(key.keyNumber, key.description) << '\n';
        if (moduleId) {
            const auto* options = std::get_if<ActionOptions>(&key.action);
            RecordKeyWrite(
                *moduleId, key.keyNumber - 1, key.type, key.code, key.description,
                options != nullptr ? std::optional<ActionOptions>(*options) : std::nullopt,
                context.reporter);
        }
    };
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

    ModuleRecordStore store(ModuleRecordFile());
    std::string error;
    if (store.File().empty()) {
        context.reporter.ShowMessage("No data directory (HOME is not set): nothing is recorded.");
        return kExitFailed;
    }
    if (!store.Load(error)) {
        context.reporter.ShowMessage("The record of written actions cannot be read: " + error);
        return kExitFailed;
    }
    const ModuleRecord* record = store.Find(moduleId);
    if (record == nullptr) {
        std::string message = "Nothing is recorded for module " + moduleId + ".";
        const std::vector<std::string> ids = store.ModuleIds();
        if (!ids.empty()) {
            message += " Recorded modules (for --module):";
            for (const std::string& id : ids) {
                message += "\n  " + id;
            }
        }
        context.reporter.ShowMessage(message);
        return kExitFailed;
    }

    const std::string profile = RecordToProfile(moduleId, *record);
    if (args.file == "-") {
        context.out << profile;
        return kExitOk;
    }
    {
        std::ofstream out(PathFromUtf8(args.file), std::ios::binary | std::ios::trunc);
        out.write(profile.data(), static_cast<std::streamsize>(profile.size()));
        out.close();
        if (!out) {
            context.reporter.ShowMessage("cannot write " + args.file);
            return kExitFailed;
        }
    }
    context.out << args.file << ": " << (record->parameters ? "parameters and " : "")
                << record->keys.size() << " keys of module " << moduleId << '\n';
    return kExitOk;
}

}  // namespace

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
