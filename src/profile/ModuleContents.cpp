/*
 * Turns a memory read of the module into text: lines describing the parameters and each key slot
 * that was read, the reason reading stopped early, and a profile that writes the same contents
 * again. Parameters appear only when the read says ParametersKnown, and keys only for those of the
 * first slotCount slots that SlotKnown reports. Unread slots are gathered in ascending order and
 * shown as runs by SlotRangeText. They are reported only when DescribeReadStop gives a reason.
 * MemoryToProfile puts these pieces into header comments, the parameters where the profile can
 * express them, and one entry per read slot, then hands all of it to WriteProfile.
 */
#include "profile/ModuleContents.h"

#include <array>

#include "core/MessageText.h"
#include "core/TextNumber.h"
#include "editors/ActionDecoding.h"
#include "profile/Profile.h"
#include "profile/ProfileApply.h"

namespace vantrel {

namespace {

// The parameters as read: the value's number, then what it means.
//: %1 the value, %2 its meaning.
constexpr std::string_view kBaudLineText = VANTREL_TRANSLATE_NOOP("Messages", "波特率：%1（%2）");
constexpr std::string_view kWorkModeLineText =
    VANTREL_TRANSLATE_NOOP("Messages", "工作模式：%1（%2）");
constexpr std::string_view kTriggerLineText =
    VANTREL_TRANSLATE_NOOP("Messages", "触发电平：%1（%2）");
constexpr std::string_view kLongPressLineText =
    VANTREL_TRANSLATE_NOOP("Messages", "长按连击：%1（%2）");
//: %1 the debounce time in milliseconds.
constexpr std::string_view kDebounceLineText =
    VANTREL_TRANSLATE_NOOP("Messages", "按键消抖：%1 MS");
//: The two parameters the tool has no control for; %1 and %2 in hex.
constexpr std::string_view kUnnamedLineText =
    VANTREL_TRANSLATE_NOOP("Messages", "地址 8：%1，地址 10：%2");

// Each of these tables is indexed by the byte that was read. For example, a baud value of 2 picks
// the third entry.
constexpr std::array<std::string_view, 4> kBaudMeanings = {
    VANTREL_TRANSLATE_NOOP("Messages", "禁用"), "4800", "9600", "115200"};
constexpr std::array<std::string_view, 5> kWorkModeMeanings = {
    VANTREL_TRANSLATE_NOOP("Messages", "单键盘"), VANTREL_TRANSLATE_NOOP("Messages", "单鼠标"),
    VANTREL_TRANSLATE_NOOP("Messages", "键鼠组合"), VANTREL_TRANSLATE_NOOP("Messages", "单游戏柄"),
    VANTREL_TRANSLATE_NOOP("Messages", "键鼠游戏柄组合")};
constexpr std::array<std::string_view, 2> kTriggerMeanings = {
    VANTREL_TRANSLATE_NOOP("Messages", "低电平"), VANTREL_TRANSLATE_NOOP("Messages", "高电平")};
constexpr std::array<std::string_view, 2> kLongPressMeanings = {
    VANTREL_TRANSLATE_NOOP("Messages", "是"), VANTREL_TRANSLATE_NOOP("Messages", "否")};
//: A parameter value the module holds that has no meaning to the tool.
constexpr std::string_view kUnknownMeaningText = VANTREL_TRANSLATE_NOOP("Messages", "未知");

// Why reading stopped early.
//: %1 the address of the read.
constexpr std::string_view kNoAnswerText =
    VANTREL_TRANSLATE_NOOP("Messages", "模块不回答地址 %1 的读取");
constexpr std::string_view kIgnoresAddressText =
    VANTREL_TRANSLATE_NOOP("Messages", "模块不理会读取的地址：地址 %1 读回的是地址 0 的内容");
constexpr std::string_view kShortAnswerText =
    VANTREL_TRANSLATE_NOOP("Messages", "模块对地址 %1 的读取只回答了一部分");
//: %1 the key slots, %2 why they could not be read.
constexpr std::string_view kUnreadSlotsText = VANTREL_TRANSLATE_NOOP("Messages", "%1 无法读取：%2");

// The comments at the top of a profile of what the module holds.
//: %1 names the module.
constexpr std::string_view kReadProfileHeaderText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案：从模块 %1 读出的内容。");
//: %1 the trigger level, %2 and %3 the bytes at addresses 8 and 10, in hex.
constexpr std::string_view kNotInProfileText = VANTREL_TRANSLATE_NOOP(
    "Messages", "模块另有触发电平 %1、地址 8 的 %2 和地址 10 的 %3，方案不写入它们。");
//: %1 the parameters as read.
constexpr std::string_view kParametersNotExpressibleText = VANTREL_TRANSLATE_NOOP(
    "Messages", "模块中的参数（%1）超出方案所能写入的范围，方案中没有参数。");
constexpr std::string_view kUnreadNotInProfileText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案中没有无法读取的按键。");

// The read number is always shown. Its meaning comes from the table when the value is below N, and
// is the unknown text otherwise: a baud value of 7 against the four baud meanings shows 7 with the
// unknown meaning. The pattern and the meaning are both translated here.
template <std::size_t N>
std::string ValueLine(std::string_view pattern, std::uint8_t value,
                      const std::array<std::string_view, N>& meanings, Language language) {
    const std::string_view meaning = value < N ? meanings[value] : kUnknownMeaningText;
    return FillMessage(
        Translate(language, "Messages", pattern),
        {std::to_string(value), std::string(Translate(language, "Messages", meaning))});
}

std::vector<std::string> DescribeParameters(const ModuleMemoryRead& memory, Language language) {
    // Unknown parameters give no lines at all. Known ones always give the same six lines, in this
    // order.
    if (!memory.ParametersKnown()) {
        return {};
    }
    const ModuleParameters p = memory.Parameters();
    return {
        ValueLine(kBaudLineText, p.baud, kBaudMeanings, language),
        ValueLine(kWorkModeLineText, p.workMode, kWorkModeMeanings, language),
        ValueLine(kTriggerLineText, p.triggerLevel, kTriggerMeanings, language),
        ValueLine(kLongPressLineText, p.longPress, kLongPressMeanings, language),
        FillMessage(Translate(language, "Messages", kDebounceLineText),
                    {std::to_string(p.debounceMs)}),
        FillMessage(Translate(language, "Messages", kUnnamedLineText),
                    {HexByteText(p.address8), HexByteText(p.address10)}),
    };
}

// Slots are 0-based but key numbers are 1-based: slot 0 is logged as key 1. Slots that were not
// read are skipped without a line.
std::vector<std::string> DescribeKeys(const ModuleMemoryRead& memory, int slotCount) {
    std::vector<std::string> lines;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (memory.SlotKnown(slot)) {
            lines.push_back(
                KeyLogLine(slot + 1, DecodeKeyRecord(slot, memory.Record(slot)).Description()));
        }
    }
    return lines;
}

// The result is in ascending slot order, which SlotRangeText needs in order to find runs.
std::vector<int> UnreadSlots(const ModuleMemoryRead& memory, int slotCount) {
    std::vector<int> unread;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!memory.SlotKnown(slot)) {
            unread.push_back(slot);
        }
    }
    return unread;
}

}  // namespace

std::vector<std::string> DescribeModuleMemory(const ModuleMemoryRead& memory, int slotCount,
                                              Language language) {
    // The parameter lines come first, followed by the key lines in slot order.
    std::vector<std::string> lines = DescribeParameters(memory, language);
    const std::vector<std::string> keys = DescribeKeys(memory, slotCount);
    lines.insert(lines.end(), keys.begin(), keys.end());
    return lines;
}

std::string DescribeReadStop(const ModuleMemoryRead& memory, Language language) {
    using Stop = ModuleMemoryRead::Stop;
    std::string_view pattern;
    switch (memory.stop) {
        // No early stop gives no reason. Neither does an invalid module or a failed transfer,
        // whose reason was reported elsewhere. An empty reason also silences DescribeUnreadSlots.
        case Stop::None:
        case Stop::InvalidModule:
        case Stop::Failed:
            return {};
        case Stop::TimedOut:
            pattern = kNoAnswerText;
            break;
        case Stop::IgnoresAddress:
            pattern = kIgnoresAddressText;
            break;
        case Stop::ShortAnswer:
            pattern = kShortAnswerText;
            break;
    }
    // The stop address is written in decimal.
    return FillMessage(Translate(language, "Messages", pattern),
                       {std::to_string(memory.stopAddress)});
}

std::string SlotRangeText(const std::vector<int>& keySlots) {
    std::string text;
    // For the slots {1, 12, 13, 14} this gives "KEY-2, KEY-13 … KEY-15". A run of two, such as {4,
    // 5}, still takes the "…" form: "KEY-5 … KEY-6".
    for (std::size_t first = 0; first < keySlots.size();) {
        std::size_t last = first;
        // A run goes on only while each slot is exactly one more than the one before it. A
        // repeated slot ends the run.
        while (last + 1 < keySlots.size() && keySlots[last + 1] == keySlots[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + KeyName(keySlots[first] + 1);
        if (last > first) {
            text += " … " + KeyName(keySlots[last] + 1);
        }
        first = last + 1;
    }
    return text;
}

std::string DescribeUnreadSlots(const ModuleMemoryRead& memory, int slotCount, Language language) {
    const std::vector<int> unread = UnreadSlots(memory, slotCount);
    const std::string reason = DescribeReadStop(memory, language);
    // Both are needed: with no unread slots, or with no reason to give, nothing is said.
    if (unread.empty() || reason.empty()) {
        return {};
    }
    return FillMessage(Translate(language, "Messages", kUnreadSlotsText),
                       {SlotRangeText(unread), reason});
}

std::string MemoryToProfile(const ModuleMemoryRead& memory, int slotCount,
                            const std::string& source, Language language) {
    const auto text = [language](std::string_view source) {
        return std::string(Translate(language, "Messages", source));
    };
    // Every profile starts with these two lines: where it came from, and how to apply it.
    std::vector<std::string> header = {
        FillMessage(text(kReadProfileHeaderText), {source}),
        text(kProfileApplyText),
    };
    std::optional<ProfileParameters> parameters;
    if (memory.ParametersKnown()) {
        const ModuleParameters p = memory.Parameters();
        // When the profile cannot express the read values, it gets no parameters. The raw numbers
        // are then listed in the header, with untranslated field names.
        parameters = ExpressibleParameters(p.baud, p.workMode, p.longPress, p.debounceMs);
        if (!parameters) {
            header.push_back(FillMessage(
                text(kParametersNotExpressibleText),
                {"baud " + std::to_string(p.baud) + ", work-mode " + std::to_string(p.workMode) +
                 ", long-press " + std::to_string(p.longPress) + ", debounce " +
                 std::to_string(p.debounceMs)}));
        }
        // Whenever parameters were read, this note is added, expressible or not, because the
        // profile never writes the trigger level or the bytes at addresses 8 and 10.
        header.push_back(FillMessage(
            text(kNotInProfileText),
            {std::to_string(p.triggerLevel), HexByteText(p.address8), HexByteText(p.address10)}));
    }
    // Unread slots are named, and the header then says that those keys are absent from the
    // profile.
    if (const std::string unreadText = DescribeUnreadSlots(memory, slotCount, language);
        !unreadText.empty()) {
        header.push_back(unreadText);
        header.push_back(text(kUnreadNotInProfileText));
    }

    std::vector<ProfileKeyEntry> keys;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!memory.SlotKnown(slot)) {
            continue;
        }
        const DecodedRecord record = DecodeKeyRecord(slot, memory.Record(slot));
        ProfileKeyEntry entry;
        // Keys are numbered from 1, so slot 0 becomes key 1.
        entry.keyNumber = slot + 1;
        entry.comment = record.Description();
        // A record that matches its slot and decodes to a page action keeps that action's options.
        // One that matches its slot with a type other than 3 keeps its type and its two code
        // bytes. Anything else keeps all three record bytes, so that applying the profile writes
        // exactly what was read.
        if (record.slotMatches && record.action) {
            entry.action = record.action->options;
        } else if (record.slotMatches && record.type != 3) {
            entry.action =
                RawAction{static_cast<ActionType>(record.type), {record.bytes[1], record.bytes[2]}};
        } else {
            entry.action = RawAction{.record = record.bytes};
        }
        keys.push_back(std::move(entry));
    }
    return WriteProfile(header, parameters, keys);
}

}  // namespace vantrel
