#include "cli/Cli.h"

#include <algorithm>

#include "core/MessageText.h"
#include "core/TextNumber.h"
#include "core/Utf8.h"
#include "core/Version.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kVersionHelpText =
    VANTREL_TRANSLATE_NOOP("Cli", "显示程序名称和版本后退出");

//: %1 and %2 are the smallest and the largest value, %3 what was given.
constexpr std::string_view kIntegerRangeText =
    VANTREL_TRANSLATE_NOOP("Cli", "须为 %1 到 %2 之间的整数，不能是“%3”");
//: The same for a value that is not valid UTF-8, which is not repeated.
constexpr std::string_view kIntegerRangeBareText =
    VANTREL_TRANSLATE_NOOP("Cli", "须为 %1 到 %2 之间的整数");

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

CLI::Validator Utf8Text() {
    return CLI::Validator(
        [](const std::string& text) {
            return IsValidUtf8(text) ? std::string() : std::string("not valid UTF-8 text");
        },
        "", "Utf8Text");
}

CLI::Validator IntegerRange(int low, int high) {
    return CLI::Validator(
        [low, high](const std::string& text) {
            const std::optional<std::int32_t> value = ParseWholeDecimal(text);
            if (value && *value >= low && *value <= high) {
                return std::string();
            }
            if (!IsValidUtf8(text)) {
                return FillMessage(kIntegerRangeBareText,
                                   {std::to_string(low), std::to_string(high)});
            }
            return FillMessage(kIntegerRangeText,
                               {std::to_string(low), std::to_string(high), text});
        },
        "", "IntegerRange");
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

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CliContext context(out, err);
    CLI::App app{"Vantrel key module configuration tool", "vantrel-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "vantrel-cli " + std::string(kProjectVersion),
                         std::string(kVersionHelpText));
    // A refused request prints its refusal and nothing else.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return std::string(error.what()) + "\n"; });
    app.add_option("--simulate", context.simulateFile,
                   "Use a virtual module whose memory is kept in FILE (a raw 256-byte image)")
        ->type_name("FILE");
    app.add_option("--config", context.configFile, "Use this configuration file")
        ->type_name("FILE");
    AddVirtualModuleOptions(app, context);

    AddDeviceCommands(app, context);
    AddEncodeCommands(app, context);
    AddConfigCommands(app, context);
    AddProfileCommands(app, context);

    try {
        std::map<std::string, int> valueOptions;
        CollectValueOptions(app, valueOptions);
        std::vector<std::string> args = SpellOutEmptyValues(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), valueOptions);
        // The parser takes the arguments last first.
        std::reverse(args.begin(), args.end());
        app.parse(std::move(args));
    } catch (const CLI::ParseError& error) {
        const int rc = app.exit(error, out, err);
        return rc == 0 ? kExitOk : kExitUsage;
    } catch (const std::exception& error) {
        // Whatever a library or the standard library could not do ends the
        // command with a message, never with an abort.
        err << "vantrel-cli: " << error.what() << '\n';
        return kExitFailed;
    }
    return context.exitCode;
}

}  // namespace vantrel::cli
