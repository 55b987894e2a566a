// Fuzzes the action encoders with arbitrary texts, names and flags. The input
// is text, one item a line; "\n" inside a value stands for a line break.
//
//   keyboard | mouse | gamepad      (first line) the action vocabulary: each
//                                   later line is a flag (ctrl, alt, shift,
//                                   win, left, middle, right) or NAME=TEXT
//                                   (key, fn, media, char, hid, move, pixels,
//                                   wheel, ticks, button; fn and button are
//                                   numbers by the leading-integer rule)
//   anything else                   the three pages' encoders on control
//                                   states: each later line is a control id
//                                   (checked), ID=TEXT (the entry's text) or
//                                   list=N (the list's selection)
//
// Besides crashes and sanitizer findings it checks the encoders' promises:
// - options the vocabulary accepts compose an action of their own type; only
//   the mouse page refuses, with exactly one message and no description, and
//   an action that is not refused shows no message;
// - the options cut to what the entries hold are accepted too and compose the
//   same code bytes;
// - the keyboard and gamepad pages never refuse, whatever their states;
// - a typed character only ever adds bits to code byte 0.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Gbk.h"
#include "core/Reporter.h"
#include "core/TextNumber.h"
#include "editors/ActionOptions.h"
#include "editors/GamepadAction.h"
#include "editors/KeyboardAction.h"
#include "editors/MouseAction.h"

namespace {

using namespace vantrel;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// The input's lines, with "\n" in them turned into line breaks.
std::vector<std::string> Lines(std::string_view input) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\n') {
            lines.emplace_back();
        } else if (input[i] == '\\' && i + 1 < input.size() && input[i + 1] == 'n') {
            lines.back() += '\n';
            ++i;
        } else {
            lines.back() += input[i];
        }
    }
    return lines;
}

struct Item {
    std::string name;
    std::optional<std::string> value;  ///< after the first '='
};

Item Split(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return {line, std::nullopt};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

ActionOptions Options(std::string_view kind, const std::vector<std::string>& lines) {
    KeyboardOptions keyboard;
    MouseOptions mouse;
    GamepadOptions gamepad;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [name, value] = Split(lines[i]);
        if (!value) {
            keyboard.ctrl = keyboard.ctrl || name == "ctrl";
            keyboard.alt = keyboard.alt || name == "alt";
            keyboard.shift = keyboard.shift || name == "shift";
            keyboard.win = keyboard.win || name == "win";
            mouse.left = mouse.left || name == "left";
            mouse.middle = mouse.middle || name == "middle";
            mouse.right = mouse.right || name == "right";
        } else if (name == "key") {
            keyboard.key = value;
        } else if (name == "fn") {
            keyboard.function = ParseLeadingInteger(*value);
        } else if (name == "media") {
            keyboard.media = value;
        } else if (name == "char") {
            keyboard.character = value;
        } else if (name == "hid") {
            keyboard.hid = value;
        } else if (name == "move") {
            mouse.move = value;
        } else if (name == "pixels") {
            mouse.pixels = value;
        } else if (name == "wheel") {
            mouse.wheel = value;
        } else if (name == "ticks") {
            mouse.ticks = value;
        } else if (name == "button") {
            gamepad.button = ParseLeadingInteger(*value);
        }
    }
    if (kind == "keyboard") {
        return keyboard;
    }
    if (kind == "mouse") {
        return mouse;
    }
    return gamepad;
}

void FuzzVocabulary(const ActionOptions& options) {
    const std::vector<std::string> faults = ValidateActionOptions(options, Language::English);
    ToControlStates(options);  // skips what it does not know
    if (!faults.empty()) {
        return;
    }
    RecordingReporter messages;
    const ComposedAction composed = ComposeAction(options, messages);
    Check(composed.type == TypeOf(options));
    if (composed.result.refused) {
        // A count outside 0-127 leaves nothing to show; a character without
        // a key usage leaves its whole action to show.
        Check(messages.Messages().size() == 1);
        Check(composed.type == ActionType::Mouse
                  ? composed.result.description.empty() && !composed.result.showable
                  : composed.type == ActionType::Keyboard && composed.result.showable);
    } else {
        Check(messages.Messages().empty());
    }

    const ActionOptions fitted = FitToEntries(options);
    Check(ValidateActionOptions(fitted, Language::English).empty());
    RecordingReporter fittedMessages;
    const ComposedAction again = ComposeAction(fitted, fittedMessages);
    Check(again.type == composed.type && again.code == composed.code &&
          again.result.refused == composed.result.refused);
}

void FuzzPages(const std::vector<std::string>& lines) {
    ControlStates states;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [name, value] = Split(lines[i]);
        if (name == "list") {
            states.comboSelection = ParseLeadingInteger(value.value_or(std::string()));
        } else if (value) {
            states.texts[ParseLeadingInteger(name)] = *value;
        } else {
            states.checked.insert(ParseLeadingInteger(name));
        }
    }

    CodeBytes code{};
    RecordingReporter keyboardMessages;
    const ActionResult keyboard = EncodeKeyboardAction(states, code, keyboardMessages);
    Check(keyboardMessages.Messages().size() == (keyboard.refused ? 1u : 0u));
    Check(keyboard.refused == keyboard.showable);
    Check(!EncodeGamepadAction(states, code).refused);

    RecordingReporter messages;
    code = {};
    const ActionResult mouse = EncodeMouseAction(states, code, messages);
    Check(messages.Messages().size() == (mouse.refused ? 1u : 0u));
    Check(!mouse.refused || mouse.description.empty());

    for (const auto& [id, text] : states.texts) {
        if (const std::optional<std::uint8_t> first = FirstGbkByte(text)) {
            CodeBytes typed = {static_cast<std::uint8_t>(id), 0};
            const std::uint8_t before = typed[0];
            CharToUsage(*first, typed);
            Check((typed[0] & before) == before);
        }
        if (const std::optional<std::string> gbk = Utf8ToGbk(text)) {
            (void)GbkToUtf8(*gbk);
        }
        (void)GbkToUtf8(text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string& kind = lines.front();
    if (kind == "keyboard" || kind == "mouse" || kind == "gamepad") {
        FuzzVocabulary(Options(kind, lines));
    } else {
        FuzzPages(lines);
    }
    return 0;
}
