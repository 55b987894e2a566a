#pragma once

// Why the module can or cannot be opened: each HID interface of the module,
// whether it opens, which one the tool would open, and what to do when none
// can be. `vantrel-cli list` prints it; the window shows it as the details of
// "模块不在线". The texts are worded in the language asked for.

#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"
#include "device/HidPort.h"

namespace vantrel {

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
std::string PermissionAdvice(Language language);

/// What to do about a device that another program holds open.
std::string BusyAdvice(Language language);

/// What to check when no HID interface of the module is found at all.
std::string NoDeviceAdvice(Language language);

/// After a failed OpenModule: when the module is there but the user may not
/// open it, or another program holds it, says so and what to do about it;
/// empty otherwise.
std::string OpenFailureAdvice(HidPort& port, const std::string& openError, Language language);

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
void ExplainChoice(std::vector<InterfaceVerdict>& verdicts, Language language);

/// "interface N", or that the platform reported none.
std::string InterfaceText(int number, Language language);

/// Every HID interface of the module the (initialised) port enumerates, each
/// opened and closed again at once only to see whether it can be: `opens`,
/// `openError` and `failure` are filled in.
std::vector<InterfaceVerdict> ExamineInterfaces(HidPort& port);

/// What `list` says about the interfaces it examined.
struct AccessExplanation {
    /// The interfaces and the choice among them, one line each (or that there
    /// is none): what `list` prints.
    std::vector<std::string> lines;
    /// What to do when none can be used: each advice is a text of its own,
    /// of one or more lines.
    std::vector<std::string> advice;
    bool usable = false;  ///< one of the interfaces would be opened
};

/// Explains the interfaces ExamineInterfaces found (ExplainChoice for each).
AccessExplanation ExplainAccess(std::vector<InterfaceVerdict> verdicts, Language language);

/// Why OpenModule found no module to open, as the details of "模块不在线":
/// what `list` would say about the interfaces the port enumerates now (its
/// lines, then its advice; when there is no interface at all, the advice
/// alone, which says so), after "设备初始化失败" when `initFailed`.
std::string ExplainOffline(HidPort& port, bool initFailed, Language language);

}  // namespace vantrel
