// list: every HID interface of the module, whether it can be opened, and
// which one the tool would use and why.

#include "cli/ListCommand.h"
#include "device/ModuleAccess.h"
#include "device/ModuleLink.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kListDescription =
    VANTREL_TRANSLATE_NOOP("Cli", "列出模块的各个 HID 接口、能否打开，以及本工具使用哪一个");

int List(CliContext& context) {
    // It only shows: a missing --simulate image is refused, never created.
    const std::unique_ptr<HidPort> port = MakePort(context, VirtualModule::ImageUse::ExistingOnly);
    if (!port) {
        return kExitFailed;
    }
    if (port->Init() < 0) {
        context.reporter.ShowMessage(kInitFailedText);
    }
    std::vector<InterfaceVerdict> verdicts = ExamineInterfaces(*port);
    port->Exit();

    // The interfaces on the output, what to do about them as messages.
    const AccessExplanation explanation = ExplainAccess(std::move(verdicts), context.language);
    for (const std::string& line : explanation.lines) {
        context.out << line << '\n';
    }
    for (const std::string& advice : explanation.advice) {
        context.reporter.ShowMessage(advice);
    }
    return explanation.usable ? kExitOk : kExitFailed;
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& context) {
    CLI::App* list = app.add_subcommand("list", context.Tr(kListDescription));
    list->callback([&context] { context.exitCode = List(context); });
}

}  // namespace vantrel::cli
