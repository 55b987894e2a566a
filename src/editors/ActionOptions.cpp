/*
 * Checks action options written as words, cuts the texts meant for entries to what an entry holds,
 * and turns the options into the control states an operator would leave on a page. It then has
 * that page's encoder compose the action from those states. The name tables map each accepted word
 * to a control id. Validation uses them to refuse unknown names, and StatesOf uses them to find
 * which radio to check. ComposeAction runs TypeOf, then ToControlStates, which dispatches to the
 * matching StatesOf overload, then the matching Encode function. Validate collects its faults in a
 * Faults object and hands them out once at the end.
 */
#include "editors/ActionOptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/Language.h"
#include "core/MessageText.h"
#include "core/TextNumber.h"
#include "core/Utf8.h"
#include "editors/ActionFields.h"
#include "editors/GamepadAction.h"
#include "editors/KeyboardAction.h"
#include "editors/MouseAction.h"

namespace vantrel {

namespace {

// Merges several lambdas into one visitor, so std::visit calls the operator() whose parameter
// matches the variant's current alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Deduction guide, so Overloaded{...} can be written without naming the lambda types.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Pairs an accepted word with the id of the control its use stands for.
struct NamedControl {
    std::string_view name;
    int controlId;
};

// The order of this table is the order KeyNames returns the names and the order an unknown-name
// fault lists them.
constexpr std::array<NamedControl, 18> kKeys{{
    {"enter", 1023},
    {"esc", 1024},
    {"delete", 1025},
    {"back", 1026},
    {"insert", 1027},
    {"home", 1028},
    {"end", 1029},
    {"prtsc", 1030},
    {"power", 1031},
    {"tab", 1032},
    {"caps", 1033},
    {"pgup", 1034},
    {"pgdn", 1035},
    {"space", 1036},
    {"up", 1037},
    {"down", 1038},
    {"left", 1039},
    {"right", 1040},
}};

constexpr std::array<NamedControl, 8> kMedia{{
    {"mute", 1055},
    {"stop", 1056},
    {"vol-up", 1057},
    {"vol-down", 1058},
    {"prev", 1059},
    {"next", 1060},
    {"play-pause", 1061},
    {"fast-forward", 1062},
}};

// Each direction maps to the id of its pixel field, not its radio; StatesOf finds the radio
// through MouseMoveTable by this field id.
constexpr std::array<NamedControl, 4> kMoves{{
    {"up", mouse_ids::kUpPixels},
    {"down", mouse_ids::kDownPixels},
    {"left", mouse_ids::kLeftPixels},
    {"right", mouse_ids::kRightPixels},
}};

// Each direction maps to the list item that StatesOf stores as comboSelection.
constexpr std::array<NamedControl, 2> kWheels{{
    {"forward", kWheelForwardItem},
    {"backward", kWheelBackwardItem},
}};

// Copies the names at compile time, so each names array has the same length and order as its
// table; CheckName takes both with the same N.
template <std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<NamedControl, N>& table) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = table[i].name;
    }
    return names;
}

constexpr auto kKeyNames = NamesOf(kKeys);
constexpr auto kMediaNames = NamesOf(kMedia);
constexpr auto kMoveNames = NamesOf(kMoves);
constexpr auto kWheelNames = NamesOf(kWheels);

// Folds only A-Z; bytes of multi-byte UTF-8 characters pass unchanged, so non-ASCII text matches
// only byte for byte.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares without ASCII case: "PgUp" and "pgup" have equal length and every pair lowers to the
// same byte, so they match.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Linear search that returns the first matching entry's id, or nullopt for an unknown name; "up"
// is found in kKeys and kMoves alike, so the caller's table decides its meaning.
template <std::size_t N>
std::optional<int> Lookup(const std::array<NamedControl, N>& table, std::string_view name) {
    for (const NamedControl& entry : table) {
        if (SameName(entry.name, name)) {
            return entry.controlId;
        }
    }
    return std::nullopt;
}

// These patterns are only marked for translation here; Faults::Add translates each one when a
// fault is recorded.
constexpr std::string_view kNotUtf8Text =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 不是有效的 UTF-8 文本");
//: %1 the option, %2 the name given, %3 the names it takes.
constexpr std::string_view kUnknownNameText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 没有名称“%2”（可用：%3）");
//: %1 the option, %2 and %3 the range, %4 the number given.
constexpr std::string_view kOutOfRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 取 %2 到 %3，不能是 %4");
//: %1 to %5 the options that give the key (--key, --fn, --media, --char, --hid).
constexpr std::string_view kTwoKeySourcesText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1、%2、%3、%4、%5 最多只能用一个");
//: %1 and %2 the motions (--move, --wheel).
constexpr std::string_view kTwoMotionsText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 和 %2 最多只能用一个");
//: %1 a count (--pixels, --ticks), %2 its motion (--move, --wheel).
constexpr std::string_view kCountWithoutMotionText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 需要 %2");
//: %1 the option, %2 and %3 the range, %4 the text given.
constexpr std::string_view kDecimalRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 须为 %2 到 %3 之间的十进制整数，不能是“%4”");
//: %1 the option, %2 how many characters were given.
constexpr std::string_view kOneCharacterText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1 只能是一个字符（给出了 %2 个）");

/// The faults found so far, each in the language asked for, the fields
/// spelled as asked for.
class Faults {
public:
    // Keeps `spelling` as a view, so the text it points to must outlive this object.
    Faults(Language language, std::string_view spelling)
        : m_language(language), m_spelling(spelling) {}

    // Translates the pattern into the chosen language, then fills %1, %2 and so on from `args` in
    // order.
    void Add(std::string_view pattern, const std::vector<std::string>& args = {}) {
        m_faults.push_back(FillMessage(Translate(m_language, "Messages", pattern), args));
    }
    /// The field of `member` as the messages spell it.
    template <class Options, class Member>
    std::string Name(Member Options::*member) const {
        // With kOptionSpelling the field comes out as "--pixels", with kFieldSpelling as "pixels".
        return Spelled(m_spelling, FieldOf(member));
    }
    // Moves the list out; each Validate calls it once, as its last step.
    std::vector<std::string> Take() { return std::move(m_faults); }

private:
    Language m_language;
    std::string_view m_spelling;
    std::vector<std::string> m_faults;
};

/// Checks that a given text is valid UTF-8; false (with the fault) when not.
/// The fault does not repeat the text, which could not be shown.
bool CheckUtf8(Faults& faults, const std::string& option, const std::optional<std::string>& value) {
    // An absent value passes, so only given text can fault.
    if (value && !IsValidUtf8(*value)) {
        faults.Add(kNotUtf8Text, {option});
        return false;
    }
    return true;
}

template <class Options, std::size_t N>
void CheckName(Faults& faults, const Options& options, std::optional<std::string> Options::*member,
               const std::array<NamedControl, N>& table,
               const std::array<std::string_view, N>& names) {
    // The spelled name is computed before the check, because both fault messages need it.
    const std::string option = faults.Name(member);
    const std::optional<std::string>& value = options.*member;
    // Returns before the name lookup when the text is not valid UTF-8, so an unknown-name message
    // never carries those bytes.
    if (!CheckUtf8(faults, option, value)) {
        return;
    }
    // The fault lists every accepted name, joined by ", ", after the text given.
    if (value && !Lookup(table, *value)) {
        faults.Add(kUnknownNameText, {option, *value, JoinNames(names)});
    }
}

/// A number typed into an entry: a whole decimal number (an optional sign,
/// then digits only) in the field's range. The page would read other texts
/// by its own rule (a leading number, or none at all, modulo 256 for the
/// HID code); they are refused, so that the number written is the one given.
template <class Options>
void CheckDecimalText(Faults& faults, const Options& options,
                      std::optional<std::string> Options::*member) {
    const std::string option = faults.Name(member);
    const std::optional<std::string>& value = options.*member;
    // Returns when the text is absent or not valid UTF-8; the second case has already been
    // reported.
    if (!CheckUtf8(faults, option, value) || !value) {
        return;
    }
    const ActionField<Options>& field = FieldOf(member);
    // "010" parses to 10; "0x10", "1.5" and "" give nullopt and fall into the same fault as a
    // number outside the range.
    const std::optional<std::int32_t> number = ParseWholeDecimal(*value);
    // The range comes from the field's own low and high, so one check serves --hid, --pixels and
    // --ticks.
    if (!number || *number < field.low || *number > field.high) {
        faults.Add(kDecimalRangeText,
                   {option, std::to_string(field.low), std::to_string(field.high), *value});
    }
}

/// The characters of a valid UTF-8 text: the bytes that start one.
std::size_t CharacterCount(std::string_view text) {
    // Counts every byte that is not a continuation byte (10xxxxxx): "é" (C3 A9) counts 1 and "ab"
    // counts 2. The text must already be valid UTF-8.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

template <class Options>
void CheckRange(Faults& faults, const Options& options, std::optional<int> Options::*member) {
    // For options already held as numbers: --fn 13 against a field range of 1 to 12 faults, with
    // "13" as the number given.
    const ActionField<Options>& field = FieldOf(member);
    if (const std::optional<int>& value = options.*member;
        value && (*value < field.low || *value > field.high)) {
        faults.Add(kOutOfRangeText, {faults.Name(member), std::to_string(field.low),
                                     std::to_string(field.high), std::to_string(*value)});
    }
}

/// A count given without its motion.
template <class Options>
void CheckMotionOf(Faults& faults, const Options& options,
                   std::optional<std::string> Options::*count,
                   std::optional<std::string> Options::*motion) {
    // --pixels given without --move faults here. A count whose motion is given but unknown passes
    // here; CheckName reports the unknown name.
    if (options.*count && !(options.*motion)) {
        faults.Add(kCountWithoutMotionText, {faults.Name(count), faults.Name(motion)});
    }
}

std::vector<std::string> Validate(const KeyboardOptions& options, Language language,
                                  std::string_view spelling) {
    using O = KeyboardOptions;
    Faults faults(language, spelling);
    // Each present source adds one, so any two or more give a single fault that names all five
    // options; each option is still checked on its own below.
    const int sources = int{options.key.has_value()} + int{options.function.has_value()} +
                        int{options.media.has_value()} + int{options.character.has_value()} +
                        int{options.hid.has_value()};
    if (sources > 1) {
        faults.Add(kTwoKeySourcesText,
                   {faults.Name(&O::key), faults.Name(&O::function), faults.Name(&O::media),
                    faults.Name(&O::character), faults.Name(&O::hid)});
    }
    CheckName(faults, options, &O::key, kKeys, kKeyNames);
    CheckName(faults, options, &O::media, kMedia, kMediaNames);
    // The spelled name is kept because both the UTF-8 check and the count fault use it.
    const std::string character = faults.Name(&O::character);
    if (CheckUtf8(faults, character, options.character) && options.character) {
        // An empty --char counts 0 and "ab" counts 2; each is refused with that count.
        if (const std::size_t count = CharacterCount(*options.character); count != 1) {
            faults.Add(kOneCharacterText, {character, std::to_string(count)});
        }
    }
    // --hid arrives as text and must be decimal, while --fn is already an int and needs only its
    // range checked.
    CheckDecimalText(faults, options, &O::hid);
    CheckRange(faults, options, &O::function);
    return faults.Take();
}

std::vector<std::string> Validate(const MouseOptions& options, Language language,
                                  std::string_view spelling) {
    using O = MouseOptions;
    Faults faults(language, spelling);
    // Both motions given add one fault, and every check below still runs.
    if (options.move && options.wheel) {
        faults.Add(kTwoMotionsText, {faults.Name(&O::move), faults.Name(&O::wheel)});
    }
    CheckMotionOf(faults, options, &O::pixels, &O::move);
    CheckMotionOf(faults, options, &O::ticks, &O::wheel);
    CheckName(faults, options, &O::move, kMoves, kMoveNames);
    CheckName(faults, options, &O::wheel, kWheels, kWheelNames);
    CheckDecimalText(faults, options, &O::pixels);
    CheckDecimalText(faults, options, &O::ticks);
    return faults.Take();
}

std::vector<std::string> Validate(const GamepadOptions& options, Language language,
                                  std::string_view spelling) {
    Faults faults(language, spelling);
    // A gamepad action has only its button to check.
    CheckRange(faults, options, &GamepadOptions::button);
    return faults.Take();
}

/// What an entry keeps of `typed`. A text of at most kEntryTextLimit bytes
/// fits whatever it holds (no character takes more UTF-16 units than bytes).
std::string EntryText(const std::string& typed) {
    // At most kEntryTextLimit bytes is also at most that many UTF-16 units, so the text is kept
    // whole without scanning it.
    if (typed.size() <= kEntryTextLimit) {
        return typed;
    }
    // Longer texts keep their longest prefix of whole characters that fits in kEntryTextLimit
    // UTF-16 units.
    return std::string(Utf8PrefixWithinUtf16Units(typed, kEntryTextLimit));
}

// Cuts in place; an absent text stays absent.
void FitToEntry(std::optional<std::string>& text) {
    if (text) {
        *text = EntryText(*text);
    }
}

/// Checks `id` and unchecks the others of `group`, as a click on an automatic
/// radio button does.
void ClickRadio(ControlStates& states, int id, std::initializer_list<int> group) {
    // Unchecks the whole group first, so `id` ends up checked even when it is one of the group.
    for (int other : group) {
        states.checked.erase(other);
    }
    states.checked.insert(id);
}

// Clears every id from first to last inclusive, then checks that group's none radio.
void ResetKeyGroup(ControlStates& states, int none, int first, int last) {
    for (int id = first; id <= last; ++id) {
        states.checked.erase(id);
    }
    states.checked.insert(none);
}

ControlStates StatesOf(const KeyboardOptions& options) {
    namespace ids = keyboard_ids;
    ControlStates states;
    // The modifier boxes are independent check boxes, so each one set is checked and none affects
    // the others.
    const std::pair<bool, int> modifiers[] = {{options.ctrl, ids::kCtrl},
                                              {options.alt, ids::kAlt},
                                              {options.shift, ids::kShift},
                                              {options.win, ids::kWin}};
    for (const auto& [set, id] : modifiers) {
        if (set) {
            states.checked.insert(id);
        }
    }

    // Pressing into an entry puts all three groups back to "无" and marks the
    // other entry's "无"; clicking a key radio marks both entries' "无".
    auto allGroupsToNone = [&states] {
        ResetKeyGroup(states, ids::kSpecialNone, ids::kSpecialFirst, ids::kSpecialLast);
        ResetKeyGroup(states, ids::kFunctionNone, ids::kFunctionFirst, ids::kFunctionLast);
        ResetKeyGroup(states, ids::kMediaNone, ids::kMediaFirst, ids::kMediaLast);
    };
    // Ids that FindKeyboardKey does not know are ignored, leaving the states as they were.
    auto clickKey = [&states](int id) {
        const KeyboardKey* key = FindKeyboardKey(id);
        if (key == nullptr) {
            return;
        }
        // The radio's own group: the click checks it and unchecks the rest.
        for (const KeyboardKey& other : KeyboardKeyTable()) {
            if (other.kind == key->kind) {
                states.checked.erase(other.controlId);
            }
        }
        // The two other key groups go back to their none radios.
        if (key->kind != KeyboardKeyKind::Special) {
            ResetKeyGroup(states, ids::kSpecialNone, ids::kSpecialFirst, ids::kSpecialLast);
        }
        if (key->kind != KeyboardKeyKind::Function) {
            ResetKeyGroup(states, ids::kFunctionNone, ids::kFunctionFirst, ids::kFunctionLast);
        }
        if (key->kind != KeyboardKeyKind::Multimedia) {
            ResetKeyGroup(states, ids::kMediaNone, ids::kMediaFirst, ids::kMediaLast);
        }
        // The none radio of the key's own group is unchecked, since one of its keys is now
        // checked.
        states.checked.erase(key->kind == KeyboardKeyKind::Special    ? ids::kSpecialNone
                             : key->kind == KeyboardKeyKind::Function ? ids::kFunctionNone
                                                                      : ids::kMediaNone);
        states.checked.insert(id);
        // Both entries' none marks are checked, as after a click on any key radio.
        states.checked.insert(ids::kCharEntryNone);
        states.checked.insert(ids::kHidEntryNone);
    };

    // Only the first source present is used, in the order key, fn, media, char, hid; validation
    // refuses more than one.
    if (options.key) {
        if (const std::optional<int> id = Lookup(kKeys, *options.key)) {
            clickKey(*id);
        }
    } else if (options.function) {
        // F1 maps to kFunctionFirst and F12 to kFunctionFirst + 11. A number outside 1 to 12
        // clicks no key, leaving only the modifiers checked.
        if (*options.function >= 1 && *options.function <= 12) {
            clickKey(ids::kFunctionFirst + *options.function - 1);
        }
    } else if (options.media) {
        if (const std::optional<int> id = Lookup(kMedia, *options.media)) {
            clickKey(*id);
        }
    } else if (options.character) {
        allGroupsToNone();
        states.checked.erase(ids::kCharEntryNone);
        states.checked.insert(ids::kHidEntryNone);
        // The entry receives the typed text cut to what an entry holds.
        states.texts[ids::kCharEntry] = EntryText(*options.character);
    } else if (options.hid) {
        allGroupsToNone();
        states.checked.insert(ids::kCharEntryNone);
        states.checked.erase(ids::kHidEntryNone);
        // The HID text is stored as typed, not parsed; the page's encoder reads it.
        states.texts[ids::kHidEntry] = EntryText(*options.hid);
    } else {
        // A click on the multimedia "无": its handler sets the other two
        // groups back to "无" as well.
        allGroupsToNone();
        states.checked.insert(ids::kCharEntryNone);
        states.checked.insert(ids::kHidEntryNone);
    }
    return states;
}

ControlStates StatesOf(const MouseOptions& options) {
    namespace ids = mouse_ids;
    ControlStates states;
    if (options.left) {
        states.checked.insert(ids::kLeftButton);
    }
    if (options.middle) {
        states.checked.insert(ids::kMiddleButton);
    }
    if (options.right) {
        states.checked.insert(ids::kRightButton);
    }

    // The move radios and the wheel's none radio act as a single radio group here, so checking one
    // unchecks the others.
    const auto group = {ids::kNoMove,   ids::kMoveLeft,  ids::kMoveUp,
                        ids::kMoveDown, ids::kMoveRight, ids::kNoWheel};
    std::optional<int> field;
    std::optional<int> wheelItem;
    // When both motions are given, --move wins and --wheel is not looked at.
    if (options.move) {
        field = Lookup(kMoves, *options.move);
    } else if (options.wheel) {
        wheelItem = Lookup(kWheels, *options.wheel);
    }

    // `field` is nullopt when no move was given or its name is unknown; the same holds for
    // `wheelItem`, and either way the last branch runs.
    if (field) {
        // A press in the pixel field checks its direction and the wheel's "无".
        for (const MouseMove& move : MouseMoveTable()) {
            // MouseMoveTable links each pixel field to its direction radio; only the radio whose
            // field matches gets checked.
            if (move.fieldId == *field) {
                ClickRadio(states, move.radioId, group);
            }
        }
        states.checked.insert(ids::kNoWheel);
        // Without --pixels the field gets an empty text, which the header describes as a count of
        // 0.
        states.texts[*field] = EntryText(options.pixels.value_or(std::string()));
    } else if (wheelItem) {
        // Checking the move's none radio unchecks the wheel's none radio in the shared group,
        // which leaves the wheel active.
        ClickRadio(states, ids::kNoMove, group);
        states.comboSelection = *wheelItem;
        states.texts[ids::kWheelTicks] = EntryText(options.ticks.value_or(std::string()));
    } else {
        // Neither motion (or an unknown name): the wheel's none radio is checked and every move
        // radio, the move's none included, is unchecked.
        ClickRadio(states, ids::kNoWheel, group);
    }
    return states;
}

ControlStates StatesOf(const GamepadOptions& options) {
    ControlStates states;
    // Button N checks kFirstButton + N - 1, so 1 gives kFirstButton and 8 gives kFirstButton + 7;
    // an absent or out-of-range button checks kNone.
    if (options.button && *options.button >= 1 && *options.button <= 8) {
        states.checked.insert(gamepad_ids::kFirstButton + *options.button - 1);
    } else {
        states.checked.insert(gamepad_ids::kNone);
    }
    return states;
}

}  // namespace

// {"up", "down"} gives "up, down"; an empty span gives an empty string.
std::string JoinNames(std::span<const std::string_view> names) {
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty()) {
            list += ", ";
        }
        list += name;
    }
    return list;
}

// The spans view static constexpr arrays, so they stay valid for the whole run.
std::span<const std::string_view> KeyNames() {
    return kKeyNames;
}
std::span<const std::string_view> MediaNames() {
    return kMediaNames;
}
std::span<const std::string_view> MoveDirections() {
    return kMoveNames;
}
std::span<const std::string_view> WheelDirections() {
    return kWheelNames;
}

ActionType TypeOf(const ActionOptions& options) {
    return std::visit(Overloaded{
                          [](const KeyboardOptions&) { return ActionType::Keyboard; },
                          [](const MouseOptions&) { return ActionType::Mouse; },
                          [](const GamepadOptions&) { return ActionType::Gamepad; },
                      },
                      options);
}

std::vector<std::string> ValidateActionOptions(const ActionOptions& options, Language language,
                                               std::string_view spelling) {
    // The generic lambda picks the Validate overload matching the variant's current alternative;
    // sound options give an empty vector.
    return std::visit(
        [language, spelling](const auto& kind) { return Validate(kind, language, spelling); },
        options);
}

// Takes the options by value and returns the cut copy; a gamepad action has no text to cut.
ActionOptions FitToEntries(ActionOptions options) {
    std::visit(Overloaded{
                   [](KeyboardOptions& keyboard) {
                       FitToEntry(keyboard.character);
                       FitToEntry(keyboard.hid);
                   },
                   [](MouseOptions& mouse) {
                       FitToEntry(mouse.pixels);
                       FitToEntry(mouse.ticks);
                   },
                   [](GamepadOptions&) {},
               },
               options);
    return options;
}

ControlStates ToControlStates(const ActionOptions& options) {
    // Dispatches to the StatesOf overload for the current alternative.
    return std::visit([](const auto& kind) { return StatesOf(kind); }, options);
}

ComposedAction ComposeAction(const ActionOptions& options, Reporter& reporter) {
    // `code` is value-initialised to zeros before the encoder writes into it.
    ComposedAction action;
    action.type = TypeOf(options);
    const ControlStates states = ToControlStates(options);
    switch (action.type) {
        case ActionType::Keyboard:
            action.result = EncodeKeyboardAction(states, action.code, reporter);
            break;
        case ActionType::Mouse:
            action.result = EncodeMouseAction(states, action.code, reporter);
            break;
        case ActionType::Gamepad:
            // The gamepad encoder takes no reporter, so nothing is reported for a gamepad action.
            action.result = EncodeGamepadAction(states, action.code);
            break;
    }
    return action;
}

}  // namespace vantrel
