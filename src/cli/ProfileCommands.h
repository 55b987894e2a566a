#pragma once

#include <optional>
#include <string>

#include "cli/Cli.h"
#include "device/HidPort.h"
#include "editors/ActionOptions.h"
#include "profile/ModuleRecords.h"
#include "profile/Profile.h"

namespace vantrel::cli {

/// The id under which the module behind `port` is recorded: the image of
/// --simulate, else what the enumeration tells (ModuleIdForPort).
std::optional<std::string> CurrentModuleId(const CliContext& context, HidPort& port);

/// KeyNum as the main window would take it, from the configuration file it
/// would find; false when there is none (KeyNum is then 0). What loading the
/// file has to say goes to `reporter`.
bool LoadKeyNum(const CliContext& context, Reporter& reporter, int& keyNum);

/// Warns (kSlotsBeyondKeyNumText) of the keys of `plan` beyond `keyNum`, when
/// a configuration file gave it.
void WarnOfSlotsBeyondKeyNum(CliContext& context, const std::string& file, const ProfilePlan& plan,
                             bool configPresent, int keyNum);

/// Whether the record of written actions has room for what this run records
/// for the module behind `port` (RecordHasRoom). When it has not, the refusal
/// is told and the command sends nothing to the module.
[[nodiscard]] bool RecordHasRoomFor(CliContext& context, HidPort& port);

// Updates of the record of written actions, made by the device commands
// after a write succeeded (see profile/ModuleRecords.h).
void NoteKeyWritten(CliContext& context, HidPort& port, int keyNumber, ActionType type,
                    CodeBytes code, const std::string& description,
                    const std::optional<ActionOptions>& options);
void NoteParametersWritten(CliContext& context, HidPort& port,
                           const RecordedParameters& parameters);
void NoteFactoryReset(CliContext& context, HidPort& port, bool parametersWritten, bool keysWritten);

}  // namespace vantrel::cli
