#pragma once

// The texts of the profile reader's faults, each a "Messages" text.
// Internal to src/profile.

#include <string_view>

#include "core/MessageText.h"

namespace vantrel::profile_yaml {

// Faults of a profile, each after its place and its context ("KEY-4: ").
// Field names, action kinds and the values a field takes are YAML, the same
// in every language.

//: %1 is where the fault is (KEY-4, parameters), %2 the fault.
inline constexpr std::string_view kInContextText = VANTREL_TRANSLATE_NOOP("Messages", "%1：%2");
//: %1 the file, %2 and %3 the line and the column, %4 the fault.
inline constexpr std::string_view kFilePlaceText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1:%2:%3：%4");
//: A place in a file: %1 the line, %2 the column.
inline constexpr std::string_view kLineColumnText =
    VANTREL_TRANSLATE_NOOP("Messages", "第 %1 行第 %2 列");
inline constexpr std::string_view kFieldNameText =
    VANTREL_TRANSLATE_NOOP("Messages", "这里应是字段名");
//: %1 lists the field names.
inline constexpr std::string_view kFieldMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "应是字段的映射（%1）");
//: %1 the field as given, %2 lists the field names.
inline constexpr std::string_view kUnknownFieldText =
    VANTREL_TRANSLATE_NOOP("Messages", "未知字段“%1”（可用：%2）");
//: %1 a field name or KEY-N.
inline constexpr std::string_view kGivenTwiceText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 重复给出");
//: %1 KEY-N, %2 the place of its first entry ("line 9, column 3").
inline constexpr std::string_view kSlotGivenTwiceText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 重复给出（第一次在%2）");
//: %1 a field name.
inline constexpr std::string_view kMissingText = VANTREL_TRANSLATE_NOOP("Messages", "缺少 %1");
//: %1 a field name.
inline constexpr std::string_view kTakesFlagText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 只能是 true 或 false");
//: %1 a field name.
inline constexpr std::string_view kTakesTextText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 需要文本（空文本写作 \"\"）");
//: %1 a field name.
inline constexpr std::string_view kTakesNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 需要整数");
inline constexpr std::string_view kPageRefusesText =
    VANTREL_TRANSLATE_NOOP("Messages", "编辑页拒绝此动作");
inline constexpr std::string_view kRawFormText =
    VANTREL_TRANSLATE_NOOP("Messages",
                           "raw 需要 {type: T, code: [XX, YY]}（T 为 0 键盘、1 鼠标、2 游戏柄；XX "
                           "YY 为十六进制的代码字节）");
inline constexpr std::string_view kRawTypeText =
    VANTREL_TRANSLATE_NOOP("Messages", "type 只能是 0（键盘）、1（鼠标）或 2（游戏柄）");
inline constexpr std::string_view kRawCodeText =
    VANTREL_TRANSLATE_NOOP("Messages", "code 需要两个十六进制字节，例如 [00, 3A]");
//: %1 the field raw lacks (type or code).
inline constexpr std::string_view kRawNeedsText = VANTREL_TRANSLATE_NOOP("Messages", "raw 缺少 %1");
//: %1 lists the action kinds.
inline constexpr std::string_view kGiveActionKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "请给出一种动作（%1），例如 {keyboard: {key: enter}}");
//: %1 the kind as given, %2 lists the action kinds.
inline constexpr std::string_view kUnknownKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "未知的动作种类“%1”（可用：%2）");
//: %1 the action kind given first.
inline constexpr std::string_view kOneKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "每个按键只能有一种动作（已给出 %1）");
inline constexpr std::string_view kParametersFieldsText =
    VANTREL_TRANSLATE_NOOP("Messages", "应给出 work-mode、long-press-repeat 和 debounce");
inline constexpr std::string_view kWorkModeText =
    VANTREL_TRANSLATE_NOOP("Messages",
                           "work-mode 只能是 0（键盘）、1（鼠标）、2（键盘和鼠标）、3（游戏柄）或 "
                           "4（键盘、鼠标和游戏柄）");
inline constexpr std::string_view kLongPressText =
    VANTREL_TRANSLATE_NOOP("Messages", "long-press-repeat 只能是 yes 或 no");
inline constexpr std::string_view kDebounceNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "debounce 需要 10 到 255 之间的整数（毫秒）");
inline constexpr std::string_view kKeysMappingText = VANTREL_TRANSLATE_NOOP(
    "Messages", "应是按键编号到动作的映射，例如 1: {keyboard: {key: enter}}");
//: %1 what was given instead.
inline constexpr std::string_view kKeyNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "应是按键编号（N 表示 KEY-N），不能是“%1”");
inline constexpr std::string_view kEmptyProfileText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案是空的：请给出 parameters、keys 或两者");
inline constexpr std::string_view kNotMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案应是含 parameters 和 keys 的映射");
inline constexpr std::string_view kSecondDocumentText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案只能是一个 YAML 文档；这是另一个");
//: %1 what the YAML library says (in English).
inline constexpr std::string_view kNotYamlText =
    VANTREL_TRANSLATE_NOOP("Messages", "不是有效的 YAML：%1");
inline constexpr std::string_view kTooDeepText =
    VANTREL_TRANSLATE_NOOP("Messages", "不是有效的 YAML：值嵌套得太深");
//: %1 the largest number of values.
inline constexpr std::string_view kTooLargeText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案太大：超过 %1 个值（别名按它代表的值计数）");
//: %1 what the YAML library says (in English).
inline constexpr std::string_view kCannotReadHereText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法在此读取方案：%1");
//: %1 the file.
inline constexpr std::string_view kNoSuchFileText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法读取 %1：没有这个文件");

inline constexpr std::string_view kBaudRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "baud 只能是 0（禁用）、1（4800）、2（9600）或 3（115200）");
inline constexpr std::string_view kRecordBytesText =
    VANTREL_TRANSLATE_NOOP("Messages", "record 需要三个十六进制字节，例如 [03, 00, 3A]");
inline constexpr std::string_view kRecordWithTypeText =
    VANTREL_TRANSLATE_NOOP("Messages", "raw 只能给出 record，或 type 与 code，不能同时给出");

/// The refusal of a factory-reset that is not a flag.
inline constexpr std::string_view kFactoryResetFlagText =
    VANTREL_TRANSLATE_NOOP("Messages", "factory-reset 只能是 true 或 false");

}  // namespace vantrel::profile_yaml
