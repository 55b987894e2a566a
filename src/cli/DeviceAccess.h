#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "device/HidPort.h"

namespace vantrel::cli {

/// Why an HID interface could not be opened.
enum class OpenFailureKind {
    Permission,  ///< the user may not open the device node
    Busy,        ///< another program holds the device
    Other,
};

/// Tells the reason from what the platform said when the open failed and,
/// on Linux, from the access rights of the device node.
OpenFailureKind ClassifyOpenFailure(const std::string& path, std::string_view errorText);

/// What to do about a device that the user may not open: the udev rule and
/// the commands that make udev apply it.
std::string PermissionAdvice(const CliContext& context);

/// What to do about a device that another program holds open.
std::string BusyAdvice(const CliContext& context);

/// What to check when no HID interface of the module is found at all.
std::string NoDeviceAdvice(const CliContext& context);

/// After a failed OpenModule: when the module is there but the user may not
/// open it, or another program holds it, says so and what to do about it.
void AdviseOnOpenFailure(CliContext& context, HidPort& port, const std::string& openError);

/// One HID interface of the module as `list` shows it.
struct InterfaceVerdict {
    HidDeviceInfo info;
    bool opens = false;
    std::string openError;  ///< what the platform said when the open failed
    OpenFailureKind failure = OpenFailureKind::Other;
    bool chosen = false;
    std::string reason;  ///< why it is chosen, or why not
};

/// Decides which interface the module would be opened on, as OpenModule
/// does: the first entry with interface 2; when that cannot be opened (or
/// there is none), the first entry with interface 1. `opens` and the failure
/// of each entry must be filled in; sets `chosen` and `reason`.
void ExplainChoice(std::vector<InterfaceVerdict>& verdicts, const CliContext& context);

/// "interface N", or that the platform reported none, in the run's language.
std::string InterfaceText(int number, const CliContext& context);

}  // namespace vantrel::cli
