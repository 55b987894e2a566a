#pragma once

#include <optional>
#include <string>

#include "cli/Cli.h"
#include "device/ModuleLink.h"

namespace vantrel::cli {

/// Adds --verify to a write command.
void AddVerifyFlag(CLI::App& command, bool& verify, const CliContext& context);

/// After a command's writes, for --verify: reads back every byte `link`
/// wrote (from the identity block, and beyond it where the module answers),
/// prints what agrees and reports every byte that reads back otherwise and
/// every slot that cannot be read back. Returns kExitFailed when a byte
/// differs or nothing could be read back, else kExitOk.
int VerifyWrites(CliContext& context, ModuleLink& link);

/// export --from-module: the profile of what the module holds. Nothing when
/// the module cannot be opened or identified (already reported). Slots that
/// cannot be read are reported and left out.
std::optional<std::string> ProfileFromModule(CliContext& context);

}  // namespace vantrel::cli
