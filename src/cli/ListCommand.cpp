// list: every HID interface of the module, whether it can be opened, and
// which one the tool would use and why.

#include <cstdio>

#include "cli/DeviceAccess.h"
#include "cli/ListCommand.h"
#include "device/ModuleLink.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kListDescription =
    VANTREL_TRANSLATE_NOOP("Cli", "列出模块的各个 HID 接口、能否打开，以及本工具使用哪一个");
constexpr std::string_view kNoInterfaceText =
    VANTREL_TRANSLATE_NOOP("Cli", "没有找到 0B05:185F 的 HID 接口。");
constexpr std::string_view kInterfaceCountText =
    VANTREL_TRANSLATE_NOOP("Cli", "0B05:185F 的 HID 接口：%1 个");
//: %1 the interface ("interface 2", or that none was reported), %2 and %3
//: the usage page and usage in hex.
constexpr std::string_view kInterfaceLineText =
    VANTREL_TRANSLATE_NOOP("Cli", "   %1，用法页 %2，用法 %3");
constexpr std::string_view kSerialLineText = VANTREL_TRANSLATE_NOOP("Cli", "   序列号：%1");
constexpr std::string_view kOpensLineText = VANTREL_TRANSLATE_NOOP("Cli", "   能否打开：%1");
constexpr std::string_view kOpensText = VANTREL_TRANSLATE_NOOP("Cli", "能");
constexpr std::string_view kPermissionDeniedText = VANTREL_TRANSLATE_NOOP("Cli", "不能，无权限");
constexpr std::string_view kBusyText =
    VANTREL_TRANSLATE_NOOP("Cli", "不能，设备忙（另一个程序正占用它）");
constexpr std::string_view kCannotOpenText = VANTREL_TRANSLATE_NOOP("Cli", "不能");
//: %1 whether it opens, %2 what the platform said.
constexpr std::string_view kPlatformSaidText = VANTREL_TRANSLATE_NOOP("Cli", "%1（%2）");
constexpr std::string_view kNoneUsableText =
    VANTREL_TRANSLATE_NOOP("Cli", "没有一个能用：本工具需要一个能打开的接口 2 或接口 1。");

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string FailureText(const InterfaceVerdict& verdict, const CliContext& context) {
    std::string text;
    switch (verdict.failure) {
        case OpenFailureKind::Permission:
            text = context.Tr(kPermissionDeniedText);
            break;
        case OpenFailureKind::Busy:
            text = context.Tr(kBusyText);
            break;
        case OpenFailureKind::Other:
            text = context.Tr(kCannotOpenText);
            break;
    }
    if (!verdict.openError.empty()) {
        text = context.Tr(kPlatformSaidText, {text, verdict.openError});
    }
    return text;
}

int List(CliContext& context) {
    // It only shows: a missing --simulate image is refused, never created.
    const std::unique_ptr<HidPort> port = MakePort(context, VirtualModule::ImageUse::ExistingOnly);
    if (!port) {
        return kExitFailed;
    }
    if (port->Init() < 0) {
        context.reporter.ShowMessage(kInitFailedText);
    }

    std::vector<InterfaceVerdict> verdicts;
    for (HidDeviceInfo& info : port->Enumerate(kModuleVendorId, kModuleProductId)) {
        InterfaceVerdict verdict;
        verdict.info = std::move(info);
        // Opened and closed again at once, only to see whether it can be.
        verdict.opens = port->OpenPath(verdict.info.path) != nullptr;
        if (!verdict.opens) {
            verdict.openError = port->LastOpenError();
            verdict.failure = ClassifyOpenFailure(verdict.info.path, verdict.openError);
        }
        verdicts.push_back(std::move(verdict));
    }
    port->Exit();

    if (verdicts.empty()) {
        context.out << context.Tr(kNoInterfaceText) << '\n';
        context.reporter.ShowMessage(NoDeviceAdvice(context));
        return kExitFailed;
    }

    ExplainChoice(verdicts, context);
    context.out << context.Tr(kInterfaceCountText, {std::to_string(verdicts.size())}) << '\n';
    bool permission = false;
    bool busy = false;
    bool anyChosen = false;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const InterfaceVerdict& verdict = verdicts[i];
        const int number = verdict.info.interfaceNumber;
        context.out << '#' << i + 1 << ' ' << verdict.info.path << '\n'
                    << context.Tr(kInterfaceLineText,
                                  {InterfaceText(number, context), Hex4(verdict.info.usagePage),
                                   Hex4(verdict.info.usage)})
                    << '\n';
        if (!verdict.info.serialNumber.empty()) {
            context.out << context.Tr(kSerialLineText, {verdict.info.serialNumber}) << '\n';
        }
        context.out << context.Tr(kOpensLineText, {verdict.opens ? context.Tr(kOpensText)
                                                                 : FailureText(verdict, context)})
                    << '\n'
                    << "   " << verdict.reason << '\n';
        permission =
            permission || (!verdict.opens && verdict.failure == OpenFailureKind::Permission);
        busy = busy || (!verdict.opens && verdict.failure == OpenFailureKind::Busy);
        anyChosen = anyChosen || verdict.chosen;
    }
    if (anyChosen) {
        return kExitOk;
    }
    context.out << context.Tr(kNoneUsableText) << '\n';
    if (permission) {
        context.reporter.ShowMessage(PermissionAdvice(context));
    }
    if (busy) {
        context.reporter.ShowMessage(BusyAdvice(context));
    }
    return kExitFailed;
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& context) {
    CLI::App* list = app.add_subcommand("list", context.Tr(kListDescription));
    list->callback([&context] { context.exitCode = List(context); });
}

}  // namespace vantrel::cli
