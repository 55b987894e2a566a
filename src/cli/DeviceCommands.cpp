/*
 * Registers the find, write-key, write-params, factory-reset and dump subcommands on a CLI11 app,
 * and each callback stores its exit status in context.exitCode. Commands that talk to the module
 * go through Open, which builds a port with MakePort and wraps it in a ModuleLink. MakePort gives
 * a virtual module over the --simulate image file, or a hidapi port otherwise. Open then opens the
 * module and reports its own failures. Writing commands then check RecordHasRoomFor, write, and
 * note the write in the record before printing success and, on request, verifying with
 * VerifyWrites. Dump does not use Open and reads an existing image only.
 */
#include "cli/DeviceCommands.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/ActionOptionsCli.h"
#include "cli/DeviceAccess.h"
#include "cli/ProfileCommands.h"
#include "cli/ReadCommands.h"
#include "cli/VirtualModuleOptions.h"
#include "core/PathText.h"
#include "core/TextNumber.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "profile/Profile.h"
#include "profile/ProfileApply.h"

namespace vantrel::cli {

namespace {

// Each text is looked up in the context's language where it is used, through context.Tr or
// CliText.
constexpr std::string_view kFindText = VANTREL_TRANSLATE_NOOP("Cli", "查找并识别模块");
constexpr std::string_view kWriteKeyText = VANTREL_TRANSLATE_NOOP(
    "Cli",
    "写入 KEY-N 的按键记录（N 从 1 数起）：用 --type 和 --code 给出代码字节，或按编辑页面的方式"
    "组合一个动作（keyboard、mouse、gamepad）");
constexpr std::string_view kKeyNumberText = VANTREL_TRANSLATE_NOOP("Cli", "按键编号，1 到 64");
constexpr std::string_view kTypeText =
    VANTREL_TRANSLATE_NOOP("Cli", "动作类型：0 键盘，1 鼠标，2 游戏柄");
constexpr std::string_view kCodeText =
    VANTREL_TRANSLATE_NOOP("Cli", "两个十六进制代码字节，例如 00 3A");
constexpr std::string_view kNotHexByteText =
    VANTREL_TRANSLATE_NOOP("Cli", "不是十六进制字节（00 到 FF）：%1");
constexpr std::string_view kTypeOrActionText =
    VANTREL_TRANSLATE_NOOP("Cli", "要么给出 --type 和 --code，要么给出一种动作");
constexpr std::string_view kTypeOrActionMissingText =
    VANTREL_TRANSLATE_NOOP("Cli", "缺少 --type 和 --code，或一种动作（keyboard、mouse、gamepad）");
constexpr std::string_view kWriteParamsText = VANTREL_TRANSLATE_NOOP("Cli", "写入模块参数");
constexpr std::string_view kBaudText =
    VANTREL_TRANSLATE_NOOP("Cli", "串口波特率：0 禁用，1 4800，2 9600，3 115200");
constexpr std::string_view kWorkModeText = VANTREL_TRANSLATE_NOOP(
    "Cli", "工作模式：0 单键盘，1 单鼠标，2 键鼠组合，3 单游戏柄，4 键鼠游戏柄组合");
constexpr std::string_view kLongPressText = VANTREL_TRANSLATE_NOOP("Cli", "长按连击：0 是，1 否");
constexpr std::string_view kDebounceText =
    VANTREL_TRANSLATE_NOOP("Cli", "按键消抖时间，毫秒（10 到 255）");
constexpr std::string_view kFactoryResetText = VANTREL_TRANSLATE_NOOP("Cli", "恢复出厂设置");
constexpr std::string_view kDumpText =
    VANTREL_TRANSLATE_NOOP("Cli", "显示模拟模块的存储器（需要 --simulate）");
constexpr std::string_view kDumpNeedsSimulateText =
    VANTREL_TRANSLATE_NOOP("Cli", "dump 只能用于模拟模块：请给出 --simulate 文件");

// A CLI11 validator returns an empty string to accept a value. Here ParseHexByte alone decides,
// and a rejected text is put into kNotHexByteText as %1. On --code it is applied to each of the
// two values.
CLI::Validator HexByte(Language language) {
    return CLI::Validator(
        [language](std::string& text) {
            return ParseHexByte(text) ? std::string() : CliText(language, kNotHexByteText, {text});
        },
        "", "HexByte");
}

/// Opens the module and reads its identity, as find-module does; null link
/// when either failed (already reported).
OpenLink OpenIdentified(CliContext& context, ModuleLink::IdentityBuffer& identity) {
    // A null port from MakePort also comes back as a null link from Open, so callers need to test
    // only open.link.
    OpenLink open = Open(context);
    // A failed identity read drops the link but keeps the port in the result.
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
    // The casts print each identity entry as a decimal number.
    context.out << kModuleName << '\n'
                << "work-mode: " << static_cast<int>(identity[kWorkModeAddress]) << '\n'
                << "trigger-level: " << static_cast<int>(identity[kTriggerLevelAddress]) << '\n';
    return kExitOk;
}

// All four numbers are required options of write-params, so the zero defaults are always replaced
// before WriteParameters runs.
struct ParameterOptions {
    int baud = 0;
    int workMode = 0;
    int longPress = 0;
    int debounce = 0;
    bool verify = false;
};

int WriteParameters(CliContext& context, const ParameterOptions& options) {
    // The option's range is the module's; the link refuses the same again.
    const int debounceMs = options.debounce;
    // An empty problem text means the value is acceptable. A non-empty text ends the command with
    // a usage status before the module is opened.
    if (const std::string_view problem = DebounceProblem(debounceMs); !problem.empty()) {
        context.reporter.ShowMessage(problem);
        return kExitUsage;
    }
    // The identity read tells which values the parameters without an option
    // hold, so that the write keeps them.
    ModuleLink::IdentityBuffer identity{};
    OpenLink open = OpenIdentified(context, identity);
    // A failed open or a failed RecordHasRoomFor ends the command before any parameter is sent to
    // the module.
    if (!open.link || !RecordHasRoomFor(context, *open.link)) {
        return kExitFailed;
    }
    const int result =
        open.link->WriteParameters(options.baud, options.workMode, options.longPress, debounceMs);
    // Any result below 1 counts as a failed write, and then nothing is noted in the record.
    if (result < 1) {
        context.reporter.ShowMessage(kParametersFailedText);
        return kExitFailed;
    }
    // This runs only after a successful write. A failure here still fails the command, even though
    // the module already holds the new values.
    if (!NoteParametersWritten(context, *open.port, *open.link,
                               {options.baud, options.workMode, options.longPress, debounceMs})) {
        return kExitFailed;
    }
    context.reporter.ShowMessage(kParametersDoneText);
    // With verify, the exit status is whatever VerifyWrites returns, read back over the same link.
    return options.verify ? VerifyWrites(context, *open.link) : kExitOk;
}

int FactoryReset(CliContext& context, bool verify) {
    OpenLink open = Open(context);
    if (!open.link || !RecordHasRoomFor(context, *open.link)) {
        return kExitFailed;
    }
    // The record is set aside before the reset is sent, and its outcome is added afterwards. Both
    // steps happen before the result is judged, so a partial failure is recorded too.
    RecordBatch record(CurrentModuleId(context, *open.link), context.language, context.reporter);
    record.SetAsideForFactoryReset();
    const ModuleLink::FactoryResetResult result = open.link->FactoryReset();
    // The reset has two parts, and each counts as done when its number is above 0. For example,
    // {1, 0} is noted as the first part done and the second not.
    record.FactoryResetDone(result.first > 0, result.second > 0);
    // The run is saved even when the reset failed, and a failure to save ends the command before
    // the reset result is reported.
    if (!NoteRunEnded(*open.port, record)) {
        return kExitFailed;
    }
    // Both parts must have succeeded. With {1, 0} the command shows kFactoryResetFailedText and
    // fails.
    if (result.first < 1 || result.second < 1) {
        context.reporter.ShowMessage(kFactoryResetFailedText);
        return kExitFailed;
    }
    context.reporter.ShowMessage(kFactoryResetDoneText);
    return verify ? VerifyWrites(context, *open.link) : kExitOk;
}

int Dump(CliContext& context) {
    if (context.simulateFile.empty()) {
        // Dump works only on a simulated module, so a missing --simulate is a usage error rather
        // than a failure.
        context.reporter.ShowMessage(context.Tr(kDumpNeedsSimulateText));
        return kExitUsage;
    }
    // It only shows: a missing image is refused, never created.
    const std::unique_ptr<VirtualModule> module =
        VirtualModule::WithImageFile(PathFromUtf8(context.simulateFile), context.reporter,
                                     VirtualModule::ImageUse::ExistingOnly);
    if (!module) {
        return kExitFailed;
    }
    const VirtualModule::Memory& memory = module->MemoryBytes();
    // Prints sixteen bytes per row, headed by the row's offset in at least four hex digits and a
    // colon. For example, the third row starts with "0020:".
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

// A null port means MakePort has already reported the problem, so both members stay null.
OpenLink Open(CliContext& context, VirtualModule::ImageUse use) {
    OpenLink open;
    open.port = MakePort(context, use);
    if (!open.port) {
        return open;
    }
    open.link = std::make_unique<ModuleLink>(*open.port, context.reporter);
    if (!open.link->OpenModule()) {
        // The message and the advice appear only when the link recorded an error text. The port is
        // kept either way.
        if (!open.link->LastOpenError().empty()) {
            context.reporter.ShowMessage(open.link->LastOpenError());
            AdviseOnOpenFailure(context, *open.port, open.link->LastOpenError());
        }
        open.link.reset();
    }
    return open;
}

int WriteKeyAction(CliContext& context, int keyNumber, ActionType actionType, CodeBytes code,
                   const std::string& description, const std::optional<ActionOptions>& options,
                   bool verify) {
    // Any slot the record can name is written; one beyond the configured key
    // count is worth a word. The configuration is not asked for otherwise.
    RecordingReporter quiet;
    // The configuration is loaded through a RecordingReporter, so a missing or unreadable
    // configuration prints nothing. The warning appears only when KeyNum was loaded and is
    // exceeded. For example, KEY-12 with KeyNum 8 warns, then is written all the same.
    int keyNum = 0;
    if (LoadKeyNum(context, quiet, keyNum) && keyNumber > keyNum) {
        context.reporter.ShowPatternMessage(kSlotsBeyondKeyNumText,
                                            {KeyName(keyNumber), std::to_string(keyNum)});
    }
    OpenLink open = Open(context);
    if (!open.link || !RecordHasRoomFor(context, *open.link)) {
        return kExitFailed;
    }
    // Keys are counted from 1 for the user and from 0 by the link, so KEY-1 is written to slot 0.
    if (open.link->WriteKeyRecord(keyNumber - 1, actionType, code) < 1) {
        context.reporter.ShowMessage(kKeyWriteFailedText);
        return kExitFailed;
    }
    if (!NoteKeyWritten(context, *open.port, *open.link, keyNumber, actionType, code, description,
                        options)) {
        return kExitFailed;
    }
    // The key line is printed only after the write has been noted in the record.
    context.out << KeyLogLine(keyNumber, description) << '\n';
    return verify ? VerifyWrites(context, *open.link) : kExitOk;
}

// Option values live in shared_ptr structs captured by the callbacks. CLI11 writes into them while
// parsing, and they must outlive this function until the callbacks run.
void AddDeviceCommands(CLI::App& app, CliContext& context) {
    CLI::App* find = app.add_subcommand("find", context.Tr(kFindText));
    find->callback([&context] { context.exitCode = FindModule(context); });

    struct KeyOptions {
        std::string keyNumber;  // read in the callback, to be refused in its own words
        std::optional<int> type;
        std::vector<std::string> code;
        std::optional<ActionOptions> action;  // set when an action kind was given
        bool verify = false;
    };
    auto key = std::make_shared<KeyOptions>();
    CLI::App* writeKey = app.add_subcommand("write-key", context.Tr(kWriteKeyText));
    // N is taken as text with only a UTF-8 check, so the range check in the callback can refuse it
    // with kKeyNumberRangeText.
    writeKey->add_option("N", key->keyNumber, context.Tr(kKeyNumberText))
        ->required()
        ->type_name(RangeName(1, kMaxSlots))
        ->check(Utf8Text(context.language));
    // DecimalOption limits --type to 0 through 2.
    CLI::Option* typeOption = DecimalOption(
        writeKey->add_option("--type", key->type, context.Tr(kTypeText)), 0, 2, context.language);
    // --code takes exactly two values, and each must pass HexByte.
    CLI::Option* codeOption = writeKey->add_option("--code", key->code, context.Tr(kCodeText))
                                  ->expected(2)
                                  ->type_name("XX YY")
                                  ->check(HexByte(context.language));
    // Together, the two needs make either option without the other a CLI11 usage error.
    typeOption->needs(codeOption);
    codeOption->needs(typeOption);
    AddVerifyFlag(*writeKey, key->verify, context);
    // The action kinds' callbacks run before this command's own callback.
    AddActionSubcommands(*writeKey, context.language,
                         [key](const ActionOptions& options) { key->action = options; });
    // This must come after AddActionSubcommands, whose require_subcommand(1) it replaces. An
    // action kind becomes optional here, with at most one allowed.
    writeKey->require_subcommand(0, 1);
    writeKey->callback([&context, key] {
        // Refused before anything else is looked at: nothing is tried. The
        // number is decimal, as everywhere ("010" is KEY-10).
        const std::optional<std::int32_t> keyNumber = ParseWholeDecimal(key->keyNumber);
        // Text that is not a whole decimal number is refused, and so is a number below 1 or above
        // kMaxSlots. The text is shown as typed.
        if (!keyNumber || *keyNumber < 1 || *keyNumber > kMaxSlots) {
            context.reporter.ShowPatternMessage(kKeyNumberRangeText, {key->keyNumber});
            context.exitCode = kExitUsage;
            return;
        }
        if (key->action) {
            // An action kind given together with --type is a usage error. --code cannot appear
            // alone because of the needs.
            if (key->type) {
                throw CLI::ValidationError("--type/--code", context.Tr(kTypeOrActionText));
            }
            const ComposedAction action = ComposeAction(*key->action, context.reporter);
            // A refused composition is never written, even when the page marked it showable.
            if (action.result.refused) {
                // The page's message is already on the error stream; nothing is written.
                context.exitCode = kExitFailed;
                return;
            }
            context.exitCode = WriteKeyAction(context, *keyNumber, action.type, action.code,
                                              action.result.description, key->action, key->verify);
            return;
        }
        // With neither an action kind nor --type/--code, the command is a usage error.
        if (!key->type) {
            throw CLI::ValidationError("--type/--code", context.Tr(kTypeOrActionMissingText));
        }
        CodeBytes code{};
        // Both texts passed the HexByte check.
        code[0] = ParseHexByte(key->code.at(0)).value_or(0);
        code[1] = ParseHexByte(key->code.at(1)).value_or(0);
        // A raw code is described by its hex text, and no ActionOptions is recorded for it.
        context.exitCode = WriteKeyAction(context, *keyNumber, static_cast<ActionType>(*key->type),
                                          code, HexBytesText(code), std::nullopt, key->verify);
    });

    // Each parameter is required and held to its range by DecimalOption. The debounce limits are
    // kMinDebounceMs through kMaxDebounceMs.
    auto parameters = std::make_shared<ParameterOptions>();
    CLI::App* writeParams = app.add_subcommand("write-params", context.Tr(kWriteParamsText));
    DecimalOption(writeParams->add_option("--baud", parameters->baud, context.Tr(kBaudText)), 0, 3,
                  context.language)
        ->required();
    DecimalOption(
        writeParams->add_option("--work-mode", parameters->workMode, context.Tr(kWorkModeText)), 0,
        4, context.language)
        ->required();
    DecimalOption(
        writeParams->add_option("--long-press", parameters->longPress, context.Tr(kLongPressText)),
        0, 1, context.language)
        ->required();
    DecimalOption(
        writeParams->add_option("--debounce", parameters->debounce, context.Tr(kDebounceText)),
        kMinDebounceMs, kMaxDebounceMs, context.language)
        ->required();
    AddVerifyFlag(*writeParams, parameters->verify, context);
    writeParams->callback(
        [&context, parameters] { context.exitCode = WriteParameters(context, *parameters); });

    // The verify flag is a shared bool so that it outlives this function, as with the other
    // options.
    auto verifyReset = std::make_shared<bool>(false);
    CLI::App* factoryReset = app.add_subcommand("factory-reset", context.Tr(kFactoryResetText));
    AddVerifyFlag(*factoryReset, *verifyReset, context);
    factoryReset->callback(
        [&context, verifyReset] { context.exitCode = FactoryReset(context, *verifyReset); });

    CLI::App* dump = app.add_subcommand("dump", context.Tr(kDumpText));
    dump->callback([&context] { context.exitCode = Dump(context); });
}

std::unique_ptr<HidPort> MakePort(CliContext& context, VirtualModule::ImageUse use) {
    // A non-empty simulate path always selects the virtual module, and no hardware is opened then.
    if (!context.simulateFile.empty()) {
        auto module =
            VirtualModule::WithImageFile(PathFromUtf8(context.simulateFile), context.reporter, use);
        // A null module ends here with a null port. Open then returns without a link.
        if (!module) {
            return nullptr;
        }
        // A command that may write works on the image in memory, locked from
        // here to its end, and saves it once (SaveModuleImage); one that only
        // shows reads it as it goes, with no lock.
        if (use == VirtualModule::ImageUse::CreateIfMissing && !module->HoldImage()) {
            return nullptr;
        }
        // The context's settings for the virtual module are applied on every simulated run,
        // whether the image is only read or may be written.
        ConfigureVirtualModule(*module, context);
        return module;
    }
    return MakeHidapiPort();
}

}  // namespace vantrel::cli
