#pragma once

#include <filesystem>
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

namespace vantrel::cli {

/// Exit status of the command-line tool.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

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
    std::string Tr(std::string_view source) const {
        return std::string(Translate(language, "Cli", source));
    }
    /// A text with %1, %2, ... filled in, in this run's language.
    std::string Tr(std::string_view pattern, const std::vector<std::string>& args) const {
        return FillMessage(Translate(language, "Cli", pattern), args);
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
/// --simulate image when one is given, the real hidapi otherwise.
std::unique_ptr<HidPort> MakePort(CliContext& context);

/// The check of an option that takes text: a value that is not valid UTF-8 is
/// a usage error. (File names are not checked: they are the platform's.)
CLI::Validator Utf8Text();

/// The --config FILE option as a path, or nothing when it was not given.
std::optional<std::filesystem::path> ConfigFileOption(const CliContext& context);

// Each group of commands registers its subcommands on the application. A
// subcommand's callback leaves its exit status in context.exitCode.
void AddDeviceCommands(CLI::App& app, CliContext& context);
void AddEncodeCommands(CLI::App& app, CliContext& context);
void AddConfigCommands(CLI::App& app, CliContext& context);
void AddProfileCommands(CLI::App& app, CliContext& context);
void AddVirtualModuleOptions(CLI::App& app, CliContext& context);

/// Runs the tool with the given arguments (argv[0] is the program name).
/// Returns the exit status. The language is --lang (before or after the
/// command), else the environment variable VANTREL_LANG, else Chinese.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vantrel::cli
