#include "profile/ModuleRecords.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/SystemFolders.h"
#include "core/Utf8.h"
#include "device/ModuleLink.h"
#include "profile/ProfileYaml.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordFileName = "modules.yaml";

// Faults of a damaged record file, each after its place and the module (and
// key) it concerns.
constexpr std::string_view kModulesExpectedText =
    VANTREL_TRANSLATE_NOOP("Messages", "应是 modules: {ID: {...}}");
constexpr std::string_view kEntryExpectedText =
    VANTREL_TRANSLATE_NOOP("Messages", "应给出 parameters 和 keys");
constexpr std::string_view kKeysNotMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "keys 不是映射");
constexpr std::string_view kNotKeyNumberText = VANTREL_TRANSLATE_NOOP("Messages", "不是按键编号");
constexpr std::string_view kKeyEntryExpectedText =
    VANTREL_TRANSLATE_NOOP("Messages", "应给出 raw 和 description");
//: %1 the field.
constexpr std::string_view kUnexpectedFieldText =
    VANTREL_TRANSLATE_NOOP("Messages", "意外的字段 %1");
constexpr std::string_view kNoRawText = VANTREL_TRANSLATE_NOOP("Messages", "没有 raw 动作");
constexpr std::string_view kParametersNotMappingText =
    VANTREL_TRANSLATE_NOOP("Messages", "parameters 不是映射");
//: %1 the field of the parameters.
constexpr std::string_view kParameterNumberText =
    VANTREL_TRANSLATE_NOOP("Messages", "parameters 的 %1 应是数字");

// Why a write is refused before anything is sent, and why the record is not
// saved.
//: %1 the record file, %2 the largest file the tool reads, in bytes.
constexpr std::string_view kRecordFullText = VANTREL_TRANSLATE_NOOP(
    "Messages",
    "写入记录 %1 已接近工具能读回的 %2 字节，容不下这个模块的记录：什么也没有写入模块。"
    "请用文本编辑器从中删去不再使用的模块，然后重试。");
//: %1 the size the record would have, %2 the largest file the tool reads, both
//: in bytes.
constexpr std::string_view kRecordTooLargeText =
    VANTREL_TRANSLATE_NOOP("Messages", "它将有 %1 字节，超过工具能读回的 %2 字节");

// What updating the record tells the operator; the write itself succeeded.
constexpr std::string_view kNoDataDirectoryText =
    VANTREL_TRANSLATE_NOOP("Messages", "不保存写入记录：没有数据目录（HOME 未设置）。");
//: %1 why the record cannot be read.
constexpr std::string_view kRecordLeftText =
    VANTREL_TRANSLATE_NOOP("Messages", "写入记录保持原样（%1）；这次写入没有记录。");
//: %1 why it could not be saved.
constexpr std::string_view kRecordNotSavedText =
    VANTREL_TRANSLATE_NOOP("Messages", "写入记录无法保存（%1）。");

// The comment at the top of the record file, one line each.
constexpr std::string_view kRecordCommentText =
    VANTREL_TRANSLATE_NOOP("Messages", "vantrel 最近写入各模块的内容（模块的内容无法读回）。");
constexpr std::string_view kRecordUseText = VANTREL_TRANSLATE_NOOP(
    "Messages", "由本工具维护；`vantrel-cli export 文件` 把一个模块的记录变成方案。");

// Why there is nothing to export.
constexpr std::string_view kNothingRecordedText =
    VANTREL_TRANSLATE_NOOP("Messages", "没有数据目录（HOME 未设置）：没有任何记录。");
//: %1 why the record cannot be read.
constexpr std::string_view kRecordUnreadableText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法读取写入记录：%1");
//: %1 the module's id.
constexpr std::string_view kNoRecordText =
    VANTREL_TRANSLATE_NOOP("Messages", "模块 %1 没有任何记录。");
//: %1 the sentence above, %2 the ids of the recorded modules, each on a line
//: of its own.
constexpr std::string_view kRecordedModulesText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1有记录的模块：%2");

// The comments at the top of an exported profile.
//: %1 the module's id.
constexpr std::string_view kProfileHeaderText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案：vantrel 写入模块 %1 的内容。");
//: %1 the parameters as recorded.
constexpr std::string_view kParametersOutOfProfileText =
    VANTREL_TRANSLATE_NOOP("Messages", "最后写入的参数（%1）无法写进方案。");
constexpr std::string_view kFactoryDescription = "factory default";
/// The longest key the record writes plainly ("KEY:"), in bytes.
constexpr std::size_t kPlainKeyLimit = 1000;
/// What ends a description that was cut.
constexpr std::string_view kCutMark = "…";
/// The parameters of the factory reset's first transfer, as indexes.
constexpr RecordedParameters kFactoryParameters{2, 4, 1, 40};

/// Reads the entry of one key slot: {raw: {...}, description: "...",
/// action: {...}}.
std::optional<RecordedKey> ReadRecordedKey(const YAML::Node& node, int slot,
                                           const YAML::Mark& where, const std::string& context,
                                           profile_yaml::Problems& problems) {
    if (!node.IsMap()) {
        problems.AddInContext(profile_yaml::PlaceOf(node, where), context, kKeyEntryExpectedText);
        return std::nullopt;
    }
    std::optional<profile_yaml::ReadAction> raw;
    std::optional<profile_yaml::ReadAction> vocabulary;
    RecordedKey key;
    bool sound = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string name = it->first.Scalar();
        const YAML::Mark mark = it->first.Mark();
        if (name == "raw") {
            raw = profile_yaml::ReadRaw(it->second, mark, context, problems);
            sound = sound && raw.has_value();
        } else if (name == "action") {
            // A form the profiles no longer take (a number not in decimal, a
            // text of several characters, ...) is dropped, not a fault: the
            // raw bytes say what was written.
            profile_yaml::Problems dropped(problems.TextLanguage());
            vocabulary = profile_yaml::ReadActionMapping(it->second, mark, context, dropped);
        } else if (name == "description" && it->second.IsScalar()) {
            key.description = it->second.Scalar();
        } else {
            problems.AddInContext(mark, context, kUnexpectedFieldText, {name});
            sound = false;
        }
    }
    if (!raw) {
        if (sound) {
            problems.AddInContext(where, context, kNoRawText);
        }
        return std::nullopt;
    }
    if (!sound) {
        return std::nullopt;
    }
    key.raw = std::get<RawAction>(raw->action);
    // Records written before the exact bytes could be kept hold the factory's
    // default records as type 0 and their code bytes: those stand for the
    // records the reset wrote.
    if (!key.raw.record && key.description == kFactoryDescription && slot < kDefaultKeyCount &&
        key.raw.type == ActionType::Keyboard) {
        const KeyRecordBytes factory = FactoryKeyRecord(slot);
        if (key.raw.code == CodeBytes{factory[1], factory[2]}) {
            key.raw = RawAction{ActionType::Keyboard, {}, factory};
        }
    }
    // The vocabulary form is kept only while it still gives the bytes that
    // were written.
    if (vocabulary && !key.raw.record) {
        if (const auto* options = std::get_if<ActionOptions>(&vocabulary->action);
            options != nullptr && vocabulary->type == key.raw.type &&
            vocabulary->code == key.raw.code) {
            key.options = *options;
        }
    }
    return key;
}

std::optional<RecordedParameters> ReadRecordedParameters(const YAML::Node& node,
                                                         const YAML::Mark& where,
                                                         const std::string& context,
                                                         profile_yaml::Problems& problems) {
    RecordedParameters parameters;
    const std::pair<const char*, int*> fields[] = {{"baud", &parameters.baudIndex},
                                                   {"work-mode", &parameters.workModeIndex},
                                                   {"long-press", &parameters.longPressIndex},
                                                   {"debounce", &parameters.debounceMs}};
    if (!node.IsMap()) {
        problems.AddInContext(profile_yaml::PlaceOf(node, where), context,
                              kParametersNotMappingText);
        return std::nullopt;
    }
    for (const auto& [name, value] : fields) {
        const std::optional<int> number = profile_yaml::ReadInteger(node[name]);
        if (!number) {
            problems.AddInContext(profile_yaml::PlaceOf(node, where), context, kParameterNumberText,
                                  {name});
            return std::nullopt;
        }
        *value = *number;
    }
    return parameters;
}

/// A description as the record keeps it: its first kRecordTextLimit bytes,
/// whole characters only, "…" at the end when it was cut; valid UTF-8.
std::string StoredDescription(std::string_view description) {
    if (description.size() <= kRecordTextLimit) {
        return AsValidUtf8(description);
    }
    std::string cut(Utf8PrefixWithinBytes(description, kRecordTextLimit - kCutMark.size()));
    return AsValidUtf8(cut.append(kCutMark));
}

/// The vocabulary form of an action as the record keeps it: only when its
/// YAML is valid UTF-8 of at most kRecordTextLimit bytes.
std::optional<ActionOptions> StoredOptions(const std::optional<ActionOptions>& options) {
    if (!options) {
        return std::nullopt;
    }
    const std::string yaml = ActionToYaml(*options);
    if (yaml.size() > kRecordTextLimit || !IsValidUtf8(yaml)) {
        return std::nullopt;
    }
    return options;
}

std::string ParametersYaml(const RecordedParameters& p) {
    return "{baud: " + std::to_string(p.baudIndex) +
           ", work-mode: " + std::to_string(p.workModeIndex) +
           ", long-press: " + std::to_string(p.longPressIndex) +
           ", debounce: " + std::to_string(p.debounceMs) + "}";
}

/// Loads the default record file for an update; null (with the reason told)
/// when it cannot be used.
// Whether a YAML text holds nothing but blank and comment lines.
bool IsBlankText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

/// The record as a caller last read or wrote it, with the bytes the file held
/// then (none: there was no file), so that it is not parsed again while the
/// file holds the same bytes.
struct KnownRecord {
    std::optional<ModuleRecordStore> store;
    std::optional<std::string> bytes;

    /// Whether `now`, what the file holds now, is what was known.
    bool Matches(const FileContent& now) const {
        return store && ((now.IsRead() && bytes == now.bytes) ||
                         (now.state == FileContent::State::Missing && !bytes));
    }
};

namespace {

/// How an update of the record went.
enum class RecordUpdate {
    Saved,            ///< changed and saved, or nothing to change
    NoDataDirectory,  ///< there is nowhere to keep a record
    Left,             ///< it cannot be read (or locked): left as it is
    NotSaved,         ///< it was changed but could not be saved
};

// Reads the record, lets `change` change it and, when `change` says it did,
// writes it back, all under the record's lock, so that tools recording at the
// same time never lose each other's entries. A record that cannot be read is
// left as it is. Why it went wrong is in `error`. With `known`, the record is
// taken from there when the file still holds the bytes it was known by, and
// is known by what it holds afterwards.
template <class Change>
RecordUpdate ChangeRecord(Language language, std::string& error, Change&& change,
                          KnownRecord* known = nullptr) {
    const fs::path file = ModuleRecordFile();
    if (file.empty()) {
        return RecordUpdate::NoDataDirectory;
    }
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    const std::optional<FileLock> lock = FileLock::Acquire(file, error);
    if (!lock) {
        return RecordUpdate::Left;
    }
    ModuleRecordStore store(file, language);
    KnownRecord now;
    if (known != nullptr) {
        const FileContent content = ReadFileBounded(file, kTextFileLimit);
        const bool same = known->Matches(content);
        if (same) {
            store = *known->store;
        }
        *known = {};
        if (!same && !store.Load(error)) {
            return RecordUpdate::Left;
        }
        if (content.IsRead()) {
            now.bytes = content.bytes;
        }
    } else if (!store.Load(error)) {
        return RecordUpdate::Left;
    }
    const bool changed = change(store);
    if (changed && !store.Save(error)) {
        return RecordUpdate::NotSaved;
    }
    if (known != nullptr) {
        if (changed) {
            const FileContent saved = ReadFileBounded(file, kTextFileLimit);
            if (!saved.IsRead()) {
                return RecordUpdate::Saved;
            }
            now.bytes = saved.bytes;
        }
        now.store = std::move(store);
        *known = std::move(now);
    }
    return RecordUpdate::Saved;
}

// ChangeRecord for a change that is always made; the operator is told when
// it could not be recorded.
template <class Change>
void UpdateRecord(Language language, Reporter& reporter, Change&& change,
                  KnownRecord* known = nullptr) {
    std::string error;
    const auto always = [&](ModuleRecordStore& store) {
        change(store);
        return true;
    };
    switch (ChangeRecord(language, error, always, known)) {
        case RecordUpdate::Saved:
            break;
        case RecordUpdate::NoDataDirectory:
            reporter.ShowMessage(kNoDataDirectoryText);
            break;
        case RecordUpdate::Left:
            reporter.ShowPatternMessage(kRecordLeftText, {error});
            break;
        case RecordUpdate::NotSaved:
            reporter.ShowPatternMessage(kRecordNotSavedText, {error});
            break;
    }
}

}  // namespace

fs::path UserDataDir() {
    return UserDataFolder();
}

fs::path ModuleRecordFile() {
    const fs::path dir = UserDataDir();
    return dir.empty() ? fs::path() : dir / kRecordFileName;
}

std::string ModuleIdForImage(const fs::path& imageFile) {
    std::error_code error;
    fs::path path = fs::weakly_canonical(fs::absolute(imageFile, error), error);
    if (error) {
        path = fs::absolute(imageFile, error).lexically_normal();
    }
    return "image:" + PathToEscapedUtf8(path);
}

std::optional<std::string> ModuleIdForEntries(const std::vector<HidDeviceInfo>& entries) {
    for (const int number : {2, 1}) {
        const auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const HidDeviceInfo& e) {
                return e.vendorId == kModuleVendorId && e.productId == kModuleProductId &&
                       e.interfaceNumber == number;
            });
        if (entry == entries.end()) {
            continue;
        }
        if (!entry->serialNumber.empty()) {
            return "usb-serial:" + entry->serialNumber;
        }
        return "hid-path:" + EscapeNonUtf8(entry->path);
    }
    return std::nullopt;
}

std::optional<std::string> ModuleIdForPort(HidPort& port) {
    return ModuleIdForEntries(port.Enumerate(kModuleVendorId, kModuleProductId));
}

bool ModuleRecordStore::Load(std::string& error) {
    m_modules.clear();
    const FileContent file = ReadFileBounded(m_file, kRecordReadLimit);
    if (file.state == FileContent::State::Missing) {
        return true;
    }
    if (!file.IsRead()) {
        error = file.error;
        return false;
    }
    const std::string& text = file.bytes;

    profile_yaml::Problems problems(m_language);
    try {
        const YAML::Node root = YAML::Load(text);
        const YAML::Node modules =
            root.IsMap() ? root["modules"] : YAML::Node(YAML::NodeType::Undefined);
        // An empty record holds nothing but blanks and comments; anything else
        // that reads as no value (a stray ",") is damage, not emptiness.
        const bool blank = root.IsNull() && IsBlankText(text);
        if (!blank && (!modules.IsDefined() || !(modules.IsMap() || modules.IsNull()))) {
            problems.Add(root.Mark(), problems.Text(kModulesExpectedText));
        }
        for (auto it = modules.begin(); modules.IsDefined() && it != modules.end(); ++it) {
            // An id that earlier versions wrote with a file name's bytes as
            // they were is the id that name now has.
            const std::string id = AsValidUtf8(it->first.Scalar());
            const YAML::Mark where = it->first.Mark();
            const YAML::Node entry = it->second;  // a copy: the iterator gives a temporary
            if (!entry.IsMap()) {
                problems.AddInContext(where, id, kEntryExpectedText);
                continue;
            }
            ModuleRecord record;
            if (const YAML::Node reset = entry["factory-reset"]) {
                const std::optional<bool> done = profile_yaml::ReadBool(reset);
                if (!done) {
                    problems.AddInContext(profile_yaml::PlaceOf(reset, where), id,
                                          profile_yaml::kFactoryResetFlagText);
                }
                record.factoryReset = done.value_or(false);
            }
            if (const YAML::Node parameters = entry["parameters"]) {
                record.parameters = ReadRecordedParameters(parameters, where, id, problems);
            }
            const YAML::Node keys = entry["keys"];
            if (keys && !keys.IsMap()) {
                problems.AddInContext(where, id, kKeysNotMappingText);
                continue;
            }
            for (auto key = keys.begin(); keys && key != keys.end(); ++key) {
                const std::optional<int> number = profile_yaml::ReadInteger(key->first);
                if (!number || *number < 1 || *number > kMaxSlots) {
                    problems.AddInContext(key->first.Mark(), id, kNotKeyNumberText);
                    continue;
                }
                const std::string context = id + " KEY-" + std::to_string(*number);
                if (auto recorded = ReadRecordedKey(key->second, *number - 1, key->first.Mark(),
                                                    context, problems)) {
                    record.keys[*number - 1] = std::move(*recorded);
                }
            }
            m_modules[id] = std::move(record);
        }
    } catch (const YAML::Exception& exception) {
        problems.Add(exception.mark, exception.msg);
    }
    if (!problems.Empty()) {
        m_modules.clear();
        error = FormatProblem(PathToUtf8(m_file), problems.Sorted().front(), m_language);
        return false;
    }
    return true;
}

std::string ModuleRecordStore::Text() const {
    std::string text = "# " + std::string(Translate(m_language, "Messages", kRecordCommentText)) +
                       "\n# " + std::string(Translate(m_language, "Messages", kRecordUseText)) +
                       "\nmodules:\n";
    for (const auto& [id, record] : m_modules) {
        // YAML takes a key written plainly only up to 1024 characters; a
        // longer id (a deep image path) is written as an explicit key.
        const std::string key = profile_yaml::Quoted(AsValidUtf8(id));
        text += key.size() <= kPlainKeyLimit ? "  " + key + ":\n" : "  ? " + key + "\n  :\n";
        if (record.factoryReset) {
            text += "    factory-reset: true\n";
        }
        if (record.parameters) {
            text += "    parameters: " + ParametersYaml(*record.parameters) + "\n";
        }
        text += record.keys.empty() ? "    keys: {}\n" : "    keys:\n";
        for (const auto& [slot, key] : record.keys) {
            text += "      " + std::to_string(slot + 1) +
                    ": {raw: " + profile_yaml::RawYaml(key.raw) +
                    ", description: " + profile_yaml::Quoted(StoredDescription(key.description));
            if (const std::optional<ActionOptions> options = StoredOptions(key.options)) {
                text += ", action: " + ActionToYaml(*options);
            }
            text += "}\n";
        }
    }
    return text;
}

bool ModuleRecordStore::Save(std::string& error) const {
    const std::string text = Text();
    if (text.size() > kTextFileLimit) {
        error = FillMessage(Translate(m_language, "Messages", kRecordTooLargeText),
                            {std::to_string(text.size()), std::to_string(kTextFileLimit)});
        return false;
    }
    std::error_code ignored;
    fs::create_directories(m_file.parent_path(), ignored);
    const FileOutcome saved = WriteFileAtomically(m_file, text);
    error = saved.Error();
    return saved.Ok();
}

const ModuleRecord* ModuleRecordStore::Find(const std::string& moduleId) const {
    const auto it = m_modules.find(moduleId);
    return it == m_modules.end() ? nullptr : &it->second;
}

std::vector<std::string> ModuleRecordStore::ModuleIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : m_modules) {
        ids.push_back(entry.first);
    }
    return ids;
}

// The line of the id, the reset and the parameters, and a line for each of the
// 64 slots with its bytes, its description (each byte of it at most four in the
// file: "\xHH" for a control character; "%HH" is three) and its vocabulary
// form.
std::size_t ModuleEntryBytesMax(const std::string& moduleId) {
    constexpr std::string_view kKeyLine =
        "      64: {raw: {type: 2, code: [00, 00]}, description: \"\", action: }\n";
    constexpr std::size_t kRawSlack = 16;  // a type number of more digits
    constexpr std::size_t kKeyLineMax =
        kKeyLine.size() + kRawSlack + 4 * kRecordTextLimit + kRecordTextLimit;
    constexpr std::string_view kFixedLines =
        "? \n  :\n    factory-reset: true\n"
        "    parameters: {baud: , work-mode: , long-press: , debounce: }\n    keys:\n";
    constexpr std::size_t kNumbers = 4 * 11;  // the parameters: "-2147483648" at most
    return 2 + profile_yaml::Quoted(AsValidUtf8(moduleId)).size() + kFixedLines.size() + kNumbers +
           kMaxSlots * kKeyLineMax;
}

bool RecordHasRoom(const std::string& moduleId, Language language, Reporter& reporter) {
    const fs::path file = ModuleRecordFile();
    if (file.empty()) {
        return true;
    }
    ModuleRecordStore store(file, language);
    std::string error;
    if (!store.Load(error)) {
        return true;
    }
    // The module's entry, whatever it holds now, is at most replaced by one
    // at its longest.
    store.Remove(moduleId);
    if (store.Text().size() + ModuleEntryBytesMax(moduleId) <= kTextFileLimit) {
        return true;
    }
    reporter.ShowPatternMessage(kRecordFullText,
                                {PathToUtf8(file), std::to_string(kTextFileLimit)});
    return false;
}

namespace {

// What each kind of write changes in a module's entry.

void ChangeKey(ModuleRecord& record, int slot, const RawAction& raw, const std::string& description,
               const std::optional<ActionOptions>& options) {
    RecordedKey& key = record.keys[slot];
    key.raw = raw;
    key.description = description;
    key.options = raw.record ? std::nullopt : options;
}

void ChangeForFactoryReset(ModuleRecord& record, bool parametersWritten, bool keysWritten) {
    if (parametersWritten && keysWritten) {
        // What the reset overwrote is no longer in the module; keys above
        // KEY-30 stay as they were written.
        record.factoryReset = true;
        record.parameters.reset();
        record.keys.erase(record.keys.begin(), record.keys.lower_bound(kDefaultKeyCount));
        return;
    }
    if (parametersWritten) {
        record.parameters = kFactoryParameters;
    }
    for (int slot = 0; slot < kDefaultKeyCount; ++slot) {
        if (keysWritten) {
            record.keys[slot] =
                RecordedKey{RawAction{ActionType::Keyboard, {}, FactoryKeyRecord(slot)},
                            std::string(kFactoryDescription), std::nullopt};
        } else {
            record.keys.erase(slot);
        }
    }
}

/// The three bytes an entry of the record says the slot holds.
KeyRecordBytes ModuleBytes(int slot, const RawAction& raw) {
    return raw.record.value_or(KeyRecordBytes{TypeAndSlotByte(static_cast<int>(raw.type), slot),
                                              raw.code[0], raw.code[1]});
}

RecordedParameters AsRecorded(const ProfileParameters& p) {
    return {p.baud, p.workMode, p.LongPressIndex(), p.debounceMs};
}

}  // namespace

void RecordKeyWrite(const std::string& moduleId, int slot, ActionType type, CodeBytes code,
                    const std::string& description, const std::optional<ActionOptions>& options,
                    Language language, Reporter& reporter) {
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    UpdateRecord(language, reporter, [&](ModuleRecordStore& store) {
        ChangeKey(store.Get(moduleId), slot, RawAction{type, code}, description, options);
    });
}

void RecordParameterWrite(const std::string& moduleId, const RecordedParameters& parameters,
                          Language language, Reporter& reporter) {
    UpdateRecord(language, reporter,
                 [&](ModuleRecordStore& store) { store.Get(moduleId).parameters = parameters; });
}

void RecordFactoryReset(const std::string& moduleId, bool parametersWritten, bool keysWritten,
                        Language language, Reporter& reporter) {
    UpdateRecord(language, reporter, [&](ModuleRecordStore& store) {
        ChangeForFactoryReset(store.Get(moduleId), parametersWritten, keysWritten);
    });
}

namespace {

// The steps of a run, in the order they are tried.
constexpr int kResetStep = 0;
constexpr int kParametersStep = 1;
constexpr int kFirstKeyStep = 2;
constexpr int kNoStep = std::numeric_limits<int>::max();

/// The values a run writes to one place, and the first step that writes
/// there.
template <class Value>
struct Planned {
    int firstStep = kNoStep;
    std::vector<Value> values;

    void Add(int step, const Value& value) {
        firstStep = std::min(firstStep, step);
        values.push_back(value);
    }
    /// Whether the module holds `value` wherever the run stops.
    bool AlwaysHolds(const Value& value) const {
        return std::all_of(values.begin(), values.end(),
                           [&value](const Value& v) { return v == value; });
    }
};

}  // namespace

/// What a run writes where: the first step that writes there and every
/// value the run writes there (the module holds the old value, or one of
/// these, wherever the run stops).
struct RecordBatch::Writes {
    std::map<int, Planned<KeyRecordBytes>> keys;
    std::optional<Planned<RecordedParameters>> parameters;

    void AddFactoryReset() {
        for (int slot = 0; slot < kDefaultKeyCount; ++slot) {
            keys[slot].Add(kResetStep, FactoryKeyRecord(slot));
        }
        parameters.emplace().Add(kResetStep, kFactoryParameters);
    }
};

RecordBatch::RecordBatch(std::optional<std::string> moduleId, Language language, Reporter& reporter)
    : m_moduleId(std::move(moduleId)),
      m_language(language),
      m_reporter(reporter),
      m_known(std::make_unique<KnownRecord>()) {}

RecordBatch::~RecordBatch() = default;

void RecordBatch::SetAside(const ProfilePlan& plan) {
    Writes writes;
    if (plan.factoryReset) {
        writes.AddFactoryReset();
    }
    if (plan.parameters) {
        if (!writes.parameters) {
            writes.parameters.emplace();
        }
        writes.parameters->Add(kParametersStep, AsRecorded(*plan.parameters));
    }
    for (std::size_t i = 0; i < plan.keys.size(); ++i) {
        const KeyWrite& key = plan.keys[i];
        const int slot = key.keyNumber - 1;
        writes.keys[slot].Add(kFirstKeyStep + static_cast<int>(i),
                              ModuleBytes(slot, RawAction{key.type, key.code, key.record}));
    }
    SetAsideWhereDifferent(writes);
}

void RecordBatch::SetAsideForFactoryReset() {
    Writes writes;
    writes.AddFactoryReset();
    SetAsideWhereDifferent(writes);
}

void RecordBatch::SetAsideWhereDifferent(const Writes& writes) {
    if (!m_moduleId) {
        return;
    }
    // Whatever goes wrong here is told when the run is recorded.
    std::string error;
    ChangeRecord(
        m_language, error,
        [&](ModuleRecordStore& store) {
            if (store.Find(*m_moduleId) == nullptr) {
                return false;
            }
            ModuleRecord* record = &store.Get(*m_moduleId);
            bool changed = false;
            for (const auto& [slot, planned] : writes.keys) {
                const auto entry = record->keys.find(slot);
                if (entry != record->keys.end() &&
                    !planned.AlwaysHolds(ModuleBytes(slot, entry->second.raw))) {
                    m_keysAside[slot] = KeyAside{planned.firstStep, std::move(entry->second)};
                    record->keys.erase(entry);
                    changed = true;
                }
            }
            if (writes.parameters && record->parameters &&
                !writes.parameters->AlwaysHolds(*record->parameters)) {
                m_parametersAside =
                    ParametersAside{writes.parameters->firstStep, *record->parameters};
                record->parameters.reset();
                changed = true;
            }
            return changed;
        },
        m_known.get());
}

void RecordBatch::KeyWritten(int slot, const RawAction& raw, const std::string& description,
                             const std::optional<ActionOptions>& options) {
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    m_changes.push_back([slot, raw, description, options](ModuleRecord& record) {
        ChangeKey(record, slot, raw, description, options);
    });
}

void RecordBatch::ParametersWritten(const RecordedParameters& parameters) {
    m_changes.push_back([parameters](ModuleRecord& record) { record.parameters = parameters; });
}

void RecordBatch::FactoryResetDone(bool parametersWritten, bool keysWritten) {
    m_changes.push_back([parametersWritten, keysWritten](ModuleRecord& record) {
        ChangeForFactoryReset(record, parametersWritten, keysWritten);
    });
}

ApplyObserver RecordBatch::Observer(ApplyObserver next) {
    ApplyObserver observer;
    observer.factoryReset = [this, then = next.factoryReset](bool parameters, bool keys) {
        FactoryResetDone(parameters, keys);
        if (then) {
            then(parameters, keys);
        }
    };
    observer.parametersWritten = [this, then = next.parametersWritten](const ProfileParameters& p) {
        ParametersWritten(AsRecorded(p));
        if (then) {
            then(p);
        }
    };
    observer.keyWritten = [this, then = next.keyWritten](const KeyWrite& key) {
        const auto* options = std::get_if<ActionOptions>(&key.action);
        KeyWritten(key.keyNumber - 1, RawAction{key.type, key.code, key.record}, key.description,
                   options != nullptr ? std::optional<ActionOptions>(*options) : std::nullopt);
        if (then) {
            then(key);
        }
    };
    return observer;
}

void RecordBatch::Save(const ApplyOutcome& outcome) {
    switch (outcome.stop) {
        case ApplyOutcome::Stop::None:
            SaveCollected(kNoStep);
            return;
        case ApplyOutcome::Stop::InvalidModule:
            SaveCollected(kResetStep);
            return;
        case ApplyOutcome::Stop::FactoryResetFailed:
            SaveCollected(kParametersStep);
            return;
        case ApplyOutcome::Stop::ParametersFailed:
            SaveCollected(kFirstKeyStep);
            return;
        case ApplyOutcome::Stop::KeyFailed:
            // The keys written, then the one that failed, were tried.
            SaveCollected(kFirstKeyStep + static_cast<int>(outcome.written.size()) + 1);
            return;
    }
}

void RecordBatch::Save() {
    SaveCollected(kNoStep);
}

void RecordBatch::Abandon() {
    m_changes.clear();
    SaveCollected(kResetStep);
}

void RecordBatch::SaveCollected(int firstUntriedStep) {
    if (!m_moduleId || (m_changes.empty() && m_keysAside.empty() && !m_parametersAside)) {
        return;
    }
    UpdateRecord(
        m_language, m_reporter,
        [&](ModuleRecordStore& store) {
            ModuleRecord& record = store.Get(*m_moduleId);
            // An entry set aside for a write that was never tried still tells
            // what the module holds; one for a write that was tried does not,
            // unless the write is recorded below.
            for (const auto& [slot, aside] : m_keysAside) {
                const auto entry = record.keys.find(slot);
                if (aside.firstStep >= firstUntriedStep) {
                    record.keys.try_emplace(slot, aside.key);
                } else if (entry != record.keys.end() && entry->second.raw == aside.key.raw) {
                    record.keys.erase(entry);
                }
            }
            if (m_parametersAside) {
                if (m_parametersAside->firstStep >= firstUntriedStep) {
                    if (!record.parameters) {
                        record.parameters = m_parametersAside->parameters;
                    }
                } else if (record.parameters == m_parametersAside->parameters) {
                    record.parameters.reset();
                }
            }
            for (const auto& change : m_changes) {
                change(record);
            }
        },
        m_known.get());
    m_changes.clear();
    m_keysAside.clear();
    m_parametersAside.reset();
}

std::optional<std::string> ExportProfileText(const std::string& moduleId, Language language,
                                             std::string& error) {
    const auto text = [language](std::string_view source, const std::vector<std::string>& args) {
        return FillMessage(Translate(language, "Messages", source), args);
    };
    ModuleRecordStore store(ModuleRecordFile(), language);
    if (store.File().empty()) {
        error = text(kNothingRecordedText, {});
        return std::nullopt;
    }
    if (!store.Load(error)) {
        error = text(kRecordUnreadableText, {error});
        return std::nullopt;
    }
    const ModuleRecord* record = store.Find(moduleId);
    if (record == nullptr) {
        error = text(kNoRecordText, {moduleId});
        const std::vector<std::string> ids = store.ModuleIds();
        if (!ids.empty()) {
            std::string list;
            for (const std::string& id : ids) {
                list += "\n  " + id;
            }
            error = text(kRecordedModulesText, {error, list});
        }
        return std::nullopt;
    }
    return RecordToProfile(moduleId, *record, language);
}

std::string RecordToProfile(const std::string& moduleId, const ModuleRecord& record,
                            Language language) {
    std::vector<std::string> header = {
        FillMessage(Translate(language, "Messages", kProfileHeaderText), {moduleId}),
        std::string(Translate(language, "Messages", kProfileApplyText)),
    };
    std::optional<ProfileParameters> parameters;
    if (record.parameters) {
        const RecordedParameters& p = *record.parameters;
        parameters =
            ExpressibleParameters(p.baudIndex, p.workModeIndex, p.longPressIndex, p.debounceMs);
        if (!parameters) {
            header.push_back(FillMessage(
                Translate(language, "Messages", kParametersOutOfProfileText), {ParametersYaml(p)}));
        }
    }
    std::vector<ProfileKeyEntry> keys;
    for (const auto& [slot, key] : record.keys) {
        ProfileKeyEntry entry;
        entry.keyNumber = slot + 1;
        const std::optional<ActionOptions> options = StoredOptions(key.options);
        entry.action = options ? ProfileAction(*options) : ProfileAction(key.raw);
        entry.comment = StoredDescription(key.description);
        keys.push_back(std::move(entry));
    }
    return WriteProfile(header, parameters, keys, record.factoryReset);
}

}  // namespace vantrel
