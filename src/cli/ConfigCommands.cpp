#include "cli/Cli.h"

namespace vantrel::cli {

void AddConfigCommands(CLI::App& /*app*/, CliContext& /*context*/) {}

}  // namespace vantrel::cli
