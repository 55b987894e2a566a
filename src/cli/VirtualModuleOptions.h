#pragma once

#include "cli/Cli.h"
#include "device/VirtualModule.h"

namespace vantrel::cli {

/// Sets up the virtual module as --simulate-interfaces and --simulate-fault
/// ask (both already checked when the command line was parsed).
void ConfigureVirtualModule(VirtualModule& module, const CliContext& context);

}  // namespace vantrel::cli
