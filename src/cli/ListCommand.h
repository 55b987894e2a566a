#pragma once

#include "cli/Cli.h"

namespace vantrel::cli {

/// Registers `list`: every HID interface of vendor 0x0B05, product 0x185F
/// with its path, interface number, usage page and usage, whether it can be
/// opened (and why not), and which one the tool would open and why.
void AddListCommand(CLI::App& app, CliContext& context);

}  // namespace vantrel::cli
