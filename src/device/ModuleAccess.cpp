/*
 * Finds out why the module's HID interfaces can or cannot be opened and turns the findings into
 * translated text. ExamineInterfaces enumerates the module's entries and opens each once,
 * recording whether it opens and, if not, the platform's error and a failure kind from
 * ClassifyOpenFailure. ExplainChoice then marks the one entry chosen (the first entry with
 * interface 2 if it opens, otherwise the first with interface 1 if it opens) and gives every entry
 * a reason. ExplainAccess lists the entries with those reasons and adds advice only when nothing
 * is usable, and ExplainOffline joins all of it into one text. OpenFailureAdvice gives advice for
 * a single failed open.
 */
#include "device/ModuleAccess.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#if defined(__linux__)
#include <unistd.h>

#include <cerrno>
#endif

#include "core/MessageText.h"
#include "device/ModuleLink.h"

namespace vantrel {

namespace {

/// Where `cmake --install` put the udev rule (set by the build on Linux).
#ifdef VANTREL_UDEV_RULE_PATH
constexpr std::string_view kUdevRulePath = VANTREL_UDEV_RULE_PATH;
#else
// Used only when the build defines no rule path.
constexpr std::string_view kUdevRulePath = "/etc/udev/rules.d/70-vantrel.rules";
#endif

// The texts of this file are translated in the context "ModuleAccess".
constexpr std::string_view kContext = "ModuleAccess";

//: %1 is the path the udev rule is installed at.
constexpr std::string_view kPermissionAdviceText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess",
                           "无权限：当前用户不能打开模块的 HID 设备。\n"
                           "udev 规则 70-vantrel.rules 让在座席登录的用户能打开它；\n"
                           "cmake --install 把它装到 %1（来自 data/linux/70-vantrel.rules）。\n"
                           "装好后让 udev 应用它，再重新插入模块：\n"
                           "  sudo udevadm control --reload-rules\n"
                           "  sudo udevadm trigger --subsystem-match=hidraw");
constexpr std::string_view kBusyAdviceText = VANTREL_TRANSLATE_NOOP(
    "ModuleAccess",
    "设备忙：另一个程序正占用它。请关闭那个程序（另一个 vantrel 或 vantrel-cli）后再试。");
//: %1 is the path the udev rule is installed at.
constexpr std::string_view kNoDeviceAdviceText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess",
                           "没有找到模块（USB 0b05:185f）的 HID 接口。\n"
                           "请检查连线和接口：系统识别到模块时，`lsusb -d 0b05:185f` "
                           "会列出它（Windows 下看设备管理器的“人体学输入设备”）。\n"
                           "若那里有而这里没有，则是 HID 驱动没有接管它，或当前用户看不到它：\n"
                           "请检查权限（ls -l /dev/hidraw*）和 udev 规则 70-vantrel.rules（%1）。");

// Why an interface is chosen, or not. #N names an entry of the list.
constexpr std::string_view kChosenFirstTwoText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "选用：第一个接口号为 2 的条目");
// %1 is the interface-2 entry that would not open, as "#N".
constexpr std::string_view kChosenOneAfterTwoText = VANTREL_TRANSLATE_NOOP(
    "ModuleAccess", "选用：接口号为 2 的条目（%1）打不开，这是第一个接口号为 1 的条目");
constexpr std::string_view kChosenOneWithoutTwoText = VANTREL_TRANSLATE_NOOP(
    "ModuleAccess", "选用：没有接口号为 2 的条目，这是第一个接口号为 1 的条目");
constexpr std::string_view kNotChosenNumberText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不选用：%1；本工具使用接口 2，没有时用接口 1");
constexpr std::string_view kNoNumberText = VANTREL_TRANSLATE_NOOP("ModuleAccess", "未报告接口号");
constexpr std::string_view kInterfaceNumberText = VANTREL_TRANSLATE_NOOP("ModuleAccess", "接口 %1");
// %1 is the interface number, %2 the entry of that number that was tried.
constexpr std::string_view kNotChosenLaterText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不选用：只尝试第一个接口号为 %1 的条目（%2）");
constexpr std::string_view kNotChosenClosedText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不选用：打不开");
// %1 is the chosen interface-2 entry, as "#N".
constexpr std::string_view kNotChosenPreferredText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不选用：优先使用接口 2（%1）");

// The lines of the explanation.
constexpr std::string_view kNoInterfaceText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "没有找到 0B05:185F 的 HID 接口。");
constexpr std::string_view kInterfaceCountText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "0B05:185F 的 HID 接口：%1 个");
//: %1 the interface ("interface 2", or that none was reported), %2 and %3
//: the usage page and usage in hex.
constexpr std::string_view kInterfaceLineText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "   %1，用法页 %2，用法 %3");
constexpr std::string_view kSerialLineText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "   序列号：%1");
constexpr std::string_view kOpensLineText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "   能否打开：%1");
constexpr std::string_view kOpensText = VANTREL_TRANSLATE_NOOP("ModuleAccess", "能");
constexpr std::string_view kPermissionDeniedText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不能，无权限");
constexpr std::string_view kBusyText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "不能，设备忙（另一个程序正占用它）");
constexpr std::string_view kCannotOpenText = VANTREL_TRANSLATE_NOOP("ModuleAccess", "不能");
//: %1 whether it opens, %2 what the platform said.
constexpr std::string_view kPlatformSaidText = VANTREL_TRANSLATE_NOOP("ModuleAccess", "%1（%2）");
constexpr std::string_view kNoneUsableText =
    VANTREL_TRANSLATE_NOOP("ModuleAccess", "没有一个能用：本工具需要一个能打开的接口 2 或接口 1。");

/// A text of this file in `language`, with %1, %2, ... filled in.
std::string Text(Language language, std::string_view source,
                 const std::vector<std::string>& args = {}) {
    // Looks the source up in this file's context first, then substitutes the arguments, so the
    // placeholders are filled in the translated text.
    return FillMessage(Translate(language, kContext, source), args);
}

// ASCII case folding, one char at a time; the cast to unsigned char keeps std::tolower defined for
// bytes above 127. An empty word matches any non-empty text.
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
    // Only paths starting with "/dev/" are checked; any other form of path never counts as denied
    // here.
    if (path.rfind("/dev/", 0) != 0) {
        return false;
    }
    // A node that does not exist fails with ENOENT and so is not reported as denied; errno is read
    // directly after the failing access call.
    return access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
#else
    (void)path;
    return false;
#endif
}

// "0x%04X" needs at most 7 characters with its terminator, so 8 always fits; for example 0xFF00
// gives "0xFF00".
std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// Only meaningful for an entry that did not open. The wording follows the failure kind, and when
// the platform gave a text, it is wrapped as "wording (platform text)".
std::string FailureText(const InterfaceVerdict& verdict, Language language) {
    std::string text;
    switch (verdict.failure) {
        case OpenFailureKind::Permission:
            text = Text(language, kPermissionDeniedText);
            break;
        case OpenFailureKind::Busy:
            text = Text(language, kBusyText);
            break;
        case OpenFailureKind::Other:
            text = Text(language, kCannotOpenText);
            break;
    }
    if (!verdict.openError.empty()) {
        text = Text(language, kPlatformSaidText, {text, verdict.openError});
    }
    return text;
}

}  // namespace

// Checks run in order: the node itself (Linux only), then permission words, then busy words, all
// compared without case. A text with both kinds of words counts as permission. For example
// "Permission denied" gives Permission and "Device or resource busy" gives Busy.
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

std::string PermissionAdvice(Language language) {
    return Text(language, kPermissionAdviceText, {std::string(kUdevRulePath)});
}

std::string BusyAdvice(Language language) {
    return Text(language, kBusyAdviceText);
}

std::string NoDeviceAdvice(Language language) {
    return Text(language, kNoDeviceAdviceText, {std::string(kUdevRulePath)});
}

// Enumerates afresh and uses only the path of the first interface-2 entry, or else of the first
// interface-1 entry. With neither, or for a failure of kind Other, the advice is empty.
std::string OpenFailureAdvice(HidPort& port, const std::string& openError, Language language) {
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
        return {};
    }
    switch (ClassifyOpenFailure(path, openError)) {
        case OpenFailureKind::Permission:
            return PermissionAdvice(language);
        case OpenFailureKind::Busy:
            return BusyAdvice(language);
        case OpenFailureKind::Other:
            break;
    }
    return {};
}

// Worked case: #1 interface 0, #2 interface 2 that does not open, #3 interface 1 that opens, #4
// interface 2 that opens. Then first2 is #2 and first1 is #3, so #3 is chosen. #4 is told that
// only #2 was tried, #2 that it does not open, and #1 that its number is not used.
void ExplainChoice(std::vector<InterfaceVerdict>& verdicts, Language language) {
    // Counts only entries carrying the module's vendor and product ids, so verdicts of other
    // devices can never be chosen.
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
    // Entry names count from 1, matching the "#N" lines that ExplainAccess prints.
    const auto entryName = [](std::size_t index) { return "#" + std::to_string(index + 1); };

    // Stays empty when neither first entry opens; a later entry with the same number is never
    // chosen, even if it would open.
    std::optional<std::size_t> chosen;
    if (first2 && verdicts[*first2].opens) {
        chosen = first2;
    } else if (first1 && verdicts[*first1].opens) {
        chosen = first1;
    }

    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        InterfaceVerdict& verdict = verdicts[i];
        const int number = verdict.info.interfaceNumber;
        // Comparing the optional with an index is false when nothing is chosen.
        verdict.chosen = chosen == i;
        if (verdict.chosen && i == first2) {
            verdict.reason = Text(language, kChosenFirstTwoText);
        } else if (verdict.chosen) {
            verdict.reason = first2 ? Text(language, kChosenOneAfterTwoText, {entryName(*first2)})
                                    : Text(language, kChosenOneWithoutTwoText);
        } else if (number != 1 && number != 2) {
            verdict.reason =
                Text(language, kNotChosenNumberText, {InterfaceText(number, language)});
        } else if ((number == 2 && i != first2) || (number == 1 && i != first1)) {
            const std::size_t first = number == 2 ? *first2 : *first1;
            verdict.reason =
                Text(language, kNotChosenLaterText, {std::to_string(number), entryName(first)});
        } else if (!verdict.opens) {
            verdict.reason = Text(language, kNotChosenClosedText);
        } else {
            // The first entry with interface 1 while interface 2 was taken.
            verdict.reason = Text(language, kNotChosenPreferredText, {entryName(*first2)});
        }
    }
}

// A negative number means the platform reported none (HidDeviceInfo uses -1).
std::string InterfaceText(int number, Language language) {
    return number < 0 ? Text(language, kNoNumberText)
                      : Text(language, kInterfaceNumberText, {std::to_string(number)});
}

std::vector<InterfaceVerdict> ExamineInterfaces(HidPort& port) {
    std::vector<InterfaceVerdict> verdicts;
    // Walks the temporary list Enumerate returns, moving each entry into its verdict.
    for (HidDeviceInfo& info : port.Enumerate(kModuleVendorId, kModuleProductId)) {
        InterfaceVerdict verdict;
        verdict.info = std::move(info);
        // Opened and closed again at once, only to see whether it can be.
        verdict.opens = port.OpenPath(verdict.info.path) != nullptr;
        if (!verdict.opens) {
            // Read immediately after the failed OpenPath, before any other call can replace it.
            verdict.openError = port.LastOpenError();
            verdict.failure = ClassifyOpenFailure(verdict.info.path, verdict.openError);
        }
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

// With no entries there is one line plus the no-device advice, and usable stays false.
AccessExplanation ExplainAccess(std::vector<InterfaceVerdict> verdicts, Language language) {
    AccessExplanation explanation;
    if (verdicts.empty()) {
        explanation.lines.push_back(Text(language, kNoInterfaceText));
        explanation.advice.push_back(NoDeviceAdvice(language));
        return explanation;
    }

    // Sets chosen and reason on every verdict before any line is written.
    ExplainChoice(verdicts, language);
    explanation.lines.push_back(
        Text(language, kInterfaceCountText, {std::to_string(verdicts.size())}));
    bool permission = false;
    bool busy = false;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const InterfaceVerdict& verdict = verdicts[i];
        // Each entry opens with "#N path"; its detail lines below are indented by three spaces.
        explanation.lines.push_back('#' + std::to_string(i + 1) + ' ' + verdict.info.path);
        explanation.lines.push_back(Text(language, kInterfaceLineText,
                                         {InterfaceText(verdict.info.interfaceNumber, language),
                                          Hex4(verdict.info.usagePage), Hex4(verdict.info.usage)}));
        if (!verdict.info.serialNumber.empty()) {
            explanation.lines.push_back(
                Text(language, kSerialLineText, {verdict.info.serialNumber}));
        }
        explanation.lines.push_back(
            Text(language, kOpensLineText,
                 {verdict.opens ? Text(language, kOpensText) : FailureText(verdict, language)}));
        explanation.lines.push_back("   " + verdict.reason);
        permission =
            permission || (!verdict.opens && verdict.failure == OpenFailureKind::Permission);
        busy = busy || (!verdict.opens && verdict.failure == OpenFailureKind::Busy);
        // Usable exactly when some entry was chosen.
        explanation.usable = explanation.usable || verdict.chosen;
    }
    // Advice is added only when nothing is usable. Permission and busy advice appear at most once
    // each, however many entries failed that way.
    if (explanation.usable) {
        return explanation;
    }
    explanation.lines.push_back(Text(language, kNoneUsableText));
    if (permission) {
        explanation.advice.push_back(PermissionAdvice(language));
    }
    if (busy) {
        explanation.advice.push_back(BusyAdvice(language));
    }
    return explanation;
}

std::string ExplainOffline(HidPort& port, bool initFailed, Language language) {
    std::vector<std::string> parts;
    if (initFailed) {
        // The hidapi start-up failure text belongs to the "Messages" context, not this file's
        // context.
        parts.emplace_back(Translate(language, "Messages", kInitFailedText));
    }
    std::vector<InterfaceVerdict> verdicts = ExamineInterfaces(port);
    const bool none = verdicts.empty();
    AccessExplanation explanation = ExplainAccess(std::move(verdicts), language);
    // Without any interface the advice says so itself.
    if (!none) {
        std::string lines;
        for (const std::string& line : explanation.lines) {
            // Lines joined by single newlines, with no leading newline.
            lines += (lines.empty() ? "" : "\n") + line;
        }
        parts.push_back(std::move(lines));
    }
    for (std::string& advice : explanation.advice) {
        parts.push_back(std::move(advice));
    }
    // The parts apart by an empty line.
    std::string details;
    for (const std::string& part : parts) {
        // When initFailed is false and there are no interfaces, only the advice parts remain.
        details += (details.empty() ? "" : "\n\n") + part;
    }
    return details;
}

}  // namespace vantrel
