#include "cli/Cli.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "core/MessageText.h"
#include "core/TextNumber.h"
#include "core/Utf8.h"
#include "core/Version.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kAppDescription =
    VANTREL_TRANSLATE_NOOP("Cli", "Vantrel 按键模块配置工具");
constexpr std::string_view kHelpFlagText = VANTREL_TRANSLATE_NOOP("Cli", "显示此帮助并退出");
constexpr std::string_view kSimulateText =
    VANTREL_TRANSLATE_NOOP("Cli", "使用模拟模块，其存储器保存在此文件中（256 字节的原始映像）");
constexpr std::string_view kConfigText = VANTREL_TRANSLATE_NOOP("Cli", "使用此配置文件");
constexpr std::string_view kLangText = VANTREL_TRANSLATE_NOOP(
    "Cli", "所有文字的语言：zh（中文，默认）或 en（英文）；未给出时取环境变量 VANTREL_LANG");
constexpr std::string_view kLanguageUnknownText =
    VANTREL_TRANSLATE_NOOP("Cli", "没有这种语言的文字：%1（可用 zh 或 en）");
constexpr std::string_view kEnvironmentLanguageUnknownText =
    VANTREL_TRANSLATE_NOOP("Cli", "环境变量 VANTREL_LANG 要求的语言没有文字：%1；仍用中文");
constexpr std::string_view kNotUtf8Text = VANTREL_TRANSLATE_NOOP("Cli", "不是有效的 UTF-8 文本");
constexpr std::string_view kVersionHelpText =
    VANTREL_TRANSLATE_NOOP("Cli", "显示程序名称和版本后退出");
//: %1 and %2 are the smallest and the largest value, %3 what was given.
constexpr std::string_view kIntegerRangeText =
    VANTREL_TRANSLATE_NOOP("Cli", "须为 %1 到 %2 之间的整数，不能是“%3”");
//: The same for a value that is not valid UTF-8, which is not repeated.
constexpr std::string_view kIntegerRangeBareText =
    VANTREL_TRANSLATE_NOOP("Cli", "须为 %1 到 %2 之间的整数");

// The words CLI11 puts into help texts, and the value names of the options.
constexpr std::string_view kUsageLabel = VANTREL_TRANSLATE_NOOP("Cli", "用法");
constexpr std::string_view kOptionsLabel = VANTREL_TRANSLATE_NOOP("Cli", "选项");
constexpr std::string_view kCommandLabel = VANTREL_TRANSLATE_NOOP("Cli", "命令");
constexpr std::string_view kPositionalsLabel = VANTREL_TRANSLATE_NOOP("Cli", "参数");
constexpr std::string_view kOptionsPlaceholder = VANTREL_TRANSLATE_NOOP("Cli", "可选项");
constexpr std::string_view kCommandPlaceholder = VANTREL_TRANSLATE_NOOP("Cli", "一个命令");
constexpr std::string_view kNeedsLabel = VANTREL_TRANSLATE_NOOP("Cli", "需要");
constexpr std::string_view kExcludesLabel = VANTREL_TRANSLATE_NOOP("Cli", "不能与之同用");
constexpr std::string_view kRequiredLabel = VANTREL_TRANSLATE_NOOP("Cli", "（必需）");
constexpr std::string_view kFileValue = VANTREL_TRANSLATE_NOOP("Cli", "文件");
constexpr std::string_view kLanguageValue = VANTREL_TRANSLATE_NOOP("Cli", "语言");

// What went wrong on the command line, in the tool's words.
constexpr std::string_view kUnexpectedText = VANTREL_TRANSLATE_NOOP("Cli", "多余的参数：%1");
constexpr std::string_view kMissingOptionText = VANTREL_TRANSLATE_NOOP("Cli", "缺少必需的 %1");
constexpr std::string_view kMissingCommandText =
    VANTREL_TRANSLATE_NOOP("Cli", "缺少命令：请给出一个命令");
constexpr std::string_view kUnreadableValueText = VANTREL_TRANSLATE_NOOP("Cli", "无法理解的值：%1");
constexpr std::string_view kValueCountText =
    VANTREL_TRANSLATE_NOOP("Cli", "选项的值的个数不对：%1");
constexpr std::string_view kCommandLineText = VANTREL_TRANSLATE_NOOP("Cli", "命令行有误：%1");
constexpr std::string_view kFailedText = VANTREL_TRANSLATE_NOOP("Cli", "vantrel-cli 出错：%1");
constexpr std::string_view kOutputFailedText =
    VANTREL_TRANSLATE_NOOP("Cli", "无法写入标准输出，输出不完整");
//: %1 the system's reason, e.g. No space left on device.
constexpr std::string_view kOutputFailedBecauseText =
    VANTREL_TRANSLATE_NOOP("Cli", "无法写入标准输出（%1），输出不完整");

/// CLI11's help layout, with the columns counted as a terminal shows them:
/// a Chinese character takes two.
class ColumnFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override {
        return Row(make_option_name(option, positional) + make_option_opts(option),
                   make_option_desc(option));
    }
    std::string make_subcommand(const CLI::App* command) const override {
        return Row(command->get_display_name(true), command->get_description());
    }

private:
    std::string Row(const std::string& name, const std::string& description) const {
        const std::size_t width = get_column_width();
        const std::string indent(width, ' ');
        std::string row = "  " + name;
        const std::size_t used = DisplayWidth(row);
        if (!description.empty()) {
            row += used < width ? std::string(width - used, ' ') : "\n" + indent;
            for (const char c : description) {
                row += c;
                if (c == '\n') {
                    row += indent;
                }
            }
        }
        return row + '\n';
    }
};

/// The value of --lang anywhere on the command line ("--lang X" or
/// "--lang=X"; the last one counts), or nothing.
std::optional<std::string> LangOption(int argc, const char* const* argv) {
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--lang" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.rfind("--lang=", 0) == 0) {
            value = std::string(arg.substr(7));
        }
    }
    return value;
}

/// The text after the first ": " of a CLI11 message (the names the user
/// typed), or the whole message.
std::string AfterColon(const std::string& message) {
    const std::size_t colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

/// A command-line error in the run's language. CLI11 words its errors in
/// English; the tool says what they mean with the names the user typed.
std::string ParseErrorText(const CLI::ParseError& error, const CliContext& context) {
    const std::string message = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        return context.Tr(kUnexpectedText, {AfterColon(message)});
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        const std::string suffix = " is required";
        // "--option is required", "FILE is required"; else a command is missing.
        if (message.size() > suffix.size() &&
            message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const std::string name = message.substr(0, message.size() - suffix.size());
            if (name.find(' ') == std::string::npos) {
                return context.Tr(kMissingOptionText, {name});
            }
        }
        return context.Tr(kMissingCommandText);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        return context.Tr(kUnreadableValueText, {AfterColon(message)});
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return context.Tr(kValueCountText, {message.substr(0, message.find(':'))});
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        // "--option: why", the reason being the tool's own text.
        return message;
    }
    return context.Tr(kCommandLineText, {message});
}

/// Puts the run's language into the help: CLI11's own words, and the groups
/// of the options and commands that took CLI11's default group names.
void TranslateHelp(CLI::App& app, const CliContext& context) {
    for (CLI::Option* option : app.get_options()) {
        if (option->get_group() == "Options") {
            option->group(context.Tr(kOptionsLabel));
        }
    }
    for (CLI::App* command : app.get_subcommands({})) {
        if (command->get_group() == "Subcommands") {
            command->group(context.Tr(kCommandLabel));
        }
        TranslateHelp(*command, context);
    }
}

void SetHelpLabels(CLI::App& app, const CliContext& context) {
    const std::shared_ptr<CLI::FormatterBase> formatter = app.get_formatter();
    formatter->label("Usage", context.Tr(kUsageLabel));
    formatter->label("OPTIONS", context.Tr(kOptionsPlaceholder));
    formatter->label("SUBCOMMAND", context.Tr(kCommandPlaceholder));
    formatter->label("SUBCOMMANDS", context.Tr(kCommandPlaceholder));
    formatter->label("Positionals", context.Tr(kPositionalsLabel));
    formatter->label("REQUIRED", context.Tr(kRequiredLabel));
    formatter->label("Needs", context.Tr(kNeedsLabel));
    formatter->label("Excludes", context.Tr(kExcludesLabel));
}

/// Every long option name of `app` and its subcommands that takes values,
/// with the number of values it takes.
void CollectValueOptions(const CLI::App& app, std::map<std::string, int>& names) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional() || option->get_type_size_max() == 0) {
            continue;  // a positional or a flag
        }
        const int count = std::max(1, option->get_items_expected_min());
        for (const std::string& name : option->get_lnames()) {
            names.emplace(name, count);
        }
    }
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        CollectValueOptions(*sub, names);
    }
}

}  // namespace

CLI::Validator Utf8Text(Language language) {
    return CLI::Validator(
        [language](const std::string& text) {
            return IsValidUtf8(text) ? std::string()
                                     : std::string(Translate(language, "Cli", kNotUtf8Text));
        },
        "", "Utf8Text");
}

namespace {

/// The check of a whole decimal number from `low` to `high` that rewrites
/// the text it accepts in plain decimal (see DecimalOption).
CLI::Validator DecimalRange(int low, int high, Language language) {
    return CLI::Validator(
        [low, high, language](std::string& text) {
            const std::optional<std::int32_t> value = ParseWholeDecimal(text);
            if (value && *value >= low && *value <= high) {
                text = std::to_string(*value);
                return std::string();
            }
            if (!IsValidUtf8(text)) {
                return FillMessage(Translate(language, "Cli", kIntegerRangeBareText),
                                   {std::to_string(low), std::to_string(high)});
            }
            return FillMessage(Translate(language, "Cli", kIntegerRangeText),
                               {std::to_string(low), std::to_string(high), text});
        },
        "", "DecimalRange");
}

}  // namespace

CLI::Option* DecimalOption(CLI::Option* option, int low, int high, Language language) {
    // A transform runs before the conversion and may change the text; a
    // check would work on a copy and leave the conversion the text as given.
    return option->type_name(RangeName(low, high))->transform(DecimalRange(low, high, language));
}

std::string RangeName(int low, int high) {
    return std::to_string(low) + "-" + std::to_string(high);
}

std::vector<std::string> SpellOutEmptyValues(const std::vector<std::string>& args,
                                             const std::map<std::string, int>& valueOptions) {
    std::vector<std::string> spelled;
    int valuesLeft = 0;  // values of the option before, given as separate arguments
    bool positionalOnly = false;
    for (const std::string& arg : args) {
        if (valuesLeft > 0) {
            --valuesLeft;
            spelled.push_back(arg);
            continue;
        }
        positionalOnly = positionalOnly || arg == "--";
        if (positionalOnly || arg.size() <= 2 || arg.compare(0, 2, "--") != 0) {
            spelled.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const auto option = valueOptions.find(arg.substr(2, equals - 2));
        if (option != valueOptions.end()) {
            if (equals == std::string::npos) {
                valuesLeft = option->second;
            } else if (equals + 1 == arg.size()) {
                spelled.push_back(arg.substr(0, equals));
                spelled.emplace_back();
                continue;
            }
        }
        spelled.push_back(arg);
    }
    return spelled;
}

namespace {

/// The run's language as RunCommand chooses it; Chinese where it would not
/// say.
Language RunLanguage(int argc, const char* const* argv) {
    if (const std::optional<std::string> lang = LangOption(argc, argv)) {
        return LanguageFromName(*lang).value_or(Language::Chinese);
    }
    if (const char* environment = std::getenv("VANTREL_LANG")) {
        return LanguageFromName(environment).value_or(Language::Chinese);
    }
    return Language::Chinese;
}

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // The language is known before anything is said, help texts included.
    Language language = Language::Chinese;
    std::optional<std::string> languageProblem;
    if (const std::optional<std::string> lang = LangOption(argc, argv)) {
        const std::optional<Language> chosen = LanguageFromName(*lang);
        if (!chosen) {
            const CliContext context(out, err, language);
            err << context.Tr(kLanguageUnknownText, {*lang}) << '\n';
            return kExitUsage;
        }
        language = *chosen;
    } else if (const char* environment = std::getenv("VANTREL_LANG")) {
        const std::optional<Language> chosen = LanguageFromName(environment);
        if (chosen) {
            language = *chosen;
        } else {
            languageProblem = environment;
        }
    }

    CliContext context(out, err, language);
    if (languageProblem) {
        err << context.Tr(kEnvironmentLanguageUnknownText, {*languageProblem}) << '\n';
    }
    CLI::App app{context.Tr(kAppDescription), "vantrel-cli"};
    app.formatter(std::make_shared<ColumnFormatter>());
    // The same options on every platform: CLI11 would take "/NAME" on
    // Windows as an option, and so a path written with forward slashes.
    app.allow_windows_style_options(false);
    SetHelpLabels(app, context);
    app.set_help_flag("-h,--help", context.Tr(kHelpFlagText));
    app.set_version_flag("--version", "vantrel-cli " + std::string(kProjectVersion),
                         context.Tr(kVersionHelpText));
    app.require_subcommand(1);
    // The global options may also come after the command.
    app.fallthrough();
    std::string langValue;
    app.add_option("--lang", langValue, context.Tr(kLangText))
        ->type_name(context.Tr(kLanguageValue));
    app.add_option("--simulate", context.simulateFile, context.Tr(kSimulateText))
        ->type_name(context.Tr(kFileValue));
    app.add_option("--config", context.configFile, context.Tr(kConfigText))
        ->type_name(context.Tr(kFileValue));
    AddVirtualModuleOptions(app, context);

    AddDeviceCommands(app, context);
    AddReadCommands(app, context);
    AddEncodeCommands(app, context);
    AddConfigCommands(app, context);
    AddProfileCommands(app, context);
    TranslateHelp(app, context);

    try {
        std::map<std::string, int> valueOptions;
        CollectValueOptions(app, valueOptions);
        std::vector<std::string> args = SpellOutEmptyValues(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), valueOptions);
        // The parser takes the arguments last first.
        std::reverse(args.begin(), args.end());
        app.parse(std::move(args));
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            // --help and --version: CLI11 prints them.
            app.exit(error, out, err);
            return kExitOk;
        }
        // A refused request prints its refusal and nothing else.
        err << ParseErrorText(error, context) << '\n';
        return kExitUsage;
    } catch (const std::exception& error) {
        // Whatever a library or the standard library could not do ends the
        // command with a message, never with an abort.
        err << context.Tr(kFailedText, {error.what()}) << '\n';
        return kExitFailed;
    }
    return context.exitCode;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const OutputFlush& flushOut) {
    const int status = RunCommand(argc, argv, out, err);
    // Once, for every command: output that did not reach its file is a failure.
    std::optional<std::string> failure;
    if (flushOut) {
        failure = flushOut();
    } else if (!out.flush()) {
        failure = std::string();
    }
    if (!failure) {
        return status;
    }
    const Language language = RunLanguage(argc, argv);
    err << (failure->empty() ? CliText(language, kOutputFailedText)
                             : CliText(language, kOutputFailedBecauseText, {*failure}))
        << '\n';
    return kExitFailed;
}

}  // namespace vantrel::cli
