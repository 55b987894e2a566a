#include "cli/Cli.h"

namespace vantrel::cli {

void AddProfileCommands(CLI::App& /*app*/, CliContext& /*context*/) {}

}  // namespace vantrel::cli
