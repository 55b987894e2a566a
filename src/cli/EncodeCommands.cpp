/*
 * Builds the keyboard, mouse and gamepad action subcommands and the encode command that shows what
 * an action encodes to. AddActionSubcommands attaches the three kinds to any command and hands
 * each parsed action to the given handler. Each kind keeps its parsed values in a shared struct.
 * Its callback gathers them into the vocabulary's options struct, validates it and passes the
 * FitToEntries form to the handler. Option names and number ranges come from the vocabulary's
 * fields through FieldOf and Spelled.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/ActionOptionsCli.h"
#include "cli/Cli.h"
#include "core/TextNumber.h"
#include "editors/ActionFields.h"

namespace vantrel::cli {

namespace {

// Help texts are translated with CliText or context.Tr when the options are added.
constexpr std::string_view kEncodeText = VANTREL_TRANSLATE_NOOP(
    "Cli", "按编辑页面的组合方式，显示一个动作的两个代码字节（十六进制）和说明");
constexpr std::string_view kKeyboardText =
    VANTREL_TRANSLATE_NOOP("Cli", "键盘动作：修饰键，加至多一个按键、字符或 HID 码");
constexpr std::string_view kMouseText =
    VANTREL_TRANSLATE_NOOP("Cli", "鼠标动作：按键，加至多一个指针移动或滚轮动作");
constexpr std::string_view kGamepadText = VANTREL_TRANSLATE_NOOP("Cli", "游戏柄动作：八个按键之一");
//: %1 is the name of a modifier key.
constexpr std::string_view kCheckText = VANTREL_TRANSLATE_NOOP("Cli", "勾选 %1");
//: %1 lists the names.
constexpr std::string_view kKeyText = VANTREL_TRANSLATE_NOOP("Cli", "点选一个特殊键：%1");
constexpr std::string_view kFunctionText = VANTREL_TRANSLATE_NOOP("Cli", "点选功能键 F1-F12");
//: %1 lists the names.
constexpr std::string_view kMediaText = VANTREL_TRANSLATE_NOOP("Cli", "点选一个多媒体键：%1");
constexpr std::string_view kCharText = VANTREL_TRANSLATE_NOOP(
    "Cli", "点入字符输入框并键入这一个字符（没有对应按键用法码的字符不能写入）");
constexpr std::string_view kHidText =
    VANTREL_TRANSLATE_NOOP("Cli", "点入 HID 码输入框并键入此十进制用法码");
constexpr std::string_view kLeftText = VANTREL_TRANSLATE_NOOP("Cli", "勾选左键");
constexpr std::string_view kMiddleText = VANTREL_TRANSLATE_NOOP("Cli", "勾选中键");
constexpr std::string_view kRightText = VANTREL_TRANSLATE_NOOP("Cli", "勾选右键");
//: %1 lists the directions.
constexpr std::string_view kMoveText = VANTREL_TRANSLATE_NOOP("Cli", "按入一个像素输入框：%1");
constexpr std::string_view kPixelsText =
    VANTREL_TRANSLATE_NOOP("Cli", "在 --move 的像素输入框中键入此十进制数");
//: %1 lists the directions.
constexpr std::string_view kWheelText = VANTREL_TRANSLATE_NOOP("Cli", "转动滚轮：%1");
constexpr std::string_view kTicksText =
    VANTREL_TRANSLATE_NOOP("Cli", "在 --wheel 的格数输入框中键入此十进制数");
constexpr std::string_view kButtonText =
    VANTREL_TRANSLATE_NOOP("Cli", "点选第 N 个按键（1-8）；不给出时为“无”");
// These texts appear in help as the placeholder for an option's value.
constexpr std::string_view kNameValue = VANTREL_TRANSLATE_NOOP("Cli", "名称");
constexpr std::string_view kCharacterValue = VANTREL_TRANSLATE_NOOP("Cli", "字符");
constexpr std::string_view kDirectionValue = VANTREL_TRANSLATE_NOOP("Cli", "方向");

/// Raises the validation faults of `options` as one usage error, else hands
/// them on as the page's entries hold them.
void Deliver(const ActionOptions& options, Language language, const ActionHandler& onAction) {
    // All faults are joined with "; " into one usage error. For example, faults "a" and "b" give
    // "a; b". When any fault is found, the handler is not called.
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
    // The handler gets the options in the form the page's entries hold them, not as typed.
    onAction(FitToEntries(options));
}

/// A text option whose value is kept as typed; `given` tells afterwards
/// whether it was on the command line.
struct TextOption {
    std::string value;
    // Set to the option CLI11 returns when the option is added, and it must be set before Get is
    // called.
    CLI::Option* given = nullptr;

    std::optional<std::string> Get() const {
        // The count tells whether the option appeared, so an empty text that was given still
        // counts as a value and is not read as absent.
        return given->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
    }
};

// Works like TextOption for a number. The zero default is never handed on when the option is
// absent.
struct NumberOption {
    int value = 0;
    CLI::Option* given = nullptr;

    std::optional<int> Get() const {
        return given->count() > 0 ? std::optional<int>(value) : std::nullopt;
    }
};

/// The option of the vocabulary's field that keeps its value in `member`
/// ("--pixels").
template <class Options, class Member>
std::string OptionOf(Member Options::*member) {
    // The option name is derived from the field, so renaming a field's spelling renames its
    // option.
    return Spelled(kOptionSpelling, FieldOf(member));
}

/// Adds the option of the number field that keeps its value in `member`,
/// taking plain decimal in the field's range.
template <class Options, class Member, class Value>
CLI::Option* AddNumberOption(CLI::App& sub, Member Options::*member, Value& value,
                             const std::string& help, Language language) {
    const ActionField<Options>& field = FieldOf(member);
    // The number's range is the field's own low and high, checked as plain decimal by
    // DecimalOption.
    return DecimalOption(sub.add_option(Spelled(kOptionSpelling, field), value, help), field.low,
                         field.high, language);
}

void AddKeyboard(CLI::App& command, Language language, const ActionHandler& onAction) {
    // The four modifier flags are bound straight to a KeyboardOptions. The optional fields are
    // gathered in the callback from whether each option was given.
    struct Values {
        KeyboardOptions flags;
        TextOption key, media, character, hid;
        NumberOption function;
    };
    auto values = std::make_shared<Values>();
    CLI::App* sub = command.add_subcommand(std::string(ActionVocabulary<KeyboardOptions>::kName),
                                           CliText(language, kKeyboardText));
    sub->add_flag(OptionOf(&KeyboardOptions::ctrl), values->flags.ctrl,
                  CliText(language, kCheckText, {"Ctrl"}));
    sub->add_flag(OptionOf(&KeyboardOptions::alt), values->flags.alt,
                  CliText(language, kCheckText, {"Alt"}));
    sub->add_flag(OptionOf(&KeyboardOptions::shift), values->flags.shift,
                  CliText(language, kCheckText, {"Shift"}));
    sub->add_flag(OptionOf(&KeyboardOptions::win), values->flags.win,
                  CliText(language, kCheckText, {"WIN"}));
    values->key.given = sub->add_option(OptionOf(&KeyboardOptions::key), values->key.value,
                                        CliText(language, kKeyText, {JoinNames(KeyNames())}))
                            ->type_name(CliText(language, kNameValue));
    values->function.given =
        AddNumberOption(*sub, &KeyboardOptions::function, values->function.value,
                        CliText(language, kFunctionText), language);
    values->media.given = sub->add_option(OptionOf(&KeyboardOptions::media), values->media.value,
                                          CliText(language, kMediaText, {JoinNames(MediaNames())}))
                              ->type_name(CliText(language, kNameValue));
    values->character.given = sub->add_option(OptionOf(&KeyboardOptions::character),
                                              values->character.value, CliText(language, kCharText))
                                  ->type_name(CliText(language, kCharacterValue));
    values->hid.given = AddNumberOption(*sub, &KeyboardOptions::hid, values->hid.value,
                                        CliText(language, kHidText), language);
    // Combinations are not checked here, including several keys given at once. Deliver's
    // ValidateActionOptions decides them.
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
        // pixels and ticks are text holders even though AddNumberOption adds them. Their value is
        // the text as typed, after the decimal range check.
        TextOption move, pixels, wheel, ticks;
    };
    auto values = std::make_shared<Values>();
    CLI::App* sub = command.add_subcommand(std::string(ActionVocabulary<MouseOptions>::kName),
                                           CliText(language, kMouseText));
    sub->add_flag(OptionOf(&MouseOptions::left), values->flags.left, CliText(language, kLeftText));
    sub->add_flag(OptionOf(&MouseOptions::middle), values->flags.middle,
                  CliText(language, kMiddleText));
    sub->add_flag(OptionOf(&MouseOptions::right), values->flags.right,
                  CliText(language, kRightText));
    values->move.given =
        sub->add_option(OptionOf(&MouseOptions::move), values->move.value,
                        CliText(language, kMoveText, {JoinNames(MoveDirections())}))
            ->type_name(CliText(language, kDirectionValue));
    values->pixels.given = AddNumberOption(*sub, &MouseOptions::pixels, values->pixels.value,
                                           CliText(language, kPixelsText), language);
    values->wheel.given =
        sub->add_option(OptionOf(&MouseOptions::wheel), values->wheel.value,
                        CliText(language, kWheelText, {JoinNames(WheelDirections())}))
            ->type_name(CliText(language, kDirectionValue));
    values->ticks.given = AddNumberOption(*sub, &MouseOptions::ticks, values->ticks.value,
                                          CliText(language, kTicksText), language);
    // As with the keyboard, any option that was not given stays empty, and Deliver judges the
    // whole set.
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
    // The button is the only option. When it is absent, Get gives nullopt, which the help calls
    // none.
    auto button = std::make_shared<NumberOption>();
    CLI::App* sub = command.add_subcommand(std::string(ActionVocabulary<GamepadOptions>::kName),
                                           CliText(language, kGamepadText));
    button->given = AddNumberOption(*sub, &GamepadOptions::button, button->value,
                                    CliText(language, kButtonText), language);
    sub->callback([button, language, onAction] {
        Deliver(GamepadOptions{button->Get()}, language, onAction);
    });
}

}  // namespace

void AddActionSubcommands(CLI::App& command, Language language, ActionHandler onAction) {
    // Exactly one action kind is required here. A command may relax this after the call, as
    // write-key does.
    command.require_subcommand(1);
    AddKeyboard(command, language, onAction);
    AddMouse(command, language, onAction);
    AddGamepad(command, language, onAction);
}

void AddEncodeCommands(CLI::App& app, CliContext& context) {
    CLI::App* encode = app.add_subcommand("encode", context.Tr(kEncodeText));
    // The handler runs from the kind's callback, after Deliver has accepted the options.
    AddActionSubcommands(*encode, context.language, [&context](const ActionOptions& options) {
        const ComposedAction action = ComposeAction(options, context.reporter);
        // The page's message is already on the error stream. What the page
        // composed whole is shown all the same, that message its warning.
        if (action.result.refused && !action.result.showable) {
            context.exitCode = kExitFailed;
            return;
        }
        // Prints the hex text of the two code bytes, a space and the description, on one line.
        context.out << HexBytesText(action.code) << ' ' << action.result.description << '\n';
        context.exitCode = kExitOk;
    });
}

}  // namespace vantrel::cli
