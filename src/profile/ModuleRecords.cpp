#include "profile/ModuleRecords.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include "core/WindowsApi.h"
#endif

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/Utf8.h"
#include "core/XdgDirectory.h"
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

// Reads the record, lets `change` change it and writes it back, all under the
// record's lock, so that tools recording at the same time never lose each
// other's entries. A record that cannot be read is left as it is.
template <class Change>
void UpdateRecord(Language language, Reporter& reporter, Change&& change) {
    const fs::path file = ModuleRecordFile();
    if (file.empty()) {
        reporter.ShowMessage(kNoDataDirectoryText);
        return;
    }
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::string error;
    const std::optional<FileLock> lock = FileLock::Acquire(file, error);
    ModuleRecordStore store(file, language);
    if (!lock || !store.Load(error)) {
        reporter.ShowPatternMessage(kRecordLeftText, {error});
        return;
    }
    change(store);
    if (!store.Save(error)) {
        reporter.ShowPatternMessage(kRecordNotSavedText, {error});
    }
}

}  // namespace

fs::path UserDataDir() {
#ifdef _WIN32
    std::wstring appData(32768, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"APPDATA", appData.data(), static_cast<DWORD>(appData.size()));
    if (length == 0 || length >= appData.size()) {
        return {};
    }
    appData.resize(length);
    return fs::path(appData) / L"Vantrel";
#else
    const fs::path dataHome = XdgBaseDirectory("XDG_DATA_HOME", fs::path(".local") / "share");
    return dataHome.empty() ? fs::path() : dataHome / "vantrel";
#endif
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

void RecordRawKey(const std::string& moduleId, int slot, const RawAction& raw,
                  const std::string& description, const std::optional<ActionOptions>& options,
                  Language language, Reporter& reporter) {
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    UpdateRecord(language, reporter, [&](ModuleRecordStore& store) {
        RecordedKey& key = store.Get(moduleId).keys[slot];
        key.raw = raw;
        key.description = description;
        key.options = raw.record ? std::nullopt : options;
    });
}

}  // namespace

void RecordKeyWrite(const std::string& moduleId, int slot, ActionType type, CodeBytes code,
                    const std::string& description, const std::optional<ActionOptions>& options,
                    Language language, Reporter& reporter) {
    RecordRawKey(moduleId, slot, RawAction{type, code}, description, options, language, reporter);
}

void RecordParameterWrite(const std::string& moduleId, const RecordedParameters& parameters,
                          Language language, Reporter& reporter) {
    UpdateRecord(language, reporter,
                 [&](ModuleRecordStore& store) { store.Get(moduleId).parameters = parameters; });
}

void RecordFactoryReset(const std::string& moduleId, bool parametersWritten, bool keysWritten,
                        Language language, Reporter& reporter) {
    UpdateRecord(language, reporter, [&](ModuleRecordStore& store) {
        ModuleRecord& record = store.Get(moduleId);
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
    });
}

ApplyObserver RecordingObserver(const std::optional<std::string>& moduleId, Language language,
                                Reporter& reporter, ApplyObserver next) {
    ApplyObserver observer;
    observer.factoryReset = [moduleId, language, &reporter, then = next.factoryReset](
                                bool parameters, bool keys) {
        if (moduleId) {
            RecordFactoryReset(*moduleId, parameters, keys, language, reporter);
        }
        if (then) {
            then(parameters, keys);
        }
    };
    observer.parametersWritten = [moduleId, language, &reporter,
                                  then = next.parametersWritten](const ProfileParameters& p) {
        if (moduleId) {
            RecordParameterWrite(*moduleId, {p.baud, p.workMode, p.LongPressIndex(), p.debounceMs},
                                 language, reporter);
        }
        if (then) {
            then(p);
        }
    };
    observer.keyWritten = [moduleId, language, &reporter,
                           then = next.keyWritten](const KeyWrite& key) {
        if (moduleId) {
            const auto* options = std::get_if<ActionOptions>(&key.action);
            RecordRawKey(*moduleId, key.keyNumber - 1, RawAction{key.type, key.code, key.record},
                         key.description,
                         options != nullptr ? std::optional<ActionOptions>(*options) : std::nullopt,
                         language, reporter);
        }
        if (then) {
            then(key);
        }
    };
    return observer;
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
