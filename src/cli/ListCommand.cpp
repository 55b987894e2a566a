// list: every HID interface of the module, whether it can be opened, and
// which one the tool would use and why.

#include <cstdio>

#include "cli/DeviceAccess.h"
#include "cli/ListCommand.h"
#include "device/ModuleLink.h"

namespace vantrel::cli {

namespace {

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string FailureText(const InterfaceVerdict& verdict) {
    std::string text;
    switch (verdict.failure) {
        case OpenFailureKind::Permission:
            text = "no, permission denied";
            break;
        case OpenFailureKind::Busy:
            text = "no, busy (held by another program)";
            break;
        case OpenFailureKind::Other:
            text = "no";
            break;
    }
    if (!verdict.openError.empty()) {
        text += " (" + verdict.openError + ")";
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
        context.out << "No HID interface of 0B05:185F found.\n";
        context.reporter.ShowMessage(NoDeviceAdvice());
        return kExitFailed;
    }

    ExplainChoice(verdicts);
    context.out << "HID interfaces of 0B05:185F: " << verdicts.size() << '\n';
    bool permission = false;
    bool busy = false;
    bool anyChosen = false;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const InterfaceVerdict& verdict = verdicts[i];
        const int number = verdict.info.interfaceNumber;
        context.out << '#' << i + 1 << ' ' << verdict.info.path << '\n'
                    << "   interface: " << (number < 0 ? "none reported" : std::to_string(number))
                    << ", usage page " << Hex4(verdict.info.usagePage) << ", usage "
                    << Hex4(verdict.info.usage) << '\n';
        if (!verdict.info.serialNumber.empty()) {
            context.out << "   serial: " << verdict.info.serialNumber << '\n';
        }
        context.out << "   opens: " << (verdict.opens ? std::string("yes") : FailureText(verdict))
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
    context.out << "None of them can be used: the tool needs interface 2 or 1 that it can open.\n";
    if (permission) {
        context.reporter.ShowMessage(PermissionAdvice());
    }
    if (busy) {
        context.reporter.ShowMessage(BusyAdvice());
    }
    return kExitFailed;
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& context) {
    CLI::App* list = app.add_subcommand(
        "list",
        "List the module's HID interfaces, whether each can be opened, and which one the "
        "tool uses");
    list->callback([&context] { context.exitCode = List(context); });
}

}  // namespace vantrel::cli
