#include "cli/Cli.h"
#include "cli/ListCommand.h"

namespace vantrel::cli {

void AddProfileCommands(CLI::App& app, CliContext& context) {
    AddListCommand(app, context);
}

}  // namespace vantrel::cli
