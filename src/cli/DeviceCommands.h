#pragma once

#include <optional>
#include <string>

#include "cli/Cli.h"
#include "editors/Action.h"
#include "editors/ActionOptions.h"

namespace vantrel::cli {

/// Opens the module, writes the key record of KEY-`keyNumber` (counted from
/// 1) and prints "KEY-N = description" on success. A slot beyond the KeyNum
/// of the configuration file, when there is one, is written after a warning. Failures are shown
/// through the context's reporter, followed by "设置失败!!" when the write itself failed. Returns
/// the exit status. `options` is the action's vocabulary form when it was given in it; the record
/// of written actions keeps it.
int WriteKeyAction(CliContext& context, int keyNumber, ActionType actionType, CodeBytes code,
                   const std::string& description,
                   const std::optional<ActionOptions>& options = std::nullopt);

/// "XX YY": the code bytes as upper-case hex.
std::string FormatCodeBytes(CodeBytes code);

}  // namespace vantrel::cli
