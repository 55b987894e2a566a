#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>

#include "config/ToolConfig.h"
#include "core/MessageText.h"
#include "core/SafeFile.h"
#include "core/TextNumber.h"
#include "device/ModuleLink.h"
#include "profile/ProfileYaml.h"

namespace vantrel {

namespace {

// Faults of a profile, each after its place and its context ("KEY-4: ").
// Field names, action kinds and the values a field takes are YAML, the same
// in every language.

//: %1 is where the fault is (KEY-4, parameters), %2 the fault.
constexpr std::string_view kInContextText = VANTREL_TRANSLATE_NOOP("Messages", "%1：%2");
//: %1 the file, %2 and %3 the line and the column, %4 the fault.
constexpr std::string_view kFilePlaceText = VANTREL_TRANSLATE_NOOP("Messages", "%1:%2:%3：%4");
//: A place in a file: %1 the line, %2 the column.
constexpr std::string_view kLineColumnText = VANTREL_TRANSLATE_NOOP("Messages", "第 %1 行第 %2 列");
constexpr std::string_view kFieldNameText = VANTREL_TRANSLATE_NOOP("Messages", "这里应是字段名");
//: %1 lists the field names.
constexpr std::string_view kFieldMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "应是字段的映射（%1）");
//: %1 the field as given, %2 lists the field names.
constexpr std::string_view kUnknownFieldText =
    VANTREL_TRANSLATE_NOOP("Messages", "未知字段“%1”（可用：%2）");
//: %1 a field name or KEY-N.
constexpr std::string_view kGivenTwiceText = VANTREL_TRANSLATE_NOOP("Messages", "%1 重复给出");
//: %1 KEY-N, %2 the place of its first entry ("line 9, column 3").
constexpr std::string_view kSlotGivenTwiceText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 重复给出（第一次在%2）");
//: %1 a field name.
constexpr std::string_view kMissingText = VANTREL_TRANSLATE_NOOP("Messages", "缺少 %1");
//: %1 a field name.
constexpr std::string_view kTakesFlagText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 只能是 true 或 false");
//: %1 a field name.
constexpr std::string_view kTakesTextText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 需要文本（空文本写作 \"\"）");
//: %1 a field name.
constexpr std::string_view kTakesNumberText = VANTREL_TRANSLATE_NOOP("Messages", "%1 需要整数");
constexpr std::string_view kPageRefusesText =
    VANTREL_TRANSLATE_NOOP("Messages", "编辑页拒绝此动作");
constexpr std::string_view kRawFormText =
    VANTREL_TRANSLATE_NOOP("Messages",
                           "raw 需要 {type: T, code: [XX, YY]}（T 为 0 键盘、1 鼠标、2 游戏柄；XX "
                           "YY 为十六进制的代码字节）");
constexpr std::string_view kRawTypeText =
    VANTREL_TRANSLATE_NOOP("Messages", "type 只能是 0（键盘）、1（鼠标）或 2（游戏柄）");
constexpr std::string_view kRawCodeText =
    VANTREL_TRANSLATE_NOOP("Messages", "code 需要两个十六进制字节，例如 [00, 3A]");
//: %1 the field raw lacks (type or code).
constexpr std::string_view kRawNeedsText = VANTREL_TRANSLATE_NOOP("Messages", "raw 缺少 %1");
//: %1 lists the action kinds.
constexpr std::string_view kGiveActionKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "请给出一种动作（%1），例如 {keyboard: {key: enter}}");
//: %1 the kind as given, %2 lists the action kinds.
constexpr std::string_view kUnknownKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "未知的动作种类“%1”（可用：%2）");
//: %1 the action kind given first.
constexpr std::string_view kOneKindText =
    VANTREL_TRANSLATE_NOOP("Messages", "每个按键只能有一种动作（已给出 %1）");
constexpr std::string_view kParametersFieldsText =
    VANTREL_TRANSLATE_NOOP("Messages", "应给出 work-mode、long-press-repeat 和 debounce");
constexpr std::string_view kWorkModeText =
    VANTREL_TRANSLATE_NOOP("Messages",
                           "work-mode 只能是 0（键盘）、1（鼠标）、2（键盘和鼠标）、3（游戏柄）或 "
                           "4（键盘、鼠标和游戏柄）");
constexpr std::string_view kLongPressText =
    VANTREL_TRANSLATE_NOOP("Messages", "long-press-repeat 只能是 yes 或 no");
constexpr std::string_view kDebounceNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "debounce 需要 10 到 255 之间的整数（毫秒）");
constexpr std::string_view kKeysMappingText = VANTREL_TRANSLATE_NOOP(
    "Messages", "应是按键编号到动作的映射，例如 1: {keyboard: {key: enter}}");
//: %1 what was given instead.
constexpr std::string_view kKeyNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "应是按键编号（N 表示 KEY-N），不能是“%1”");
constexpr std::string_view kEmptyProfileText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案是空的：请给出 parameters、keys 或两者");
constexpr std::string_view kNotMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案应是含 parameters 和 keys 的映射");
constexpr std::string_view kSecondDocumentText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案只能是一个 YAML 文档；这是另一个");
//: %1 what the YAML library says (in English).
constexpr std::string_view kNotYamlText = VANTREL_TRANSLATE_NOOP("Messages", "不是有效的 YAML：%1");
constexpr std::string_view kTooDeepText =
    VANTREL_TRANSLATE_NOOP("Messages", "不是有效的 YAML：值嵌套得太深");
//: %1 the largest number of values.
constexpr std::string_view kTooLargeText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案太大：超过 %1 个值（别名按它代表的值计数）");
//: %1 what the YAML library says (in English).
constexpr std::string_view kCannotReadHereText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法在此读取方案：%1");
//: %1 the file.
constexpr std::string_view kNoSuchFileText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法读取 %1：没有这个文件");

constexpr std::string_view kBaudRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "baud 只能是 0（禁用）、1（4800）、2（9600）或 3（115200）");
constexpr std::string_view kRecordBytesText =
    VANTREL_TRANSLATE_NOOP("Messages", "record 需要三个十六进制字节，例如 [03, 00, 3A]");
constexpr std::string_view kRecordWithTypeText =
    VANTREL_TRANSLATE_NOOP("Messages", "raw 只能给出 record，或 type 与 code，不能同时给出");

/// Keeps the messages an editor page shows, in the language of a profile's
/// problems.
class PageMessages final : public Reporter {
public:
    explicit PageMessages(Language language) : m_language(language) {}
    void ShowMessage(std::string_view text) override {
        m_messages.emplace_back(Translate(m_language, "Messages", text));
    }
    void ShowPatternMessage(std::string_view pattern,
                            const std::vector<std::string>& args) override {
        m_messages.push_back(FillMessage(Translate(m_language, "Messages", pattern), args));
    }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    Language m_language;
    std::vector<std::string> m_messages;
};

}  // namespace

namespace profile_yaml {

namespace {

/// A sequence of `N` hex bytes; nothing, with the place of the first fault
/// in `place`, when `value` is not one.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadHexBytes(const YAML::Node& value,
                                                        YAML::Mark& place) {
    if (!value.IsSequence() || value.size() != N) {
        return std::nullopt;
    }
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<std::uint8_t> byte =
            value[i].IsScalar() ? ParseHexByte(value[i].Scalar()) : std::nullopt;
        if (!byte) {
            place = PlaceOf(value[i], place);
            return std::nullopt;
        }
        bytes[i] = *byte;
    }
    return bytes;
}

/// A flag; a text (a name, the character); a whole number; a number typed
/// into an entry, kept as the text the vocabulary checks (its range is the
/// vocabulary's).
enum class FieldKind { Flag, Text, Number, EntryNumber };

struct FieldRule {
    std::string_view name;
    FieldKind kind;
};

constexpr FieldRule kKeyboardFields[] = {
    {"ctrl", FieldKind::Flag},  {"alt", FieldKind::Flag},  {"shift", FieldKind::Flag},
    {"win", FieldKind::Flag},   {"key", FieldKind::Text},  {"fn", FieldKind::Number},
    {"media", FieldKind::Text}, {"char", FieldKind::Text}, {"hid", FieldKind::EntryNumber},
};
constexpr FieldRule kMouseFields[] = {
    {"left", FieldKind::Flag},          {"middle", FieldKind::Flag},
    {"right", FieldKind::Flag},         {"move", FieldKind::Text},
    {"pixels", FieldKind::EntryNumber}, {"wheel", FieldKind::Text},
    {"ticks", FieldKind::EntryNumber},
};
constexpr FieldRule kGamepadFields[] = {
    {"button", FieldKind::Number},
};

constexpr std::string_view kActionKinds = "keyboard, mouse, gamepad, raw";

/// One field of an action kind as the file gives it.
struct FieldValue {
    YAML::Mark mark;  ///< of the value
    bool flag = false;
    std::string text;
    int number = 0;
};
using Fields = std::map<std::string, FieldValue, std::less<>>;

template <std::size_t N>
const FieldRule* FindField(const FieldRule (&rules)[N], std::string_view name) {
    for (const FieldRule& rule : rules) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

template <std::size_t N>
std::string FieldNames(const FieldRule (&rules)[N]) {
    std::string names;
    for (const FieldRule& rule : rules) {
        if (!names.empty()) {
            names += ", ";
        }
        names += rule.name;
    }
    return names;
}

/// The name of a mapping entry, or nothing (reported) when the key is not a
/// plain text.
std::optional<std::string> EntryName(const YAML::Node& key, const std::string& context,
                                     Problems& problems) {
    if (!key.IsScalar()) {
        problems.AddInContext(key.Mark(), context, kFieldNameText);
        return std::nullopt;
    }
    return key.Scalar();
}

/// Reads the fields of one action kind into `fields`; false when any is
/// faulty (reported; the sound ones are read all the same).
template <std::size_t N>
bool ReadFields(const YAML::Node& node, const YAML::Mark& where, const std::string& context,
                const FieldRule (&rules)[N], Fields& fields, Problems& problems) {
    if (node.IsNull()) {
        return true;  // "gamepad:" alone: nothing chosen
    }
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), context, kFieldMappingText,
                              {FieldNames(rules)});
        return false;
    }
    bool sound = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::optional<std::string> name = EntryName(it->first, context, problems);
        if (!name) {
            sound = false;
            continue;
        }
        const YAML::Mark keyMark = it->first.Mark();
        const FieldRule* rule = FindField(rules, *name);
        if (rule == nullptr) {
            problems.AddInContext(keyMark, context, kUnknownFieldText, {*name, FieldNames(rules)});
            sound = false;
            continue;
        }
        if (fields.count(*name) != 0) {
            problems.AddInContext(keyMark, context, kGivenTwiceText, {*name});
            sound = false;
            continue;
        }
        const YAML::Node value = it->second;  // a copy: the iterator gives a temporary
        FieldValue field;
        field.mark = PlaceOf(value, keyMark);
        switch (rule->kind) {
            case FieldKind::Flag:
                if (const std::optional<bool> flag = ReadBool(value)) {
                    field.flag = *flag;
                } else {
                    problems.AddInContext(PlaceOf(value, keyMark), context, kTakesFlagText,
                                          {*name});
                    sound = false;
                    continue;
                }
                break;
            case FieldKind::Text:
                if (!value.IsScalar()) {
                    problems.AddInContext(PlaceOf(value, keyMark), context, kTakesTextText,
                                          {*name});
                    sound = false;
                    continue;
                }
                field.text = value.Scalar();
                break;
            case FieldKind::EntryNumber:
                if (!value.IsScalar()) {
                    problems.AddInContext(PlaceOf(value, keyMark), context, kTakesNumberText,
                                          {*name});
                    sound = false;
                    continue;
                }
                // Read as decimal and written plainly ("010" as "10"); any
                // other text stays as given, for the vocabulary to refuse.
                if (const std::optional<int> number = ReadInteger(value)) {
                    field.text = std::to_string(*number);
                } else {
                    field.text = value.Scalar();
                }
                break;
            case FieldKind::Number:
                if (const std::optional<int> number = ReadInteger(value)) {
                    field.number = *number;
                } else {
                    problems.AddInContext(PlaceOf(value, keyMark), context, kTakesNumberText,
                                          {*name});
                    sound = false;
                    continue;
                }
                break;
        }
        fields.emplace(*name, std::move(field));
    }
    return sound;
}

/// The options that `fields` give, taking only the fields `take` accepts.
ActionOptions BuildOptions(ActionType type, const Fields& fields,
                           const std::function<bool(std::string_view)>& take) {
    const auto flag = [&](std::string_view name) {
        const auto it = fields.find(name);
        return it != fields.end() && take(name) && it->second.flag;
    };
    const auto text = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = fields.find(name);
        if (it == fields.end() || !take(name)) {
            return std::nullopt;
        }
        return it->second.text;
    };
    const auto number = [&](std::string_view name) -> std::optional<int> {
        const auto it = fields.find(name);
        if (it == fields.end() || !take(name)) {
            return std::nullopt;
        }
        return it->second.number;
    };
    switch (type) {
        case ActionType::Keyboard: {
            KeyboardOptions options;
            options.ctrl = flag("ctrl");
            options.alt = flag("alt");
            options.shift = flag("shift");
            options.win = flag("win");
            options.key = text("key");
            options.function = number("fn");
            options.media = text("media");
            options.character = text("char");
            options.hid = text("hid");
            return options;
        }
        case ActionType::Mouse: {
            MouseOptions options;
            options.left = flag("left");
            options.middle = flag("middle");
            options.right = flag("right");
            options.move = text("move");
            options.pixels = text("pixels");
            options.wheel = text("wheel");
            options.ticks = text("ticks");
            return options;
        }
        case ActionType::Gamepad:
            break;
    }
    return GamepadOptions{number("button")};
}

/// The vocabulary's messages name command-line options ("--fn"); a profile
/// names the same things as fields ("fn").
std::string AsFieldWording(const std::string& message) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message.compare(i, 2, "--") == 0 && i + 2 < message.size() && message[i + 2] >= 'a' &&
            message[i + 2] <= 'z') {
            ++i;
            continue;
        }
        out += message[i];
    }
    return out;
}

std::optional<ReadAction> ReadVocabulary(ActionType type, const YAML::Node& node,
                                         const YAML::Mark& kindMark, const std::string& context,
                                         Problems& problems) {
    Fields fields;
    bool sound = false;
    switch (type) {
        case ActionType::Keyboard:
            sound = ReadFields(node, kindMark, context, kKeyboardFields, fields, problems);
            break;
        case ActionType::Mouse:
            sound = ReadFields(node, kindMark, context, kMouseFields, fields, problems);
            break;
        case ActionType::Gamepad:
            sound = ReadFields(node, kindMark, context, kGamepadFields, fields, problems);
            break;
    }

    // A fault of the whole that one field causes on its own is shown at that
    // field; what only the combination causes, at the action kind.
    const ActionOptions options = BuildOptions(type, fields, [](std::string_view) { return true; });
    const Language language = problems.TextLanguage();
    const std::vector<std::string> faults = ValidateActionOptions(options, language);
    std::set<std::string> shown;
    for (const auto& [name, value] : fields) {
        const std::string& only = name;
        const ActionOptions single =
            BuildOptions(type, fields, [&only](std::string_view field) { return field == only; });
        for (const std::string& fault : ValidateActionOptions(single, language)) {
            if (std::find(faults.begin(), faults.end(), fault) != faults.end() &&
                shown.insert(fault).second) {
                problems.Add(value.mark, problems.InContext(context, AsFieldWording(fault)));
            }
        }
    }
    for (const std::string& fault : faults) {
        if (shown.count(fault) == 0) {
            problems.Add(kindMark, problems.InContext(context, AsFieldWording(fault)));
        }
    }
    if (!sound || !faults.empty()) {
        return std::nullopt;
    }

    // The page itself refuses what it cannot encode (a count, a character
    // without a key usage); its message is shown at that field.
    PageMessages pageMessages(language);
    const ComposedAction composed = ComposeAction(options, pageMessages);
    if (composed.result.refused) {
        YAML::Mark place = kindMark;
        for (const char* count : {"pixels", "ticks", "char"}) {
            if (const auto it = fields.find(count); it != fields.end()) {
                place = it->second.mark;
            }
        }
        for (const std::string& message : pageMessages.Messages()) {
            problems.Add(place, problems.InContext(context, message));
        }
        if (pageMessages.Messages().empty()) {
            problems.AddInContext(place, context, kPageRefusesText);
        }
        return std::nullopt;
    }
    ReadAction action;
    action.action = FitToEntries(options);  // what is kept of it stays small
    action.type = composed.type;
    action.code = composed.code;
    action.description = composed.result.description;
    return action;
}

}  // namespace

std::optional<ReadAction> ReadRaw(const YAML::Node& node, const YAML::Mark& kindMark,
                                  const std::string& context, Problems& problems) {
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, kindMark), context, kRawFormText);
        return std::nullopt;
    }
    std::optional<int> type;
    std::optional<CodeBytes> code;
    std::optional<KeyRecordBytes> record;
    bool sound = true;
    std::set<std::string> seen;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::optional<std::string> name = EntryName(it->first, context, problems);
        if (!name) {
            sound = false;
            continue;
        }
        const YAML::Mark keyMark = it->first.Mark();
        if (!seen.insert(*name).second) {
            problems.AddInContext(keyMark, context, kGivenTwiceText, {*name});
            sound = false;
            continue;
        }
        const YAML::Node value = it->second;  // a copy: the iterator gives a temporary
        if (*name == "type") {
            type = ReadInteger(value);
            if (!type || *type < 0 || *type > 2) {
                problems.AddInContext(PlaceOf(value, keyMark), context, kRawTypeText);
                sound = false;
            }
        } else if (*name == "code") {
            YAML::Mark place = PlaceOf(value, keyMark);
            code = ReadHexBytes<2>(value, place);
            if (!code) {
                problems.AddInContext(place, context, kRawCodeText);
                sound = false;
            }
        } else if (*name == "record") {
            YAML::Mark place = PlaceOf(value, keyMark);
            record = ReadHexBytes<kKeyRecordSize>(value, place);
            if (!record) {
                problems.AddInContext(place, context, kRecordBytesText);
                sound = false;
            }
        } else {
            problems.AddInContext(keyMark, context, kUnknownFieldText,
                                  {*name, "type, code, record"});
            sound = false;
        }
    }
    if (seen.count("record") != 0) {
        if (seen.count("type") != 0 || seen.count("code") != 0) {
            problems.AddInContext(kindMark, context, kRecordWithTypeText);
            sound = false;
        }
    } else {
        if (!seen.count("type")) {
            problems.AddInContext(kindMark, context, kRawNeedsText, {"type"});
            sound = false;
        }
        if (!seen.count("code")) {
            problems.AddInContext(kindMark, context, kRawNeedsText, {"code"});
            sound = false;
        }
    }
    if (!sound) {
        return std::nullopt;
    }
    ReadAction action;
    if (record) {
        action.record = record;
        action.action = RawAction{ActionType::Keyboard, {}, record};
        action.description = HexBytesText(*record);
        return action;
    }
    action.type = static_cast<ActionType>(*type);
    action.code = *code;
    action.action = RawAction{action.type, action.code};
    action.description = HexBytesText(action.code);
    return action;
}

void Problems::Add(const YAML::Mark& mark, std::string message) {
    ProfileProblem problem;
    if (!mark.is_null()) {
        problem.line = mark.line + 1;
        problem.column = mark.column + 1;
    }
    problem.message = std::move(message);
    m_problems.push_back(std::move(problem));
}

std::string Problems::Text(std::string_view pattern, const std::vector<std::string>& args) const {
    return FillMessage(Translate(m_language, "Messages", pattern), args);
}

std::string Problems::InContext(const std::string& context, const std::string& message) const {
    return Text(kInContextText, {context, message});
}

void Problems::AddInContext(const YAML::Mark& mark, const std::string& context,
                            std::string_view pattern, const std::vector<std::string>& args) {
    Add(mark, InContext(context, Text(pattern, args)));
}

std::vector<ProfileProblem> Problems::Sorted() const {
    std::vector<ProfileProblem> sorted = m_problems;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ProfileProblem& a, const ProfileProblem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return sorted;
}

YAML::Mark PlaceOf(const YAML::Node& node, const YAML::Mark& fallback) {
    if (!node.IsDefined() || node.IsNull() || node.Mark().is_null()) {
        return fallback;
    }
    return node.Mark();
}

std::optional<int> ReadInteger(const YAML::Node& node) {
    if (!node.IsDefined() || !node.IsScalar()) {
        return std::nullopt;
    }
    return ParseWholeDecimal(node.Scalar());
}

std::optional<bool> ReadBool(const YAML::Node& node) {
    bool value = false;
    if (!node.IsDefined() || !node.IsScalar() || !YAML::convert<bool>::decode(node, value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<ReadAction> ReadActionMapping(const YAML::Node& node, const YAML::Mark& where,
                                            const std::string& context, Problems& problems) {
    if (!node.IsMap() || node.size() == 0) {
        problems.AddInContext(PlaceOf(node, where), context, kGiveActionKindText,
                              {std::string(kActionKinds)});
        return std::nullopt;
    }
    std::optional<std::string> kind;
    YAML::Node kindNode;
    YAML::Mark kindMark;
    bool sound = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::optional<std::string> name = EntryName(it->first, context, problems);
        if (!name) {
            sound = false;
            continue;
        }
        if (*name != "keyboard" && *name != "mouse" && *name != "gamepad" && *name != "raw") {
            problems.AddInContext(it->first.Mark(), context, kUnknownKindText,
                                  {*name, std::string(kActionKinds)});
            sound = false;
            continue;
        }
        if (kind) {
            problems.AddInContext(it->first.Mark(), context, kOneKindText, {*kind});
            sound = false;
            continue;
        }
        kind = *name;
        kindNode = it->second;
        kindMark = it->first.Mark();
    }
    if (!kind) {
        return std::nullopt;
    }
    std::optional<ReadAction> action;
    if (*kind == "raw") {
        action = ReadRaw(kindNode, kindMark, context, problems);
    } else {
        const ActionType type = *kind == "keyboard" ? ActionType::Keyboard
                                : *kind == "mouse"  ? ActionType::Mouse
                                                    : ActionType::Gamepad;
        action = ReadVocabulary(type, kindNode, kindMark, context, problems);
    }
    if (!sound) {
        return std::nullopt;
    }
    return action;
}

std::optional<ProfileParameters> ReadParameters(const YAML::Node& node, const YAML::Mark& where,
                                                Problems& problems,
                                                const std::vector<std::string>& extraKeys) {
    const std::string context = "parameters";
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), context, kParametersFieldsText);
        return std::nullopt;
    }
    ProfileParameters parameters;
    std::set<std::string> seen;
    bool sound = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::optional<std::string> name = EntryName(it->first, context, problems);
        if (!name) {
            sound = false;
            continue;
        }
        const YAML::Mark keyMark = it->first.Mark();
        if (!seen.insert(*name).second) {
            problems.AddInContext(keyMark, context, kGivenTwiceText, {*name});
            sound = false;
            continue;
        }
        const YAML::Node value = it->second;  // a copy: the iterator gives a temporary
        const YAML::Mark place = PlaceOf(value, keyMark);
        if (*name == "baud") {
            const std::optional<int> baud = ReadInteger(value);
            if (!baud || *baud < 0 || *baud > 3) {
                problems.AddInContext(place, context, kBaudRangeText);
                sound = false;
            } else {
                parameters.baud = *baud;
            }
        } else if (*name == "work-mode") {
            const std::optional<int> mode = ReadInteger(value);
            if (!mode || *mode < 0 || *mode > 4) {
                problems.AddInContext(place, context, kWorkModeText);
                sound = false;
            } else {
                parameters.workMode = *mode;
            }
        } else if (*name == "long-press-repeat") {
            const std::optional<bool> repeat = ReadBool(value);
            if (!repeat) {
                problems.AddInContext(place, context, kLongPressText);
                sound = false;
            } else {
                parameters.longPressRepeat = *repeat;
            }
        } else if (*name == "debounce") {
            const std::optional<int> debounce = ReadInteger(value);
            if (!debounce) {
                problems.AddInContext(place, context, kDebounceNumberText);
                sound = false;
            } else if (const std::string_view problem = DebounceProblem(*debounce);
                       !problem.empty()) {
                problems.AddInContext(place, context, problem);
                sound = false;
            } else {
                parameters.debounceMs = *debounce;
            }
        } else if (std::find(extraKeys.begin(), extraKeys.end(), *name) == extraKeys.end()) {
            problems.AddInContext(keyMark, context, kUnknownFieldText,
                                  {*name, "baud, work-mode, long-press-repeat, debounce"});
            sound = false;
        }
    }
    for (const char* required : {"work-mode", "long-press-repeat", "debounce"}) {
        if (seen.count(required) == 0) {
            problems.AddInContext(where, context, kMissingText, {required});
            sound = false;
        }
    }
    if (!sound) {
        return std::nullopt;
    }
    return parameters;
}

}  // namespace profile_yaml

namespace {

using profile_yaml::PlaceOf;
using profile_yaml::Problems;

std::string Place(const YAML::Mark& mark, const Problems& problems) {
    return problems.Text(kLineColumnText,
                         {std::to_string(mark.line + 1), std::to_string(mark.column + 1)});
}

void ReadKeys(const YAML::Node& node, const YAML::Mark& where, Problems& problems,
              std::vector<KeyWrite>& keys) {
    if (node.IsNull()) {
        return;
    }
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), "keys", kKeysMappingText);
        return;
    }
    std::map<int, YAML::Mark> firstSeen;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Mark keyMark = it->first.Mark();
        const std::optional<int> number = profile_yaml::ReadInteger(it->first);
        if (!number) {
            problems.AddInContext(keyMark, "keys", kKeyNumberText,
                                  {it->first.IsScalar() ? it->first.Scalar() : std::string()});
            continue;
        }
        const std::string context = KeyName(*number);
        bool sound = true;
        // Every slot the record's six-bit slot field can name; one beyond the
        // configuration's key count is written all the same (with a warning
        // from the caller).
        if (*number < 1 || *number > kMaxSlots) {
            problems.Add(keyMark, problems.Text(kKeyNumberRangeText, {std::to_string(*number)}));
            sound = false;
        }
        if (const auto first = firstSeen.find(*number); first != firstSeen.end()) {
            problems.Add(keyMark, problems.Text(kSlotGivenTwiceText,
                                                {context, Place(first->second, problems)}));
            sound = false;
        } else {
            firstSeen.emplace(*number, keyMark);
        }
        const std::optional<profile_yaml::ReadAction> action =
            profile_yaml::ReadActionMapping(it->second, keyMark, context, problems);
        if (sound && action) {
            KeyWrite key;
            key.keyNumber = *number;
            key.type = action->type;
            key.code = action->code;
            key.record = action->record;
            key.description = action->description;
            key.action = action->action;
            keys.push_back(std::move(key));
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const KeyWrite& a, const KeyWrite& b) {
        return a.keyNumber < b.keyNumber;
    });
}

/// The most values a profile's document may hold, an alias counted as the
/// values it stands for. A profile of 64 keys holds under 2000; the limit keeps
/// a short text whose aliases repeat a large mapping from making the reader
/// report millions of faults.
constexpr std::size_t kMaxProfileValues = 100000;

/// What a look over a YAML text finds, without building its nodes.
struct TextSurvey {
    /// Where the first document passes kMaxProfileValues, when it does.
    std::optional<YAML::Mark> tooManyValues;
    /// The first value of the second document, or where that document starts
    /// when it has no value (an empty document after "---"); when there is one.
    std::optional<YAML::Mark> secondDocument;
};

/// Follows the events of the first two documents of a YAML text: counts the
/// values of the first and notes where the second is.
class DocumentSurvey final : public YAML::EventHandler {
public:
    int Documents() const { return m_documents; }
    TextSurvey Result() const {
        TextSurvey survey;
        survey.tooManyValues = m_tooManyValues;
        if (m_documents >= 2) {
            survey.secondDocument = m_secondPlace;
        }
        return survey;
    }

    void OnDocumentStart(const YAML::Mark& mark) override {
        if (++m_documents == 2) {
            m_secondPlace = mark;
        }
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (m_documents == 1) {
            Count(mark, 1);
        }
        Anchor(anchor, 1);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An alias of a collection still open stands for that collection
        // (a cycle): the reader goes no deeper than it does elsewhere.
        const auto it = m_anchorValues.find(anchor);
        Value(mark, it != m_anchorValues.end() ? it->second : 1);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string&) override {
        Value(mark, 1);
        Anchor(anchor, 1);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(mark, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Open(mark, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    struct OpenCollection {
        YAML::anchor_t anchor;
        std::size_t valuesBefore;
    };

    /// A value that counts as `values` values: counted in the first document,
    /// taken as the second one's place when it is that document's first.
    void Value(const YAML::Mark& mark, std::size_t values) {
        if (m_documents == 1) {
            Count(mark, values);
        } else if (m_documents == 2 && !m_secondHasValue) {
            m_secondPlace = mark;
            m_secondHasValue = true;
        }
    }
    void Count(const YAML::Mark& mark, std::size_t values) {
        // The count stops just above the limit, so it cannot overflow.
        if (m_values <= kMaxProfileValues && values > kMaxProfileValues - m_values) {
            m_tooManyValues = mark;
        }
        m_values = std::min(m_values + values, kMaxProfileValues + 1);
    }
    void Anchor(YAML::anchor_t anchor, std::size_t values) {
        if (m_documents == 1 && anchor != YAML::NullAnchor) {
            m_anchorValues[anchor] = values;
        }
    }
    void Open(const YAML::Mark& mark, YAML::anchor_t anchor) {
        if (m_documents == 1) {
            m_open.push_back({anchor, m_values});
        }
        Value(mark, 1);
    }
    void Close() {
        if (m_documents == 1 && !m_open.empty()) {
            const OpenCollection collection = m_open.back();
            m_open.pop_back();
            Anchor(collection.anchor, m_values - collection.valuesBefore);
        }
    }

    int m_documents = 0;
    std::size_t m_values = 0;
    std::optional<YAML::Mark> m_tooManyValues;
    std::map<YAML::anchor_t, std::size_t> m_anchorValues;
    std::vector<OpenCollection> m_open;
    YAML::Mark m_secondPlace;
    bool m_secondHasValue = false;
};

/// Surveys the first two documents of `text`. Looks at two documents at most:
/// on some texts yaml-cpp finds documents without end (a leading "," that no
/// value takes makes a new empty document each time). Throws what yaml-cpp
/// throws for the first document or for the text before the second.
TextSurvey SurveyText(const std::string& text) {
    std::istringstream in(text);
    YAML::Parser parser(in);
    DocumentSurvey survey;
    try {
        while (survey.Documents() < 2 && parser.HandleNextDocument(survey)) {
        }
    } catch (const YAML::Exception&) {
        if (survey.Documents() < 2) {
            throw;
        }
        // A fault inside the second document adds nothing: it is one too many.
    }
    return survey.Result();
}

/// Reads the profile's one document into `plan`.
void ReadRoot(const YAML::Node& root, const YAML::Mark& start, Problems& problems,
              ProfilePlan& plan) {
    if (root.IsNull()) {
        problems.Add(start, problems.Text(kEmptyProfileText));
        return;
    }
    if (!root.IsMap()) {
        problems.Add(PlaceOf(root, start), problems.Text(kNotMappingText));
        return;
    }
    std::set<std::string> seen;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const YAML::Mark keyMark = it->first.Mark();
        const std::string name = it->first.IsScalar() ? it->first.Scalar() : std::string();
        if (name != "factory-reset" && name != "parameters" && name != "keys") {
            problems.Add(keyMark, problems.Text(kUnknownFieldText,
                                                {name, "factory-reset, parameters, keys"}));
            continue;
        }
        if (!seen.insert(name).second) {
            problems.Add(keyMark, problems.Text(kGivenTwiceText, {name}));
            continue;
        }
        if (name == "factory-reset") {
            const std::optional<bool> reset = profile_yaml::ReadBool(it->second);
            if (!reset) {
                problems.Add(PlaceOf(it->second, keyMark),
                             problems.Text(profile_yaml::kFactoryResetFlagText));
            }
            plan.factoryReset = reset.value_or(false);
        } else if (name == "parameters") {
            plan.parameters = profile_yaml::ReadParameters(it->second, keyMark, problems);
        } else {
            ReadKeys(it->second, keyMark, problems, plan.keys);
        }
    }
    if (seen.empty() && problems.Empty()) {
        problems.Add(start, problems.Text(kEmptyProfileText));
    }
}

}  // namespace

CheckedProfile CheckProfile(std::string_view yamlText, Language language) {
    CheckedProfile checked;
    Problems problems(language);
    const std::string text(yamlText);
    YAML::Node root;
    TextSurvey survey;
    try {
        root = YAML::Load(text);
        survey = SurveyText(text);
    } catch (const YAML::DeepRecursion& error) {
        problems.Add(error.mark, problems.Text(kTooDeepText));
    } catch (const YAML::Exception& error) {
        problems.Add(error.mark, problems.Text(kNotYamlText, {error.msg}));
    }
    if (survey.tooManyValues) {
        problems.Add(*survey.tooManyValues,
                     problems.Text(kTooLargeText, {std::to_string(kMaxProfileValues)}));
    }
    if (!problems.Empty()) {
        checked.problems = problems.Sorted();
        return checked;
    }

    const YAML::Mark start;  // line 1, column 1
    try {
        ReadRoot(root, start, problems, checked.plan);
    } catch (const YAML::Exception& error) {
        // The reader asks yaml-cpp only what the node it holds can answer;
        // should yaml-cpp refuse all the same, the profile is not taken.
        problems.Add(error.mark, problems.Text(kCannotReadHereText, {error.msg}));
    }
    if (survey.secondDocument) {
        problems.Add(*survey.secondDocument, problems.Text(kSecondDocumentText));
    }

    if (!problems.Empty()) {
        checked.problems = problems.Sorted();
        checked.plan = ProfilePlan{};
    }
    return checked;
}

std::string FormatProblem(std::string_view file, const ProfileProblem& problem, Language language) {
    return FillMessage(Translate(language, "Messages", kFilePlaceText),
                       {std::string(file), std::to_string(problem.line),
                        std::to_string(problem.column), problem.message});
}

CheckedProfileFile CheckProfileFile(const std::filesystem::path& file, Language language) {
    CheckedProfileFile checked;
    const std::string name = PathToUtf8(file);
    const FileContent content = ReadFileBounded(file, kTextFileLimit);
    if (!content.IsRead()) {
        checked.problems.push_back(
            content.state == FileContent::State::Missing
                ? FillMessage(Translate(language, "Messages", kNoSuchFileText), {name})
                : content.error);
        return checked;
    }
    CheckedProfile profile = CheckProfile(content.bytes, language);
    for (const ProfileProblem& problem : profile.problems) {
        checked.problems.push_back(FormatProblem(name, problem, language));
    }
    if (checked.problems.empty()) {
        checked.plan = std::move(profile.plan);
    }
    return checked;
}

std::string SlotsBeyondKeyNum(std::string_view file, const ProfilePlan& plan, int keyNum) {
    std::string slots;
    for (const KeyWrite& key : plan.keys) {
        if (key.keyNumber > keyNum) {
            slots += (slots.empty() ? std::string(file) + ": " : std::string(", ")) +
                     KeyName(key.keyNumber);
        }
    }
    return slots;
}

}  // namespace vantrel
