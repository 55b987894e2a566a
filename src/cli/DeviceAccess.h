#pragma once

#include <string>

#include "cli/Cli.h"
#include "device/HidPort.h"

namespace vantrel::cli {

/// After a failed OpenModule: when the module is there but the user may not
/// open it, or another program holds it, says so and what to do about it
/// (OpenFailureAdvice, device/ModuleAccess.h).
void AdviseOnOpenFailure(CliContext& context, HidPort& port, const std::string& openError);

}  // namespace vantrel::cli
