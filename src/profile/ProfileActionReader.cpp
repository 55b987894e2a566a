// The action of a key entry: its kind, and the fields of that kind checked
// and composed as the editor page would compose them.

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/MessageText.h"
#include "core/TextNumber.h"
#include "editors/ActionFields.h"
#include "profile/ProfileYaml.h"

namespace vantrel::profile_yaml {

namespace {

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

/// One field of an action kind as the file gives it.
struct FieldValue {
    YAML::Mark mark;  ///< of the value
    bool flag = false;
    std::string text;
    int number = 0;
};
using Fields = std::map<std::string, FieldValue, std::less<>>;

/// The names of the fields of an action kind, as messages list them.
template <class Options>
std::string FieldNames() {
    return NamesOf(ActionVocabulary<Options>::kFields);
}

/// Reads the value of the field `name` of `kind` into `field`; false when it
/// is not one the field takes (reported at the value).
bool ReadFieldValue(ActionFieldKind kind, const std::string& name, const YAML::Node& value,
                    const std::string& context, FieldValue& field, Problems& problems) {
    std::string_view fault;
    switch (kind) {
        case ActionFieldKind::Flag:
            if (const std::optional<bool> flag = ReadBool(value)) {
                field.flag = *flag;
            } else {
                fault = kTakesFlagText;
            }
            break;
        case ActionFieldKind::Text:
            if (value.IsScalar()) {
                field.text = value.Scalar();
            } else {
                fault = kTakesTextText;
            }
            break;
        case ActionFieldKind::EntryNumber:
            if (!value.IsScalar()) {
                fault = kTakesNumberText;
            } else if (const std::optional<int> number = ReadInteger(value)) {
                // Read as decimal and written plainly ("010" as "10"); any
                // other text stays as given, for the vocabulary to refuse.
                field.text = std::to_string(*number);
            } else {
                field.text = value.Scalar();
            }
            break;
        case ActionFieldKind::Number:
            if (const std::optional<int> number = ReadInteger(value)) {
                field.number = *number;
            } else {
                fault = kTakesNumberText;
            }
            break;
    }
    if (!fault.empty()) {
        problems.AddInContext(field.mark, context, fault, {name});
        return false;
    }
    return true;
}

/// Reads the fields of one action kind into `fields`; false when any is
/// faulty (reported; the sound ones are read all the same).
template <class Options>
bool ReadFields(const YAML::Node& node, const YAML::Mark& where, const std::string& context,
                Fields& fields, Problems& problems) {
    if (node.IsNull()) {
        return true;  // "gamepad:" alone: nothing chosen
    }
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), context, kFieldMappingText,
                              {FieldNames<Options>()});
        return false;
    }
    return ReadEntries(
        node, context, problems,
        [&](const std::string& name, const YAML::Mark& keyMark, const YAML::Node& value) {
            const ActionField<Options>* rule = FindField<Options>(name);
            if (rule == nullptr) {
                problems.AddInContext(keyMark, context, kUnknownFieldText,
                                      {name, FieldNames<Options>()});
                return false;
            }
            if (fields.count(name) != 0) {
                problems.AddInContext(keyMark, context, kGivenTwiceText, {name});
                return false;
            }
            FieldValue field;
            field.mark = PlaceOf(value, keyMark);
            if (!ReadFieldValue(rule->kind, name, value, context, field, problems)) {
                return false;
            }
            fields.emplace(name, std::move(field));
            return true;
        });
}

/// The options that `fields` give, taking only the fields `take` accepts.
template <class Options>
Options BuildOptions(const Fields& fields, const std::function<bool(std::string_view)>& take) {
    Options options;
    for (const ActionField<Options>& field : ActionVocabulary<Options>::kFields) {
        const auto it = fields.find(field.name);
        if (it == fields.end() || !take(field.name)) {
            continue;
        }
        switch (field.kind) {
            case ActionFieldKind::Flag:
                options.*field.flag = it->second.flag;
                break;
            case ActionFieldKind::Text:
            case ActionFieldKind::EntryNumber:
                options.*field.text = it->second.text;
                break;
            case ActionFieldKind::Number:
                options.*field.number = it->second.number;
                break;
        }
    }
    return options;
}

/// The fields at which a refusal of the page is shown, the last one given: a
/// count, or the character without a key usage.
constexpr std::string_view kRefusedFields[] = {
    FieldOf(&MouseOptions::pixels).name,
    FieldOf(&MouseOptions::ticks).name,
    FieldOf(&KeyboardOptions::character).name,
};

template <class Options>
std::optional<ReadAction> ReadVocabulary(const YAML::Node& node, const YAML::Mark& kindMark,
                                         const std::string& context, Problems& problems) {
    Fields fields;
    const bool sound = ReadFields<Options>(node, kindMark, context, fields, problems);

    // A fault of the whole that one field causes on its own is shown at that
    // field; what only the combination causes, at the action kind.
    const Options options = BuildOptions<Options>(fields, [](std::string_view) { return true; });
    const Language language = problems.TextLanguage();
    const std::vector<std::string> faults =
        ValidateActionOptions(options, language, kFieldSpelling);
    std::set<std::string> shown;
    for (const auto& [name, value] : fields) {
        const std::string& only = name;
        const Options single = BuildOptions<Options>(
            fields, [&only](std::string_view field) { return field == only; });
        for (const std::string& fault : ValidateActionOptions(single, language, kFieldSpelling)) {
            if (std::find(faults.begin(), faults.end(), fault) != faults.end() &&
                shown.insert(fault).second) {
                problems.Add(value.mark, problems.InContext(context, fault));
            }
        }
    }
    for (const std::string& fault : faults) {
        if (shown.count(fault) == 0) {
            problems.Add(kindMark, problems.InContext(context, fault));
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
        for (const std::string_view refused : kRefusedFields) {
            if (const auto it = fields.find(refused); it != fields.end()) {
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

/// An action kind of a key entry and its reader.
struct ActionKind {
    std::string_view name;
    std::optional<ReadAction> (*read)(const YAML::Node& node, const YAML::Mark& kindMark,
                                      const std::string& context, Problems& problems);
};

constexpr ActionKind kActionKinds[] = {
    {ActionVocabulary<KeyboardOptions>::kName, ReadVocabulary<KeyboardOptions>},
    {ActionVocabulary<MouseOptions>::kName, ReadVocabulary<MouseOptions>},
    {ActionVocabulary<GamepadOptions>::kName, ReadVocabulary<GamepadOptions>},
    {"raw", ReadRaw},
};

const ActionKind* FindKind(std::string_view name) {
    for (const ActionKind& kind : kActionKinds) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

/// The names of the action kinds, as messages list them.
std::string KindNames() {
    return NamesOf(kActionKinds);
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
    std::set<std::string> seen;
    bool sound = ReadEntries(
        node, context, problems,
        [&](const std::string& name, const YAML::Mark& keyMark, const YAML::Node& value) {
            YAML::Mark place = PlaceOf(value, keyMark);
            std::string_view fault;
            if (name == "type") {
                type = ReadInteger(value);
                if (!type || *type < 0 || *type > 2) {
                    fault = kRawTypeText;
                }
            } else if (name == "code") {
                code = ReadHexBytes<2>(value, place);
                if (!code) {
                    fault = kRawCodeText;
                }
            } else if (name == "record") {
                record = ReadHexBytes<kKeyRecordSize>(value, place);
                if (!record) {
                    fault = kRecordBytesText;
                }
            } else {
                problems.AddInContext(keyMark, context, kUnknownFieldText,
                                      {name, "type, code, record"});
                return false;
            }
            if (!fault.empty()) {
                problems.AddInContext(place, context, fault);
                return false;
            }
            return true;
        },
        &seen);
    if (seen.count("record") != 0) {
        if (seen.count("type") != 0 || seen.count("code") != 0) {
            problems.AddInContext(kindMark, context, kRecordWithTypeText);
            sound = false;
        }
    } else {
        for (const char* needed : {"type", "code"}) {
            if (seen.count(needed) == 0) {
                problems.AddInContext(kindMark, context, kRawNeedsText, {needed});
                sound = false;
            }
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

std::optional<ReadAction> ReadActionMapping(const YAML::Node& node, const YAML::Mark& where,
                                            const std::string& context, Problems& problems) {
    if (!node.IsMap() || node.size() == 0) {
        problems.AddInContext(PlaceOf(node, where), context, kGiveActionKindText, {KindNames()});
        return std::nullopt;
    }
    const ActionKind* kind = nullptr;
    YAML::Node kindNode;
    YAML::Mark kindMark;
    const bool sound = ReadEntries(
        node, context, problems,
        [&](const std::string& name, const YAML::Mark& keyMark, const YAML::Node& value) {
            const ActionKind* found = FindKind(name);
            if (found == nullptr) {
                problems.AddInContext(keyMark, context, kUnknownKindText, {name, KindNames()});
                return false;
            }
            if (kind != nullptr) {
                problems.AddInContext(keyMark, context, kOneKindText, {std::string(kind->name)});
                return false;
            }
            kind = found;
            kindNode = value;
            kindMark = keyMark;
            return true;
        });
    if (kind == nullptr) {
        return std::nullopt;
    }
    std::optional<ReadAction> action = kind->read(kindNode, kindMark, context, problems);
    if (!sound) {
        return std::nullopt;
    }
    return action;
}

}  // namespace vantrel::profile_yaml
