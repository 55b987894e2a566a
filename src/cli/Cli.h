#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/Language.h"
#include "core/MessageText.h"
#include "core/Reporter.h"
#include "device/HidPort.h"
#include "device/VirtualModule.h"

namespace vantrel::cli {

/// Exit status of the command-line tool.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

/// A text of the tool (marked VANTREL_TRANSLATE_NOOP("Cli", ...)) in
/// `language`, with %1, %2, ... filled in.
inline std::string CliText(Language language, std::string_view source,
                           const std::vector<std::string>& args = {}) {
    return FillMessage(Translate(language, "Cli", source), args);
}

/// Prints every message on the error stream, one line each, in the run's
/// language: a message the tool marks (context "Messages") is looked up, as
/// the window's message boxes look it up.
class StreamReporter : public Reporter {
public:
    StreamReporter(std::ostream& stream, Language language)
        : m_stream(stream), m_language(language) {}
    void ShowMessage(std::string_view text) override {
        m_stream << Translate(m_language, "Messages", text) << '\n' << std::flush;
    }
    void ShowPatternMessage(std::string_view pattern,
                            const std::vector<std::string>& args) override {
        ShowMessage(FillMessage(Translate(m_language, "Messages", pattern), args));
    }
    void ShowDetailedMessage(std::string_view text, std::string_view details) override {
        ShowMessage(text);
        if (!details.empty()) {
            m_stream << details << '\n' << std::flush;
        }
    }

private:
    std::ostream& m_stream;
    Language m_language;
};

/// What every command of the tool shares: its streams, its language, its
/// reporter and the global options.
struct CliContext {
    CliContext(std::ostream& outStream, std::ostream& errStream, Language runLanguage)
        : out(outStream), err(errStream), language(runLanguage), reporter(errStream, runLanguage) {}

    /// A text of the tool (marked VANTREL_TRANSLATE_NOOP("Cli", ...)) in this
    /// run's language.
    std::string Tr(std::string_view source, const std::vector<std::string>& args = {}) const {
        return CliText(language, source, args);
    }

    std::ostream& out;
    std::ostream& err;
    Language language;
    StreamReporter reporter;
    std::string simulateFile;  ///< --simulate FILE: the virtual module's memory image
    std::string configFile;    ///< --config FILE
    /// --simulate-interfaces LIST and --simulate-fault FAULT: how the virtual
    /// module presents itself (see VirtualModuleOptions.cpp).
    std::string simulateInterfaces;
    std::vector<std::string> simulateFaults;
    int exitCode = kExitOk;
};

/// The port the commands talk through: the virtual module backed by the
/// --simulate image when one is given, the real hidapi otherwise. A command
/// that only shows something asks for ImageUse::ExistingOnly, so that a
/// missing image is refused rather than created. Otherwise the image is held
/// for the command (VirtualModule::HoldImage): a command that writes saves it
/// once when its transfers end (SaveModuleImage), before it records them; it
/// is saved at the latest when the port goes.
std::unique_ptr<HidPort> MakePort(
    CliContext& context, VirtualModule::ImageUse use = VirtualModule::ImageUse::CreateIfMissing);

/// The check of an option that takes text: a value that is not valid UTF-8 is
/// a usage error, told in `language`. (File names are not checked: they are
/// the platform's.)
CLI::Validator Utf8Text(Language language);

/// Makes `option` take a whole decimal number from `low` to `high`: an
/// optional sign, then digits only ("010" is 10). Any other text ("0x10",
/// "1e3", "1.5", "abc", the empty one) and a number outside the range are a
/// usage error that names the range, in `language`. The value the option
/// stores is the number written in plain decimal ("+07" becomes "7"), so the
/// parser's own conversion (which would read "010" as octal and "0x10" as
/// hex) never sees another form; the option's variable may be a number or a
/// text. Help names the value by its range. Returns `option`.
CLI::Option* DecimalOption(CLI::Option* option, int low, int high, Language language);

/// The range as help shows it for the option's value: "LOW-HIGH".
std::string RangeName(int low, int high);

/// The arguments as the parser is to read them: "--NAME=" of an option that
/// takes a value becomes "--NAME" followed by the empty text (the parser
/// would otherwise take the next argument as the value). `valueOptions` maps
/// the long names of such options to the number of values they take.
/// Arguments after "--", and values of an option given as separate
/// arguments, stay as they are.
std::vector<std::string> SpellOutEmptyValues(const std::vector<std::string>& args,
                                             const std::map<std::string, int>& valueOptions);

/// The --config FILE option as a path, or nothing when it was not given.
std::optional<std::filesystem::path> ConfigFileOption(const CliContext& context);

// Each group of commands registers its subcommands on the application. A
// subcommand's callback leaves its exit status in context.exitCode.
void AddDeviceCommands(CLI::App& app, CliContext& context);
void AddEncodeCommands(CLI::App& app, CliContext& context);
void AddConfigCommands(CLI::App& app, CliContext& context);
void AddProfileCommands(CLI::App& app, CliContext& context);
void AddReadCommands(CLI::App& app, CliContext& context);
void AddVirtualModuleOptions(CLI::App& app, CliContext& context);

/// Writes out the standard output at the end of a run: nothing when all of it
/// was written (or its reader closed the pipe), else why some of it was not.
using OutputFlush = std::function<std::optional<std::string>()>;

/// Runs the tool with the given arguments (argv[0] is the program name).
/// Returns the exit status. The language is --lang (before or after the
/// command), else the environment variable VANTREL_LANG, else Chinese.
/// Whatever the command, a standard output that could not be written all
/// fails the run: after the command, `flushOut` (by default the flush and
/// the state of `out`) says why, which is told on `err`, and the status is 1.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const OutputFlush& flushOut = {});

}  // namespace vantrel::cli
