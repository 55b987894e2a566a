#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "editors/ActionOptions.h"

namespace vantrel::cli {

/// Called with the options of the action kind that was given on the command
/// line, once they have passed validation.
using ActionHandler = std::function<void(const ActionOptions&)>;

/// Attaches the subcommands `keyboard`, `mouse` and `gamepad` to `command`,
/// each with the options of the action vocabulary (editors/ActionOptions.h):
///
///   keyboard [--ctrl] [--alt] [--shift] [--win]
///            [--key NAME | --fn N | --media NAME | --char TEXT | --hid TEXT]
///   mouse    [--left] [--middle] [--right]
///            [--move DIRECTION [--pixels TEXT] | --wheel DIRECTION [--ticks TEXT]]
///   gamepad  [--button N]
///
/// `command` then needs exactly one of them. When one is parsed its options
/// are validated: faults raise a CLI::ValidationError (a usage error, all
/// faults in its message); sound options go to `onAction`. Used by `encode`
/// and by every command that takes an action.
void AddActionSubcommands(CLI::App& command, Language language, ActionHandler onAction);

}  // namespace vantrel::cli
