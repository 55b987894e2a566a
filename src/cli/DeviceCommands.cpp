#include "cli/DeviceCommands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/ActionOptionsCli.h"
#include "cli/DeviceAccess.h"
#include "cli/ProfileCommands.h"
#include "cli/VirtualModuleOptions.h"
#include "core/TextNumber.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "profile/Profile.h"

namespace vantrel::cli {

namespace {

/// A port and the link over it, open on the module.
struct OpenLink {
    std::unique_ptr<HidPort> port;
    std::unique_ptr<ModuleLink> link;
};

/// Opens the module; null link when that failed (already reported).
OpenLink Open(CliContext& context) {
    OpenLink open;
    open.port = MakePort(context);
    if (!open.port) {
        return open;
    }
    open.link = std::make_unique<ModuleLink>(*open.port, context.reporter);
    if (!open.link->OpenModule()) {
        if (!open.link->LastOpenError().empty()) {
            context.reporter.ShowMessage(open.link->LastOpenError());
            AdviseOnOpenFailure(context, *open.port, open.link->LastOpenError());
        }
        open.link.reset();
    }
    return open;
}

CLI::Validator HexByte() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseHexByte(text) ? std::string() : "not a hex byte (00 to FF): " + text;
        },
        "HEX", "HexByte");
}

/// Opens the module and reads its identity, as find-module does; null link
/// when either failed (already reported).
OpenLink OpenIdentified(CliContext& context, ModuleLink::IdentityBuffer& identity) {
    OpenLink open = Open(context);
    if (open.link && !open.link->ReadIdentity(identity)) {
        open.link.reset();
    }
    return open;
}

int FindModule(CliContext& context) {
    ModuleLink::IdentityBuffer identity{};
    const OpenLink open = OpenIdentified(context, identity);
    if (!open.link) {
        return kExitFailed;
    }
    context.out << kModuleName << '\n'
                << "work-mode: " << static_cast<int>(identity[3]) << '\n'
                << "trigger-level: " << static_cast<int>(identity[5]) << '\n';
    return kExitOk;
}

struct ParameterOptions {
    int baud = 0;
    int workMode = 0;
    int longPress = 0;
    std::string debounce;
};

int WriteParameters(CliContext& context, const ParameterOptions& options) {
    const int debounceMs = ParseLeadingInteger(options.debounce);
    if (const std::string_view problem = DebounceProblem(debounceMs); !problem.empty()) {
        context.reporter.ShowMessage(problem);
        return kExitUsage;
    }
    // The identity read tells which values the parameters without an option
    // hold, so that the write keeps them.
    ModuleLink::IdentityBuffer identity{};
    OpenLink open = OpenIdentified(context, identity);
    if (!open.link) {
        return kExitFailed;
    }
    const int result =
        open.link->WriteParameters(options.baud, options.workMode, options.longPress, debounceMs);
    if (result < 1) {
        context.reporter.ShowMessage(kParametersFailedText);
        return kExitFailed;
    }
    NoteParametersWritten(context, *open.port,
                          {options.baud, options.workMode, options.longPress, debounceMs});
    context.reporter.ShowMessage(kParametersDoneText);
    return kExitOk;
}

int FactoryReset(CliContext& context) {
    OpenLink open = Open(context);
    if (!open.link) {
        return kExitFailed;
    }
    const ModuleLink::FactoryResetResult result = open.link->FactoryReset();
    NoteFactoryReset(context, *open.port, result.first > 0, result.second > 0);
    if (result.first < 1 || result.second < 1) {
        context.reporter.ShowMessage(kFactoryResetFailedText);
        return kExitFailed;
    }
    context.reporter.ShowMessage(kFactoryResetDoneText);
    return kExitOk;
}

int Dump(CliContext& context) {
    if (context.simulateFile.empty()) {
        context.reporter.ShowMessage("dump 只能用于模拟模块：请给出 --simulate FILE");
        return kExitUsage;
    }
    // It only shows: a missing image is refused, never created.
    const std::unique_ptr<VirtualModule> module = VirtualModule::WithImageFile(
        context.simulateFile, context.reporter, VirtualModule::ImageUse::ExistingOnly);
    if (!module) {
        return kExitFailed;
    }
    const VirtualModule::Memory& memory = module->MemoryBytes();
    for (std::size_t line = 0; line < memory.size(); line += 16) {
        char text[24];
        std::snprintf(text, sizeof text, "%04zX:", line);
        context.out << text;
        for (std::size_t i = line; i < line + 16; ++i) {
            std::snprintf(text, sizeof text, " %02X", memory[i]);
            context.out << text;
        }
        context.out << '\n';
    }
    return kExitOk;
}

}  // namespace

std::string FormatCodeBytes(CodeBytes code) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", code[0], code[1]);
    return text;
}

int WriteKeyAction(CliContext& context, int keyNumber, ActionType actionType, CodeBytes code,
                   const std::string& description, const std::optional<ActionOptions>& options) {
    // Any slot the record can name is written; one beyond the configured key
    // count is worth a word. The configuration is not asked for otherwise.
    RecordingReporter quiet;
    int keyNum = 0;
    if (LoadKeyNum(context, quiet, keyNum) && keyNumber > keyNum) {
        context.reporter.ShowPatternMessage(
            kSlotsBeyondKeyNumText, {"KEY-" + std::to_string(keyNumber), std::to_string(keyNum)});
    }
    OpenLink open = Open(context);
    if (!open.link) {
        return kExitFailed;
    }
    if (open.link->WriteKeyRecord(keyNumber - 1, actionType, code) < 1) {
        context.reporter.ShowMessage(kKeyWriteFailedText);
        return kExitFailed;
    }
    NoteKeyWritten(context, *open.port, keyNumber, actionType, code, description, options);
    context.out << "KEY-" << keyNumber << " = " << description << '\n';
    return kExitOk;
}

void AddDeviceCommands(CLI::App& app, CliContext& context) {
    CLI::App* find = app.add_subcommand("find", "Find and identify the module");
    find->callback([&context] { context.exitCode = FindModule(context); });

    struct KeyOptions {
        int keyNumber = 0;
        std::optional<int> type;
        std::vector<std::string> code;
        std::optional<ActionOptions> action;  // set when an action kind was given
    };
    auto key = std::make_shared<KeyOptions>();
    CLI::App* writeKey = app.add_subcommand(
        "write-key",
        "Write the key record of KEY-N (N counted from 1): either raw code bytes with "
        "--type and --code, or an action composed as the editor pages do (keyboard, mouse, "
        "gamepad)");
    writeKey->add_option("N", key->keyNumber, "Key number, 1 to 64")->required();
    CLI::Option* typeOption =
        writeKey->add_option("--type", key->type, "Action type: 0 keyboard, 1 mouse, 2 gamepad")
            ->check(CLI::Range(0, 2));
    CLI::Option* codeOption =
        writeKey->add_option("--code", key->code, "The two code bytes in hex, e.g. 00 3A")
            ->expected(2)
            ->check(HexByte());
    typeOption->needs(codeOption);
    codeOption->needs(typeOption);
    // The action kinds' callbacks run before this command's own callback.
    AddActionSubcommands(*writeKey, context.language,
                         [key](const ActionOptions& options) { key->action = options; });
    writeKey->require_subcommand(0, 1);
    writeKey->callback([&context, key] {
        // Refused before anything else is looked at: nothing is tried.
        if (key->keyNumber < 1 || key->keyNumber > kMaxSlots) {
            context.reporter.ShowPatternMessage(kKeyNumberRangeText,
                                                {std::to_string(key->keyNumber)});
            context.exitCode = kExitUsage;
            return;
        }
        if (key->action) {
            if (key->type) {
                throw CLI::ValidationError("--type/--code",
                                           "give either --type and --code or an action kind");
            }
            const ComposedAction action = ComposeAction(*key->action, context.reporter);
            if (action.result.refused) {
                // The page's message is already on the error stream; nothing is written.
                context.exitCode = kExitFailed;
                return;
            }
            context.exitCode = WriteKeyAction(context, key->keyNumber, action.type, action.code,
                                              action.result.description, key->action);
            return;
        }
        if (!key->type) {
            throw CLI::RequiredError(
                "--type and --code, or an action kind (keyboard, mouse, "
                "gamepad),");
        }
        CodeBytes code{};
        // Both texts passed the HexByte check.
        code[0] = ParseHexByte(key->code.at(0)).value_or(0);
        code[1] = ParseHexByte(key->code.at(1)).value_or(0);
        context.exitCode =
            WriteKeyAction(context, key->keyNumber, static_cast<ActionType>(*key->type), code,
                           FormatCodeBytes(code));
    });

    auto parameters = std::make_shared<ParameterOptions>();
    CLI::App* writeParams = app.add_subcommand("write-params", "Write the module's parameters");
    writeParams
        ->add_option("--baud", parameters->baud, "Serial baud: 0 off, 1 4800, 2 9600, 3 115200")
        ->required()
        ->type_name(RangeName(0, 3))
        ->check(IntegerRange(0, 3, context.language));
    writeParams
        ->add_option("--work-mode", parameters->workMode,
                     "Work mode: 0 keyboard, 1 mouse, 2 keyboard+mouse, 3 gamepad, "
                     "4 keyboard+mouse+gamepad")
        ->required()
        ->type_name(RangeName(0, 4))
        ->check(IntegerRange(0, 4, context.language));
    writeParams->add_option("--long-press", parameters->longPress, "Long-press repeat: 0 yes, 1 no")
        ->required()
        ->type_name(RangeName(0, 1))
        ->check(IntegerRange(0, 1, context.language));
    writeParams
        ->add_option("--debounce", parameters->debounce, "Key debounce time in ms (10 to 255)")
        ->required()
        ->type_name(RangeName(kMinDebounceMs, kMaxDebounceMs))
        ->check(Utf8Text(context.language));
    writeParams->callback(
        [&context, parameters] { context.exitCode = WriteParameters(context, *parameters); });

    CLI::App* factoryReset = app.add_subcommand("factory-reset", "Restore the factory settings");
    factoryReset->callback([&context] { context.exitCode = FactoryReset(context); });

    CLI::App* dump =
        app.add_subcommand("dump", "Print the virtual module's memory (needs --simulate)");
    dump->callback([&context] { context.exitCode = Dump(context); });
}

std::unique_ptr<HidPort> MakePort(CliContext& context, VirtualModule::ImageUse use) {
    if (!context.simulateFile.empty()) {
        auto module = VirtualModule::WithImageFile(context.simulateFile, context.reporter, use);
        if (module) {
            ConfigureVirtualModule(*module, context);
        }
        return module;
    }
    return MakeHidapiPort();
}

}  // namespace vantrel::cli
