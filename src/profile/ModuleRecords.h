#pragma once

// The record of what this tool has written to each module. Only the module's
// identity block is sure to be readable (see device/ModuleReadBack.h), so the
// tool remembers, per module, the last factory reset, the last action written
// to each key slot and the last parameters, and turns that into a profile on
// request (export). An entry is recorded only after its write succeeded; a
// run of writes first takes out what it may overwrite (RecordBatch).
//
// A factory reset overwrites the parameters and KEY-1 ... KEY-30: the record
// then forgets what was written to them before, and keeps that the reset was
// done; what is written afterwards is recorded as usual. Applied, the export
// does the reset first, then the parameters and keys, and so leaves the
// module's memory as the recorded writes left it.
//
// Modules are told apart by an id the tool can find again on the next run:
//   "image:<absolute path>"   the virtual module of --simulate, by its image;
//   "usb-serial:<serial>"     a module that reports a USB serial number;
//   "hid-path:<path>"         otherwise the platform's path of the interface
//                             the tool opens (on Linux /dev/hidrawN, which can
//                             change when devices are plugged in another order).
// The paths are written as PathToEscapedUtf8 (core/PathText.h) gives them, so
// that an id is valid UTF-8 whatever the file name, and the same on every run.
//
// The record is one YAML file, modules.yaml, in the user's data directory,
// in UTF-8. It holds one entry per module and, in it, one per key slot: what
// the slot holds now. So that it never outgrows what the tool reads back
// (kTextFileLimit), each entry is bounded:
// - a description is kept to its first kRecordTextLimit bytes, cut between
//   characters, with "…" at the end of one that was cut; bytes in it that are
//   not UTF-8 are escaped (EscapeNonUtf8);
// - the vocabulary form of an action is kept when its YAML takes at most
//   kRecordTextLimit bytes (only a text typed far longer than any name does
//   not), else the action is recorded by its bytes alone.
// A write to a module is refused before anything is sent when the record
// could not take its entry at its longest (RecordHasRoom); the record is
// never saved above kTextFileLimit. A record larger than that, as earlier
// versions could write, still loads (up to kRecordReadLimit) and is written
// back within the bounds on the next update.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/Reporter.h"
#include "device/HidPort.h"
#include "editors/Action.h"
#include "editors/ActionOptions.h"
#include "profile/Profile.h"
#include "profile/ProfileApply.h"

namespace vantrel {

/// The longest description, and the longest vocabulary form of an action, the
/// record keeps, in bytes.
inline constexpr std::size_t kRecordTextLimit = 256;

/// The largest record file that loads: records of earlier versions, which
/// kept whole descriptions, may be larger than kTextFileLimit.
inline constexpr std::uintmax_t kRecordReadLimit = 64 * 1024 * 1024;

/// The user's data directory of the tool: %APPDATA%\Vantrel on Windows;
/// elsewhere $XDG_DATA_HOME/vantrel when that is an absolute path, else
/// ~/.local/share/vantrel. Empty when the environment names no home.
std::filesystem::path UserDataDir();

/// The record file: UserDataDir()/modules.yaml (empty without a data dir).
std::filesystem::path ModuleRecordFile();

/// The id of the virtual module kept in `imageFile`.
std::string ModuleIdForImage(const std::filesystem::path& imageFile);

/// The id of the module among `entries` (an enumeration of its vendor and
/// product): its serial number when it reports one, else the path of the
/// entry the module is opened on first (interface 2, else 1). Nothing when
/// no entry has interface 2 or 1.
std::optional<std::string> ModuleIdForEntries(const std::vector<HidDeviceInfo>& entries);

/// ModuleIdForEntries over what `port` enumerates for the module now.
std::optional<std::string> ModuleIdForPort(HidPort& port);

/// The last action written to one key slot.
struct RecordedKey {
    RawAction raw;                         ///< the record's type and code bytes, or its exact bytes
    std::string description;               ///< as the write logged it
    std::optional<ActionOptions> options;  ///< the vocabulary form, when known
};

/// The last parameters written.
struct RecordedParameters {
    int baudIndex = 0;
    int workModeIndex = 2;
    int longPressIndex = 1;
    int debounceMs = 40;
    bool operator==(const RecordedParameters&) const = default;
};

/// What the tool wrote to one module.
struct ModuleRecord {
    /// A factory reset was done before the parameters and keys recorded (those
    /// of KEY-1 ... KEY-30 and the parameters written after it).
    bool factoryReset = false;
    std::optional<RecordedParameters> parameters;
    std::map<int, RecordedKey> keys;  ///< by 0-based slot
};

/// The record file: read it, change it, write it back whole. What it tells of
/// a damaged file, and the comment it writes at the top, are in `language`.
class ModuleRecordStore {
public:
    ModuleRecordStore(std::filesystem::path file, Language language)
        : m_file(std::move(file)), m_language(language) {}

    const std::filesystem::path& File() const { return m_file; }

    /// Reads the file (at most kRecordReadLimit bytes). A missing file is an
    /// empty record. False, with the reason in `error`, when the file cannot
    /// be read or is damaged; the store is then empty and should not be saved
    /// over the file.
    [[nodiscard]] bool Load(std::string& error);

    /// Writes the whole record (through a temporary file that replaces the old
    /// one only when complete). False with the reason in `error`, also when
    /// the text would be larger than kTextFileLimit (nothing is written then).
    [[nodiscard]] bool Save(std::string& error) const;

    /// The text Save writes: every entry within the bounds the header gives.
    std::string Text() const;

    const ModuleRecord* Find(const std::string& moduleId) const;
    ModuleRecord& Get(const std::string& moduleId) { return m_modules[moduleId]; }
    void Remove(const std::string& moduleId) { m_modules.erase(moduleId); }
    std::vector<std::string> ModuleIds() const;

private:
    std::filesystem::path m_file;
    Language m_language;
    std::map<std::string, ModuleRecord> m_modules;
};

// Updates of the record file after a successful single write. Each one reads
// the file, changes the module's entry and writes the file back; when that is
// not possible the operator is told through `reporter`, in `language`, and
// the write itself stays a success. The GUI calls them after its own writes;
// a run of writes (an apply, a factory reset) is recorded by a RecordBatch.

/// The most bytes the entry of `moduleId` can take in the record: the id, the
/// reset, the parameters and all 64 slots, each at its bound.
std::size_t ModuleEntryBytesMax(const std::string& moduleId);

/// Whether the record can take what one run records for `moduleId` at its
/// longest (all 64 slots and the parameters, each at its bound) and stay
/// within kTextFileLimit. When it cannot, the operator is told so through
/// `reporter`, in `language`, and the caller sends nothing to the module.
/// Without a data directory, or with a record that cannot be read, there is
/// room: the write goes on and is not recorded (as the update then says).
[[nodiscard]] bool RecordHasRoom(const std::string& moduleId, Language language,
                                 Reporter& reporter);

/// After a successful key write of the 0-based `slot`: `type` and `code` as
/// written, the description as logged, and the vocabulary form when the
/// action was given in it.
void RecordKeyWrite(const std::string& moduleId, int slot, ActionType type, CodeBytes code,
                    const std::string& description, const std::optional<ActionOptions>& options,
                    Language language, Reporter& reporter);

/// After a successful parameter write, with the indexes and the debounce
/// time as written.
void RecordParameterWrite(const std::string& moduleId, const RecordedParameters& parameters,
                          Language language, Reporter& reporter);

/// After a factory reset. When both transfers succeeded, the reset is
/// recorded as such and the entries it overwrote (the parameters, slots 0-29)
/// are dropped. Otherwise what is known is recorded as writes: the factory
/// parameters when the first transfer succeeded; the default records of slots
/// 0-29 by their bytes when the second succeeded, else their entries are
/// dropped (they may or may not hold the defaults), so that an export does not
/// claim either.
void RecordFactoryReset(const std::string& moduleId, bool parametersWritten, bool keysWritten,
                        Language language, Reporter& reporter);

/// What a run knows of the record file (see ModuleRecords.cpp).
struct KnownRecord;

/// The record's part of one run of writes to a module: an apply, or a
/// factory reset. The writes are collected as they succeed and recorded in
/// one read-change-write of the record file (under its lock) when the run
/// ends, after its last transfer or after the one that failed (Save); the
/// record is not rewritten after every key.
///
/// A run may be killed at any moment, and its writes are recorded only at
/// its end. So that the record never claims what the module may no longer
/// hold, SetAside first takes out of the record, in one save, the entries
/// the run may overwrite with other bytes (no save when it holds none such);
/// Save puts back those of the writes the run never came to try.
///
/// Without a module id nothing is recorded. What updating the record has to
/// say goes to `reporter`, in `language`; the writes stay successes.
class RecordBatch {
public:
    RecordBatch(std::optional<std::string> moduleId, Language language, Reporter& reporter);
    ~RecordBatch();
    RecordBatch(const RecordBatch&) = delete;
    RecordBatch& operator=(const RecordBatch&) = delete;

    /// Before the transfers of `plan` (ApplyProfile): the factory reset it
    /// asks for, its parameters and its keys.
    void SetAside(const ProfilePlan& plan);
    /// Before a factory reset on its own.
    void SetAsideForFactoryReset();

    /// A successful write of the 0-based `slot`, as RecordKeyWrite takes it
    /// (`raw` may give the record's exact bytes).
    void KeyWritten(int slot, const RawAction& raw, const std::string& description,
                    const std::optional<ActionOptions>& options);
    /// A successful parameter write.
    void ParametersWritten(const RecordedParameters& parameters);
    /// A factory reset, with what of it succeeded (as RecordFactoryReset).
    void FactoryResetDone(bool parametersWritten, bool keysWritten);

    /// An observer that collects each write of a profile as it succeeds,
    /// then tells `next`. It refers to this batch.
    ApplyObserver Observer(ApplyObserver next = {});

    /// Records the run, after its last transfer or the one that failed: the
    /// writes collected, in order. Of what SetAside took out, the entries of
    /// writes that were tried (and not recorded as written) stay out; those
    /// of writes never tried, as `outcome` tells, are put back unless the
    /// record holds another entry for them by now.
    void Save(const ApplyOutcome& outcome);
    /// The same after a run in which every transfer was tried.
    void Save();
    /// The writes did not last (the image they went to could not be saved):
    /// nothing is recorded, and what SetAside took out is put back.
    void Abandon();

private:
    // An entry SetAside took out, with the first step of the run that writes
    // over it: 0 the factory reset, 1 the parameters, 2 + i the plan's i-th
    // key.
    struct KeyAside {
        int firstStep = 0;
        RecordedKey key;
    };
    struct ParametersAside {
        int firstStep = 0;
        RecordedParameters parameters;
    };
    /// What a run writes, step by step.
    struct Writes;

    void SetAsideWhereDifferent(const Writes& writes);
    /// Records what was collected; entries set aside whose first step is
    /// `firstUntriedStep` or later are put back.
    void SaveCollected(int firstUntriedStep);

    std::optional<std::string> m_moduleId;
    Language m_language;
    Reporter& m_reporter;
    std::vector<std::function<void(ModuleRecord&)>> m_changes;
    std::map<int, KeyAside> m_keysAside;
    std::optional<ParametersAside> m_parametersAside;
    /// The record as this run last read or wrote it: not parsed again while
    /// the file holds the same bytes.
    std::unique_ptr<KnownRecord> m_known;
};

/// The profile of what is recorded for `moduleId` (RecordToProfile). Nothing,
/// with the reason in `error` (in `language`), when the record cannot be read
/// or holds nothing for that module (the reason then names the recorded
/// modules).
std::optional<std::string> ExportProfileText(const std::string& moduleId, Language language,
                                             std::string& error);

/// The record of one module as a profile (the text export writes): the
/// factory reset when one is recorded, the parameters, then the key actions,
/// in the vocabulary where it is known, else raw; each with its description
/// as a comment. The comments at the top are in `language`.
std::string RecordToProfile(const std::string& moduleId, const ModuleRecord& record,
                            Language language);

}  // namespace vantrel
