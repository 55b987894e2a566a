#pragma once

#include <optional>
#include <string>

#include "cli/Cli.h"
#include "device/HidPort.h"
#include "device/ModuleLink.h"
#include "editors/ActionOptions.h"
#include "profile/ModuleRecords.h"
#include "profile/Profile.h"
#include "profile/ProfileApply.h"

namespace vantrel::cli {

/// The id under which the module behind `port` is recorded: the image of
/// --simulate, else what the enumeration tells (ModuleIdForPort).
std::optional<std::string> CurrentModuleId(const CliContext& context, HidPort& port);
/// The same for the module `link` has open, from the enumeration it was found
/// in.
std::optional<std::string> CurrentModuleId(const CliContext& context, const ModuleLink& link);

/// KeyNum as the main window would take it, from the configuration file it
/// would find; false when there is none (KeyNum is then 0). What loading the
/// file has to say goes to `reporter`.
bool LoadKeyNum(const CliContext& context, Reporter& reporter, int& keyNum);

/// Warns (kSlotsBeyondKeyNumText) of the keys of `plan` beyond `keyNum`, when
/// a configuration file gave it.
void WarnOfSlotsBeyondKeyNum(CliContext& context, const std::string& file, const ProfilePlan& plan,
                             bool configPresent, int keyNum);

/// Whether the record of written actions has room for what this run records
/// for the module `link` has open (RecordHasRoom). When it has not, the
/// refusal is told and the command sends nothing to the module.
[[nodiscard]] bool RecordHasRoomFor(CliContext& context, const ModuleLink& link);

/// Ends the transfers of a command that writes: the image that the virtual
/// module of --simulate kept in memory for the command is saved (a real
/// module needs nothing). False when it could not be saved: the module has
/// told why, naming the file and the cause, and the image holds nothing of
/// the command's writes.
[[nodiscard]] bool SaveModuleImage(HidPort& port);

// After the transfers of a command that writes, in this order, so that the
// record never claims what the image does not hold: the image is saved
// (SaveModuleImage), then the record of written actions is updated (see
// profile/ModuleRecords.h). False when the image could not be saved; nothing
// is recorded then.

/// After the single write of write-key, made by `link` over `port`.
[[nodiscard]] bool NoteKeyWritten(CliContext& context, HidPort& port, const ModuleLink& link,
                                  int keyNumber, ActionType type, CodeBytes code,
                                  const std::string& description,
                                  const std::optional<ActionOptions>& options);
/// After the single write of write-params, made by `link` over `port`.
[[nodiscard]] bool NoteParametersWritten(CliContext& context, HidPort& port, const ModuleLink& link,
                                         const RecordedParameters& parameters);
/// After the transfers of a run (apply, factory-reset) whose writes `record`
/// collected: RecordBatch::Save with `outcome` (null: every transfer was
/// tried), or RecordBatch::Abandon when the image could not be saved.
[[nodiscard]] bool NoteRunEnded(HidPort& port, RecordBatch& record,
                                const ApplyOutcome* outcome = nullptr);

}  // namespace vantrel::cli
