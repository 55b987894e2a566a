#pragma once

// The YAML side of profiles, shared by the profile reader and the record of
// written actions. Internal to src/profile: nothing outside includes yaml-cpp.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "core/Language.h"
#include "profile/Profile.h"
#include "profile/ProfileFields.h"
#include "profile/ProfileMessages.h"

namespace vantrel::profile_yaml {

/// Collects faults at their place in the file, worded in one language.
class Problems {
public:
    explicit Problems(Language language) : m_language(language) {}

    Language TextLanguage() const { return m_language; }
    /// `pattern` (a "Messages" text) in the problems' language, with %1, %2,
    /// ... filled in.
    std::string Text(std::string_view pattern, const std::vector<std::string>& args = {}) const;
    /// "CONTEXT: message", `message` being worded already.
    std::string InContext(const std::string& context, const std::string& message) const;

    void Add(const YAML::Mark& mark, std::string message);
    /// Adds `pattern` filled in with `args` after "CONTEXT: ".
    void AddInContext(const YAML::Mark& mark, const std::string& context, std::string_view pattern,
                      const std::vector<std::string>& args = {});
    const std::vector<ProfileProblem>& List() const { return m_problems; }
    bool Empty() const { return m_problems.empty(); }
    /// The list in file order (stable for faults at one place).
    std::vector<ProfileProblem> Sorted() const;

private:
    Language m_language;
    std::vector<ProfileProblem> m_problems;
};

/// Where a fault about `node` is shown: the node itself, or `fallback` when
/// the node is empty (yaml-cpp gives an empty value no useful place).
YAML::Mark PlaceOf(const YAML::Node& node, const YAML::Mark& fallback);

/// The names of a table's rows, joined as messages list them.
template <class Row, std::size_t N>
std::string NamesOf(const Row (&rows)[N]) {
    std::vector<std::string_view> names;
    for (const Row& row : rows) {
        names.push_back(row.name);
    }
    return JoinNames(names);
}

/// Reads one entry of a mapping: its name, the place of its key and its
/// value. False when the entry is faulty (the fault reported).
using EntryReader = std::function<bool(const std::string& name, const YAML::Mark& keyMark,
                                       const YAML::Node& value)>;

/// Reads each entry of the mapping `node` in file order with `read`. A key
/// that is not a plain text is reported ("CONTEXT: ...") and its entry not
/// read; so is, when `seen` is given, a name given twice (every name read is
/// added to `seen`). False when any entry is faulty.
bool ReadEntries(const YAML::Node& node, const std::string& context, Problems& problems,
                 const EntryReader& read, std::set<std::string>* seen = nullptr);

/// A key action read from its mapping ({keyboard: {...}}, {mouse: {...}},
/// {gamepad: {...}} or {raw: {type: T, code: [XX, YY]}}), checked and
/// composed as the editor page would compose it.
struct ReadAction {
    ProfileAction action;
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    std::optional<KeyRecordBytes> record;  ///< a raw action's exact record bytes
    std::string description;
};

/// Reads the action mapping `node` of the entry whose key sits at `where`.
/// Faults go to `problems`; nothing is returned when there is any.
std::optional<ReadAction> ReadActionMapping(const YAML::Node& node, const YAML::Mark& where,
                                            const std::string& context, Problems& problems);

/// Reads the fields of a raw action ({type: T, code: [XX, YY]} or
/// {record: [XX, YY, ZZ]}) given under the key at `where`.
std::optional<ReadAction> ReadRaw(const YAML::Node& node, const YAML::Mark& where,
                                  const std::string& context, Problems& problems);

/// A whole decimal number (optional sign, digits only) from a scalar.
std::optional<int> ReadInteger(const YAML::Node& node);

/// true/false (and the other forms yaml-cpp accepts: yes/no, on/off).
std::optional<bool> ReadBool(const YAML::Node& node);

/// The parameters mapping: work-mode, long-press-repeat, debounce, all of
/// them, and baud when wanted (0 otherwise), each in its range.
std::optional<ProfileParameters> ReadParameters(const YAML::Node& node, const YAML::Mark& where,
                                                Problems& problems);

/// The fields of a raw action: "{type: T, code: [XX, YY]}", or
/// "{record: [XX, YY, ZZ]}" when it gives the record's bytes.
std::string RawYaml(const RawAction& raw);

/// A text as a double-quoted YAML scalar.
std::string Quoted(const std::string& text);

}  // namespace vantrel::profile_yaml
