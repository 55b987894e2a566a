/*
 * Turns a profile back into YAML text that the reader takes. Quoted and RawYaml write scalars and
 * raw records, and Kind writes one action kind's fields in the vocabulary's order. ActionToYaml
 * picks between the two depending on which alternative the action holds. WriteProfile puts it all
 * together: header comments, then factory-reset, parameters in the order of kParameterFields, and
 * keys. SaveProfileText checks the target against every file FilesInUse lists before it writes the
 * text atomically.
 */
#include <cstdio>

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/Utf8.h"
#include "editors/ActionFields.h"
#include "profile/ModuleRecords.h"
#include "profile/ProfileYaml.h"

namespace vantrel {

namespace profile_yaml {

// Writes a double-quoted scalar, escaping quote and backslash. Control bytes and DEL become \xHH,
// so a tab becomes \x09, which fits the 8-byte buffer with room to spare. Bytes from 0x80 up pass
// unchanged, so UTF-8 stays as it is.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// A record is written as three two-digit uppercase hex bytes. Otherwise the type is written as its
// integer, followed by the two code bytes.
std::string RawYaml(const RawAction& raw) {
    if (raw.record) {
        char record[20];
        std::snprintf(record, sizeof record, "[%02X, %02X, %02X]", (*raw.record)[0],
                      (*raw.record)[1], (*raw.record)[2]);
        return std::string("{record: ") + record + "}";
    }
    char code[16];
    std::snprintf(code, sizeof code, "[%02X, %02X]", raw.code[0], raw.code[1]);
    return "{type: " + std::to_string(static_cast<int>(raw.type)) + ", code: " + code + "}";
}

}  // namespace profile_yaml

namespace {

using profile_yaml::Quoted;

// The overload-set helper: std::visit takes one lambda per alternative. The deduction guide below
// lets it be built straight from lambdas.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

/// Appends "name: value" to a flow mapping's fields.
void Field(std::string& fields, std::string_view name, const std::string& value) {
    // The separator goes only between fields, never before the first one.
    if (!fields.empty()) {
        fields += ", ";
    }
    fields += name;
    fields += ": ";
    fields += value;
}

/// "{kind: {fields}}", the fields of the kind that the options give, in
/// the order of the vocabulary.
template <class Options>
std::string Kind(const Options& options) {
    // A flag is written only when true, and a text or number only when it is set, so fields left
    // at their default are left out. The reserve of 6 covers "{", ": {" and "}}".
    std::string fields;
    for (const ActionField<Options>& field : ActionVocabulary<Options>::kFields) {
        switch (field.kind) {
            case ActionFieldKind::Flag:
                if (options.*field.flag) {
                    Field(fields, field.name, "true");
                }
                break;
            case ActionFieldKind::Text:
            // Entry numbers are written as quoted text, the same as Text.
            case ActionFieldKind::EntryNumber:
                if (const std::optional<std::string>& text = options.*field.text) {
                    Field(fields, field.name, Quoted(*text));
                }
                break;
            case ActionFieldKind::Number:
                if (const std::optional<int>& number = options.*field.number) {
                    Field(fields, field.name, std::to_string(*number));
                }
                break;
        }
    }
    const std::string_view kind = ActionVocabulary<Options>::kName;
    std::string text;
    text.reserve(kind.size() + fields.size() + 6);
    text.append("{").append(kind).append(": {").append(fields).append("}}");
    return text;
}

/// A comment stays on its line, in UTF-8.
std::string OneLine(std::string_view line) {
    // Any bytes that are not valid UTF-8 are made valid first. Line breaks then become spaces, so
    // "a\nb" becomes "a b" and a comment cannot spill onto a line of YAML.
    std::string text = AsValidUtf8(line);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

// A raw action becomes "{raw: {record: […]}}" or "{raw: {type: T, code: […]}}". Options hold a
// variant of kinds in turn, visited so that Kind writes the alternative they hold.
std::string ActionToYaml(const ProfileAction& action) {
    return std::visit(
        Overloaded{
            [](const RawAction& raw) { return "{raw: " + profile_yaml::RawYaml(raw) + "}"; },
            [](const ActionOptions& options) {
                return std::visit([](const auto& kind) { return Kind(kind); }, options);
            },
        },
        action);
}

namespace {

/// Whether `a` and `b` name one file: the same device and inode, links
/// followed, when both exist; the same path, folder links followed, when
/// neither does.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    namespace fs = std::filesystem;
    // One error code serves all the calls. When exactly one of the two paths exists, they are
    // different files. aResolved is taken before the second weakly_canonical call reuses the error
    // code.
    std::error_code error;
    const bool aExists = fs::exists(a, error);
    const bool bExists = fs::exists(b, error);
    if (aExists || bExists) {
        return aExists && bExists && fs::equivalent(a, b, error) && !error;
    }
    const fs::path aPath = fs::weakly_canonical(fs::absolute(a, error), error);
    const bool aResolved = !error;
    const fs::path bPath = fs::weakly_canonical(fs::absolute(b, error), error);
    return aResolved && !error && aPath == bPath;
}

}  // namespace

// Lists the image first, then each configuration file, then the module record file when
// ModuleRecordFile names one. Each comes with its own refusal text.
std::vector<FileInUse> FilesInUse(const std::optional<std::filesystem::path>& image,
                                  const std::vector<std::filesystem::path>& configFiles) {
    std::vector<FileInUse> files;
    if (image) {
        files.push_back({*image, kTargetIsImageText});
    }
    for (const std::filesystem::path& config : configFiles) {
        files.push_back({config, kTargetIsConfigText});
    }
    if (const std::filesystem::path record = ModuleRecordFile(); !record.empty()) {
        files.push_back({record, kTargetIsRecordText});
    }
    return files;
}

bool SaveProfileText(const std::filesystem::path& file, const std::string& text,
                     const std::vector<FileInUse>& inUse, Language language, std::string& error) {
    // The first file in use that matches stops the save, with its refusal filled with both paths,
    // and nothing is written.
    for (const FileInUse& used : inUse) {
        if (SameFile(file, used.file)) {
            error = FillMessage(Translate(language, "Messages", used.refusal),
                                {PathToUtf8(file), PathToUtf8(used.file)});
            return false;
        }
    }
    const FileOutcome saved = WriteFileAtomically(file, text);
    // `error` is set from the outcome whether the write succeeded or not.
    error = saved.Error();
    return saved.Ok();
}

std::string WriteProfile(const std::vector<std::string>& header,
                         const std::optional<ProfileParameters>& parameters,
                         const std::vector<ProfileKeyEntry>& keys, bool factoryReset) {
    std::string text;
    for (const std::string& line : header) {
        text += "# " + OneLine(line) + "\n";
    }
    // Written only when true, since a profile without it reads as false.
    if (factoryReset) {
        text += "factory-reset: true\n";
    }
    if (parameters) {
        text += "parameters:\n";
        // Flags are written as yes or no. A field that is not required is left out at 0, so baud 0
        // is omitted and baud 2 is written "baud: 2". Required numbers are always written, even at
        // 0.
        for (const profile_yaml::ParameterField& field : profile_yaml::kParameterFields) {
            std::string value;
            if (field.flag != nullptr) {
                value = *parameters.*field.flag ? "yes" : "no";
            } else if (const int number = *parameters.*field.number;
                       number != 0 || field.required) {
                value = std::to_string(number);
            } else {
                continue;  // left out at 0
            }
            text.append("  ").append(field.name).append(": ").append(value).append("\n");
        }
    }
    // With no keys, the text still gives "keys: {}". A profile with no parameters and no reset
    // therefore still names a field, and the reader does not take it as empty.
    text += keys.empty() ? "keys: {}\n" : "keys:\n";
    for (const ProfileKeyEntry& key : keys) {
        // Each key sits on its own line, indented two spaces, as the slot number and the action as
        // a flow mapping, with any comment after two spaces.
        text += "  " + std::to_string(key.keyNumber) + ": " + ActionToYaml(key.action);
        if (!key.comment.empty()) {
            text += "  # " + OneLine(key.comment);
        }
        text += "\n";
    }
    return text;
}

}  // namespace vantrel
