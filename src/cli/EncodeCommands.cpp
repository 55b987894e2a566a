#include "cli/Cli.h"

namespace vantrel::cli {

void AddEncodeCommands(CLI::App& /*app*/, CliContext& /*context*/) {}

}  // namespace vantrel::cli
