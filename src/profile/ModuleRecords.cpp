#include "profile/ModuleRecords.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#endif

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/XdgDirectory.h"
#include "device/ModuleLink.h"
#include "profile/ProfileYaml.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordFileName = "modules.yaml";
constexpr std::string_view kFactoryDescription = "factory default";
/// The parameters of the factory reset's first transfer, as indexes.
constexpr RecordedParameters kFactoryParameters{2, 4, 1, 40};

/// Reads the entry of one key slot: {raw: {...}, description: "...",
/// action: {...}}.
std::optional<RecordedKey> ReadRecordedKey(const YAML::Node& node, int slot,
                                           const YAML::Mark& where, const std::string& context,
                                           profile_yaml::Problems& problems) {
    if (!node.IsMap()) {
        problems.Add(profile_yaml::PlaceOf(node, where),
                     context + ": expected raw and description");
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
            vocabulary = profile_yaml::ReadActionMapping(it->second, mark, context, problems);
            sound = sound && vocabulary.has_value();
        } else if (name == "description" && it->second.IsScalar()) {
            key.description = it->second.Scalar();
        } else {
            problems.Add(mark, context + ": unexpected " + name);
            sound = false;
        }
    }
    if (!raw) {
        if (sound) {
            problems.Add(where, context + ": no raw action");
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
        problems.Add(profile_yaml::PlaceOf(node, where), context + ": parameters not a mapping");
        return std::nullopt;
    }
    for (const auto& [name, value] : fields) {
        const std::optional<int> number = profile_yaml::ReadInteger(node[name]);
        if (!number) {
            problems.Add(profile_yaml::PlaceOf(node, where),
                         context + ": parameters need " + name + " as a number");
            return std::nullopt;
        }
        *value = *number;
    }
    return parameters;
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
void UpdateRecord(Reporter& reporter, Change&& change) {
    const fs::path file = ModuleRecordFile();
    if (file.empty()) {
        reporter.ShowMessage(
            "The record of written actions is not kept: no data directory (HOME is not set).");
        return;
    }
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::string error;
    const std::optional<FileLock> lock = FileLock::Acquire(file, error);
    ModuleRecordStore store(file);
    if (!lock || !store.Load(error)) {
        reporter.ShowMessage("The record of written actions is left as it is (" + error +
                             "); this write is not recorded.");
        return;
    }
    change(store);
    if (!store.Save(error)) {
        reporter.ShowMessage("The record of written actions could not be saved (" + error + ").");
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
    return "image:" + PathToUtf8(path);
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
        return "hid-path:" + entry->path;
    }
    return std::nullopt;
}

std::optional<std::string> ModuleIdForPort(HidPort& port) {
    return ModuleIdForEntries(port.Enumerate(kModuleVendorId, kModuleProductId));
}

bool ModuleRecordStore::Load(std::string& error) {
    m_modules.clear();
    const FileContent file = ReadFileBounded(m_file, kTextFileLimit);
    if (file.state == FileContent::State::Missing) {
        return true;
    }
    if (!file.IsRead()) {
        error = file.error;
        return false;
    }
    const std::string& text = file.bytes;

    profile_yaml::Problems problems;
    try {
        const YAML::Node root = YAML::Load(text);
        const YAML::Node modules =
            root.IsMap() ? root["modules"] : YAML::Node(YAML::NodeType::Undefined);
        // An empty record holds nothing but blanks and comments; anything else
        // that reads as no value (a stray ",") is damage, not emptiness.
        const bool blank = root.IsNull() && IsBlankText(text);
        if (!blank && (!modules.IsDefined() || !(modules.IsMap() || modules.IsNull()))) {
            problems.Add(root.Mark(), "expected modules: {ID: {...}}");
        }
        for (auto it = modules.begin(); modules.IsDefined() && it != modules.end(); ++it) {
            const std::string id = it->first.Scalar();
            const YAML::Mark where = it->first.Mark();
            const YAML::Node entry = it->second;  // a copy: the iterator gives a temporary
            if (!entry.IsMap()) {
                problems.Add(where, id + ": expected parameters and keys");
                continue;
            }
            ModuleRecord record;
            if (const YAML::Node reset = entry["factory-reset"]) {
                const std::optional<bool> done = profile_yaml::ReadBool(reset);
                if (!done) {
                    problems.Add(profile_yaml::PlaceOf(reset, where),
                                 id + ": factory-reset takes true or false");
                }
                record.factoryReset = done.value_or(false);
            }
            if (const YAML::Node parameters = entry["parameters"]) {
                record.parameters = ReadRecordedParameters(parameters, where, id, problems);
            }
            const YAML::Node keys = entry["keys"];
            if (keys && !keys.IsMap()) {
                problems.Add(where, id + ": keys is not a mapping");
                continue;
            }
            for (auto key = keys.begin(); keys && key != keys.end(); ++key) {
                const std::optional<int> number = profile_yaml::ReadInteger(key->first);
                if (!number || *number < 1 || *number > kMaxSlots) {
                    problems.Add(key->first.Mark(), id + ": not a key number");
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
        error = FormatProblem(PathToUtf8(m_file), problems.Sorted().front());
        return false;
    }
    return true;
}

bool ModuleRecordStore::Save(std::string& error) const {
    std::string text =
        "# What vantrel last wrote to each module (the module cannot be read back).\n"
        "# Kept by the tool; `vantrel-cli export FILE` turns a module's entry into a profile.\n"
        "modules:\n";
    for (const auto& [id, record] : m_modules) {
        text += "  " + profile_yaml::Quoted(id) + ":\n";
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
                    ", description: " + profile_yaml::Quoted(key.description);
            if (key.options) {
                text += ", action: " + ActionToYaml(*key.options);
            }
            text += "}\n";
        }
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

namespace {

void RecordRawKey(const std::string& moduleId, int slot, const RawAction& raw,
                  const std::string& description, const std::optional<ActionOptions>& options,
                  Reporter& reporter) {
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    UpdateRecord(reporter, [&](ModuleRecordStore& store) {
        RecordedKey& key = store.Get(moduleId).keys[slot];
        key.raw = raw;
        key.description = description;
        key.options = raw.record ? std::nullopt : options;
    });
}

}  // namespace

void RecordKeyWrite(const std::string& moduleId, int slot, ActionType type, CodeBytes code,
                    const std::string& description, const std::optional<ActionOptions>& options,
                    Reporter& reporter) {
    RecordRawKey(moduleId, slot, RawAction{type, code}, description, options, reporter);
}

void RecordParameterWrite(const std::string& moduleId, const RecordedParameters& parameters,
                          Reporter& reporter) {
    UpdateRecord(reporter,
                 [&](ModuleRecordStore& store) { store.Get(moduleId).parameters = parameters; });
}

void RecordFactoryReset(const std::string& moduleId, bool parametersWritten, bool keysWritten,
                        Reporter& reporter) {
    UpdateRecord(reporter, [&](ModuleRecordStore& store) {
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

ApplyObserver RecordingObserver(const std::optional<std::string>& moduleId, Reporter& reporter,
                                ApplyObserver next) {
    ApplyObserver observer;
    observer.factoryReset = [moduleId, &reporter, then = next.factoryReset](bool parameters,
                                                                            bool keys) {
        if (moduleId) {
            RecordFactoryReset(*moduleId, parameters, keys, reporter);
        }
        if (then) {
            then(parameters, keys);
        }
    };
    observer.parametersWritten = [moduleId, &reporter,
                                  then = next.parametersWritten](const ProfileParameters& p) {
        if (moduleId) {
            RecordParameterWrite(*moduleId, {p.baud, p.workMode, p.LongPressIndex(), p.debounceMs},
                                 reporter);
        }
        if (then) {
            then(p);
        }
    };
    observer.keyWritten = [moduleId, &reporter, then = next.keyWritten](const KeyWrite& key) {
        if (moduleId) {
            const auto* options = std::get_if<ActionOptions>(&key.action);
            RecordRawKey(*moduleId, key.keyNumber - 1, RawAction{key.type, key.code, key.record},
                         key.description,
                         options != nullptr ? std::optional<ActionOptions>(*options) : std::nullopt,
                         reporter);
        }
        if (then) {
            then(key);
        }
    };
    return observer;
}

std::optional<std::string> ExportProfileText(const std::string& moduleId, std::string& error) {
    ModuleRecordStore store(ModuleRecordFile());
    if (store.File().empty()) {
        error = "No data directory (HOME is not set): nothing is recorded.";
        return std::nullopt;
    }
    if (!store.Load(error)) {
        error = "The record of written actions cannot be read: " + error;
        return std::nullopt;
    }
    const ModuleRecord* record = store.Find(moduleId);
    if (record == nullptr) {
        error = "Nothing is recorded for module " + moduleId + ".";
        const std::vector<std::string> ids = store.ModuleIds();
        if (!ids.empty()) {
            error += " Recorded modules:";
            for (const std::string& id : ids) {
                error += "\n  " + id;
            }
        }
        return std::nullopt;
    }
    return RecordToProfile(moduleId, *record);
}

std::string RecordToProfile(const std::string& moduleId, const ModuleRecord& record) {
    std::vector<std::string> header = {
        "Profile of what vantrel wrote to module " + moduleId + ".",
        "Apply it with: vantrel-cli apply FILE",
    };
    std::optional<ProfileParameters> parameters;
    if (record.parameters) {
        const RecordedParameters& p = *record.parameters;
        if (p.baudIndex >= 0 && p.baudIndex <= 3 && p.workModeIndex >= 0 && p.workModeIndex <= 4 &&
            (p.longPressIndex == 0 || p.longPressIndex == 1) && p.debounceMs >= 10 &&
            p.debounceMs <= 255) {
            parameters = ProfileParameters{p.workModeIndex, p.longPressIndex == 0, p.debounceMs,
                                           p.baudIndex};
        } else {
            header.push_back("The parameters written last (" + ParametersYaml(p) +
                             ") cannot be given in a profile.");
        }
    }
    std::vector<ProfileKeyEntry> keys;
    for (const auto& [slot, key] : record.keys) {
        ProfileKeyEntry entry;
        entry.keyNumber = slot + 1;
        entry.action = key.options ? ProfileAction(*key.options) : ProfileAction(key.raw);
        entry.comment = key.description;
        keys.push_back(std::move(entry));
    }
    return WriteProfile(header, parameters, keys, record.factoryReset);
}

}  // namespace vantrel
