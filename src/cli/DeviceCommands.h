#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/Cli.h"
#include "device/ModuleLink.h"
#include "editors/Action.h"
#include "editors/ActionOptions.h"

namespace vantrel::cli {

/// A port and the link over it, open on the module.
struct OpenLink {
    std::unique_ptr<HidPort> port;
    std::unique_ptr<ModuleLink> link;
};

/// Opens the module as find-module does; a null link when that failed
/// (already reported, with advice when the module is there but cannot be
/// opened). A command that only shows something asks for
/// ImageUse::ExistingOnly (see MakePort).
OpenLink Open(CliContext& context,
              VirtualModule::ImageUse use = VirtualModule::ImageUse::CreateIfMissing);

/// Opens the module, writes the key record of KEY-`keyNumber` (counted from
/// 1) and prints "KEY-N = description" on success. A slot beyond the KeyNum
/// of the configuration file, when there is one, is written after a warning. Failures are shown
/// through the context's reporter, followed by "设置失败!!" when the write itself failed. Returns
/// the exit status. `options` is the action's vocabulary form when it was given in it; the record
/// of written actions keeps it. With `verify`, what was written is read back (VerifyWrites).
int WriteKeyAction(CliContext& context, int keyNumber, ActionType actionType, CodeBytes code,
                   const std::string& description,
                   const std::optional<ActionOptions>& options = std::nullopt, bool verify = false);

}  // namespace vantrel::cli
