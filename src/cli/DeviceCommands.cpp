#include "cli/Cli.h"

namespace vantrel::cli {

void AddDeviceCommands(CLI::App& /*app*/, CliContext& /*context*/) {}

}  // namespace vantrel::cli

namespace vantrel::cli {

std::unique_ptr<HidPort> MakePort(CliContext& /*context*/) { return nullptr; }

}  // namespace vantrel::cli
