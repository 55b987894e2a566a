#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/ActionOptionsCli.h"
#include "cli/Cli.h"

namespace vantrel::cli {

namespace {

/// Raises the validation faults of `options` as one usage error, else hands
/// them on as the page's entries hold them.
void Deliver(const ActionOptions& options, Language language, const ActionHandler& onAction) {
    const std::vector<std::string> faults = ValidateActionOptions(options, language);
    if (!faults.empty()) {
        std::string message;
        for (const std::string& fault : faults) {
            if (!message.empty()) {
                message += "; ";
            }
            message += fault;
        }
        throw CLI::ValidationError(message);
    }
    onAction(FitToEntries(options));
}

/// A text option whose value is kept as typed; `given` tells afterwards
/// whether it was on the command line.
struct TextOption {
    std::string value;
    CLI::Option* given = nullptr;

    std::optional<std::string> Get() const {
        return given->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
    }
};

struct NumberOption {
    int value = 0;
    CLI::Option* given = nullptr;

    std::optional<int> Get() const {
        return given->count() > 0 ? std::optional<int>(value) : std::nullopt;
    }
};

void AddKeyboard(CLI::App& command, Language language, const ActionHandler& onAction) {
    struct Values {
        KeyboardOptions flags;
        TextOption key, media, character, hid;
        NumberOption function;
    };
    auto values = std::make_shared<Values>();
    CLI::App* sub = command.add_subcommand(
        "keyboard", "A keyboard action: modifiers with at most one key, character or HID code");
    sub->add_flag("--ctrl", values->flags.ctrl, "Check Ctrl");
    sub->add_flag("--alt", values->flags.alt, "Check Alt");
    sub->add_flag("--shift", values->flags.shift, "Check Shift");
    sub->add_flag("--win", values->flags.win, "Check WIN");
    values->key.given =
        sub->add_option("--key", values->key.value, "Click a special key: " + JoinNames(KeyNames()))
            ->type_name("NAME");
    values->function.given =
        sub->add_option("--fn", values->function.value, "Click function key F1-F12")
            ->type_name(RangeName(1, 12))
            ->check(IntegerRange(1, 12, language));
    values->media.given = sub->add_option("--media", values->media.value,
                                          "Click a multimedia key: " + JoinNames(MediaNames()))
                              ->type_name("NAME");
    values->character.given =
        sub->add_option("--char", values->character.value,
                        "Click into the character entry and type TEXT (its first character "
                        "is encoded)")
            ->type_name("TEXT");
    values->hid.given = sub->add_option("--hid", values->hid.value,
                                        "Click into the HID-code entry and type TEXT (a decimal "
                                        "usage, modulo 256)")
                            ->type_name("TEXT");
    sub->callback([values, language, onAction] {
        KeyboardOptions options = values->flags;
        options.key = values->key.Get();
        options.function = values->function.Get();
        options.media = values->media.Get();
        options.character = values->character.Get();
        options.hid = values->hid.Get();
        Deliver(options, language, onAction);
    });
}

void AddMouse(CLI::App& command, Language language, const ActionHandler& onAction) {
    struct Values {
        MouseOptions flags;
        TextOption move, pixels, wheel, ticks;
    };
    auto values = std::make_shared<Values>();
    CLI::App* sub = command.add_subcommand(
        "mouse", "A mouse action: buttons with at most one pointer move or wheel motion");
    sub->add_flag("--left", values->flags.left, "Check the left button");
    sub->add_flag("--middle", values->flags.middle, "Check the middle button");
    sub->add_flag("--right", values->flags.right, "Check the right button");
    values->move.given = sub->add_option("--move", values->move.value,
                                         "Press in a pixel field: " + JoinNames(MoveDirections()))
                             ->type_name("DIRECTION");
    values->pixels.given = sub->add_option("--pixels", values->pixels.value,
                                           "Type TEXT into the pixel field of --move (at most 127)")
                               ->type_name("TEXT");
    values->wheel.given = sub->add_option("--wheel", values->wheel.value,
                                          "Turn the wheel: " + JoinNames(WheelDirections()))
                              ->type_name("DIRECTION");
    values->ticks.given = sub->add_option("--ticks", values->ticks.value,
                                          "Type TEXT into the tick field of --wheel (at most 127)")
                              ->type_name("TEXT");
    sub->callback([values, language, onAction] {
        MouseOptions options = values->flags;
        options.move = values->move.Get();
        options.pixels = values->pixels.Get();
        options.wheel = values->wheel.Get();
        options.ticks = values->ticks.Get();
        Deliver(options, language, onAction);
    });
}

void AddGamepad(CLI::App& command, Language language, const ActionHandler& onAction) {
    auto button = std::make_shared<NumberOption>();
    CLI::App* sub = command.add_subcommand("gamepad", "A gamepad action: one of eight buttons");
    button->given =
        sub->add_option("--button", button->value, "Click button N (1-8); without it, none")
            ->type_name(RangeName(1, 8))
            ->check(IntegerRange(1, 8, language));
    sub->callback([button, language, onAction] {
        Deliver(GamepadOptions{button->Get()}, language, onAction);
    });
}

std::string Hex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

}  // namespace

void AddActionSubcommands(CLI::App& command, Language language, ActionHandler onAction) {
    command.require_subcommand(1);
    AddKeyboard(command, language, onAction);
    AddMouse(command, language, onAction);
    AddGamepad(command, language, onAction);
}

void AddEncodeCommands(CLI::App& app, CliContext& context) {
    CLI::App* encode = app.add_subcommand(
        "encode",
        "Print the code bytes (hex) and the description of an action, as the editor page "
        "composes it");
    AddActionSubcommands(*encode, context.language, [&context](const ActionOptions& options) {
        const ComposedAction action = ComposeAction(options, context.reporter);
        if (action.result.refused) {
            // The page's message is already on the error stream.
            context.exitCode = kExitFailed;
            return;
        }
        context.out << Hex(action.code[0]) << ' ' << Hex(action.code[1]) << ' '
                    << action.result.description << '\n';
        context.exitCode = kExitOk;
    });
}

}  // namespace vantrel::cli
