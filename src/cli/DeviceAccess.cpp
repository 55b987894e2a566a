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

//: %1 is the path the udev rule is installed at.
constexpr std::string_view kPermissionAdviceText =
    VANTREL_TRANSLATE_NOOP("Cli",
                           "无权限：当前用户不能打开模块的 HID 设备。\n"
                           "udev 规则 70-vantrel.rules 让在座席登录的用户能打开它；\n"
                           "cmake --install 把它装到 %1（来自 data/linux/70-vantrel.rules）。\n"
                           "装好后让 udev 应用它，再重新插入模块：\n"
                           "  sudo udevadm control --reload-rules\n"
                           "  sudo udevadm trigger --subsystem-match=hidraw");
constexpr std::string_view kBusyAdviceText = VANTREL_TRANSLATE_NOOP(
    "Cli", "设备忙：另一个程序正占用它。请关闭那个程序（另一个 vantrel 或 vantrel-cli）后再试。");
//: %1 is the path the udev rule is installed at.
constexpr std::string_view kNoDeviceAdviceText =
    VANTREL_TRANSLATE_NOOP("Cli",
                           "没有找到模块（USB 0b05:185f）的 HID 接口。\n"
                           "请检查连线和接口：系统识别到模块时，`lsusb -d 0b05:185f` "
                           "会列出它（Windows 下看设备管理器的“人体学输入设备”）。\n"
                           "若那里有而这里没有，则是 HID 驱动没有接管它，或当前用户看不到它：\n"
                           "请检查权限（ls -l /dev/hidraw*）和 udev 规则 70-vantrel.rules（%1）。");

// Why list chooses an interface, or not. #N names an entry of the list.
constexpr std::string_view kChosenFirstTwoText =
    VANTREL_TRANSLATE_NOOP("Cli", "选用：第一个接口号为 2 的条目");
constexpr std::string_view kChosenOneAfterTwoText = VANTREL_TRANSLATE_NOOP(
    "Cli", "选用：接口号为 2 的条目（%1）打不开，这是第一个接口号为 1 的条目");
constexpr std::string_view kChosenOneWithoutTwoText =
    VANTREL_TRANSLATE_NOOP("Cli", "选用：没有接口号为 2 的条目，这是第一个接口号为 1 的条目");
constexpr std::string_view kNotChosenNumberText =
    VANTREL_TRANSLATE_NOOP("Cli", "不选用：%1；本工具使用接口 2，没有时用接口 1");
constexpr std::string_view kNoNumberText = VANTREL_TRANSLATE_NOOP("Cli", "未报告接口号");
constexpr std::string_view kInterfaceNumberText = VANTREL_TRANSLATE_NOOP("Cli", "接口 %1");
constexpr std::string_view kNotChosenLaterText =
    VANTREL_TRANSLATE_NOOP("Cli", "不选用：只尝试第一个接口号为 %1 的条目（%2）");
constexpr std::string_view kNotChosenClosedText = VANTREL_TRANSLATE_NOOP("Cli", "不选用：打不开");
constexpr std::string_view kNotChosenPreferredText =
    VANTREL_TRANSLATE_NOOP("Cli", "不选用：优先使用接口 2（%1）");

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

std::string PermissionAdvice(const CliContext& context) {
    return context.Tr(kPermissionAdviceText, {std::string(kUdevRulePath)});
}

std::string BusyAdvice(const CliContext& context) {
    return context.Tr(kBusyAdviceText);
}

std::string NoDeviceAdvice(const CliContext& context) {
    return context.Tr(kNoDeviceAdviceText, {std::string(kUdevRulePath)});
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
            context.reporter.ShowMessage(PermissionAdvice(context));
            break;
        case OpenFailureKind::Busy:
            context.reporter.ShowMessage(BusyAdvice(context));
            break;
        case OpenFailureKind::Other:
            break;
    }
}

void ExplainChoice(std::vector<InterfaceVerdict>& verdicts, const CliContext& context) {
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
            verdict.reason = context.Tr(kChosenFirstTwoText);
        } else if (verdict.chosen) {
            verdict.reason = first2 ? context.Tr(kChosenOneAfterTwoText, {entryName(*first2)})
                                    : context.Tr(kChosenOneWithoutTwoText);
        } else if (number != 1 && number != 2) {
            verdict.reason = context.Tr(kNotChosenNumberText, {InterfaceText(number, context)});
        } else if ((number == 2 && i != first2) || (number == 1 && i != first1)) {
            const std::size_t first = number == 2 ? *first2 : *first1;
            verdict.reason =
                context.Tr(kNotChosenLaterText, {std::to_string(number), entryName(first)});
        } else if (!verdict.opens) {
            verdict.reason = context.Tr(kNotChosenClosedText);
        } else {
            // The first entry with interface 1 while interface 2 was taken.
            verdict.reason = context.Tr(kNotChosenPreferredText, {entryName(*first2)});
        }
    }
}

std::string InterfaceText(int number, const CliContext& context) {
    return number < 0 ? context.Tr(kNoNumberText)
                      : context.Tr(kInterfaceNumberText, {std::to_string(number)});
}

}  // namespace vantrel::cli
