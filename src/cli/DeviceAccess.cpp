#include "cli/DeviceAccess.h"

#include <algorithm>
#include <cctype>
#include <optional>

#if defined(__linux__)
#include <unistd.h>

#include <cerrno>
#endif

#include "device/ModuleLink.h"

namespace vantrel::cli {

namespace {

/// Where `cmake --install` put the udev rule (set by the build on Linux).
#ifdef VANTREL_UDEV_RULE_PATH
constexpr std::string_view kUdevRulePath = VANTREL_UDEV_RULE_PATH;
#else
constexpr std::string_view kUdevRulePath = "/etc/udev/rules.d/70-vantrel.rules";
#endif

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

/// Whether the device node exists and the user may not read and write it.
/// Only Linux has hidraw nodes to look at; elsewhere the platform's message
/// is all there is.
bool NodeDeniesAccess(const std::string& path) {
#if defined(__linux__)
    if (path.rfind("/dev/", 0) != 0) {
        return false;
    }
    return access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
#else
    (void)path;
    return false;
#endif
}

std::string InterfaceText(int number) {
    return number < 0 ? std::string("no interface number reported")
                      : "interface " + std::to_string(number);
}

}  // namespace

OpenFailureKind ClassifyOpenFailure(const std::string& path, std::string_view errorText) {
    if (NodeDeniesAccess(path)) {
        return OpenFailureKind::Permission;
    }
    for (std::string_view word : {"permission denied", "access is denied", "access denied",
                                  "not permitted", "EACCES", "kIOReturnNotPermitted"}) {
        if (ContainsIgnoringCase(errorText, word)) {
            return OpenFailureKind::Permission;
        }
    }
    for (std::string_view word :
         {"busy", "in use", "being used by another", "sharing violation", "exclusive"}) {
        if (ContainsIgnoringCase(errorText, word)) {
            return OpenFailureKind::Busy;
        }
    }
    return OpenFailureKind::Other;
}

std::string PermissionAdvice() {
    return "Permission denied: this user may not open the module's HID device.\n"
           "The udev rule 70-vantrel.rules lets the user logged in at the seat open it;\n"
           "cmake --install puts it at " +
           std::string(kUdevRulePath) +
           " (from data/linux/70-vantrel.rules).\n"
           "Once it is there, make udev apply it and plug the module in again:\n"
           "  sudo udevadm control --reload-rules\n"
           "  sudo udevadm trigger --subsystem-match=hidraw";
}

std::string BusyAdvice() {
    return "The device is busy: another program holds it open. Close it (another vantrel,\n"
           "a second vantrel-cli) and try again.";
}

std::string NoDeviceAdvice() {
    return "No HID interface of the module (USB 0b05:185f) was found.\n"
           "Check the cable and the port: `lsusb -d 0b05:185f` lists the module when the\n"
           "system sees it (on Windows: the Device Manager, Human Interface Devices).\n"
           "When it is listed there but not here, the HID driver has not taken it, or\n"
           "this user may not see it: check the permission (ls -l /dev/hidraw*) and the\n"
           "udev rule 70-vantrel.rules (" +
           std::string(kUdevRulePath) + ").";
}

void AdviseOnOpenFailure(CliContext& context, HidPort& port, const std::string& openError) {
    // The entry OpenModule tried first is the one whose node tells the most.
    std::string path;
    const std::vector<HidDeviceInfo> entries = port.Enumerate(kModuleVendorId, kModuleProductId);
    for (const int number : {2, 1}) {
        const auto entry =
            std::find_if(entries.begin(), entries.end(),
                         [&](const HidDeviceInfo& e) { return e.interfaceNumber == number; });
        if (entry != entries.end()) {
            path = entry->path;
            break;
        }
    }
    if (path.empty()) {
        return;
    }
    switch (ClassifyOpenFailure(path, openError)) {
        case OpenFailureKind::Permission:
            context.reporter.ShowMessage(PermissionAdvice());
            break;
        case OpenFailureKind::Busy:
            context.reporter.ShowMessage(BusyAdvice());
            break;
        case OpenFailureKind::Other:
            break;
    }
}

void ExplainChoice(std::vector<InterfaceVerdict>& verdicts) {
    const auto firstWith = [&](int number) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            if (verdicts[i].info.vendorId == kModuleVendorId &&
                verdicts[i].info.productId == kModuleProductId &&
                verdicts[i].info.interfaceNumber == number) {
                return i;
            }
        }
        return std::nullopt;
    };
    const std::optional<std::size_t> first2 = firstWith(2);
    const std::optional<std::size_t> first1 = firstWith(1);
    const auto entryName = [](std::size_t index) { return "#" + std::to_string(index + 1); };

    std::optional<std::size_t> chosen;
    if (first2 && verdicts[*first2].opens) {
        chosen = first2;
    } else if (first1 && verdicts[*first1].opens) {
        chosen = first1;
    }

    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        InterfaceVerdict& verdict = verdicts[i];
        const int number = verdict.info.interfaceNumber;
        verdict.chosen = chosen == i;
        if (verdict.chosen && i == first2) {
            verdict.reason = "chosen: the first entry with interface 2";
        } else if (verdict.chosen) {
            verdict.reason = first2 ? "chosen: the entry with interface 2 (" + entryName(*first2) +
                                          ") cannot be opened, and this is the first with "
                                          "interface 1"
                                    : std::string(
                                          "chosen: no entry has interface 2, and this is "
                                          "the first with interface 1");
        } else if (number != 1 && number != 2) {
            verdict.reason =
                "not chosen: " + InterfaceText(number) + "; the tool talks to interface 2, else 1";
        } else if ((number == 2 && i != first2) || (number == 1 && i != first1)) {
            const std::size_t first = number == 2 ? *first2 : *first1;
            verdict.reason = "not chosen: only the first entry with interface " +
                             std::to_string(number) + " (" + entryName(first) + ") is tried";
        } else if (!verdict.opens) {
            verdict.reason = "not chosen: it cannot be opened";
        } else {
            // The first entry with interface 1 while interface 2 was taken.
            verdict.reason = "not chosen: interface 2 (" + entryName(*first2) + ") is preferred";
        }
    }
}

}  // namespace vantrel::cli
