#include "cli/Cli.h"

#include "core/Utf8.h"

namespace vantrel::cli {

CLI::Validator Utf8Text() {
    return CLI::Validator(
        [](const std::string& text) {
            return IsValidUtf8(text) ? std::string() : std::string("not valid UTF-8 text");
        },
        "", "Utf8Text");
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CliContext context(out, err);
    CLI::App app{"Vantrel key module configuration tool", "vantrel-cli"};
    app.require_subcommand(1);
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
        app.parse(argc, argv);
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
