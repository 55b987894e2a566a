// The root of a profile: its parameters, its keys and the whole document,
// read from a text or a file.

#include <algorithm>
#include <map>
#include <set>

#include <yaml-cpp/depthguard.h>

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "profile/ProfileSurvey.h"
#include "profile/ProfileYaml.h"

namespace vantrel {

namespace profile_yaml {

namespace {

/// Reads the value of one parameter into `parameters`; false when it is not
/// one the field takes (reported at `place`).
bool ReadParameter(const ParameterField& field, const YAML::Node& value, const YAML::Mark& place,
                   const std::string& context, ProfileParameters& parameters, Problems& problems) {
    // A field sets either `flag` or `number`. A flag field has no range, so any value ReadBool
    // refuses gets the field's general fault.
    if (field.flag != nullptr) {
        const std::optional<bool> flag = ReadBool(value);
        if (!flag) {
            problems.AddInContext(place, context, field.fault);
            return false;
        }
        parameters.*field.flag = *flag;
        return true;
    }
    // A value that is not a whole number gets the general fault, even when the field has its own
    // range fault.
    const std::optional<int> number = ReadInteger(value);
    if (!number) {
        problems.AddInContext(place, context, field.fault);
        return false;
    }
    // The bounds are inclusive: work-mode takes 0 to 4, so 5 is refused. Debounce words its own
    // fault through DebounceProblem(5), and any field without rangeFault falls back to `fault`.
    if (*number < field.low || *number > field.high) {
        problems.AddInContext(
            place, context, field.rangeFault != nullptr ? field.rangeFault(*number) : field.fault);
        return false;
    }
    // The value is stored only once it is in range. The caller throws away the whole set of
    // parameters on any fault anyway.
    parameters.*field.number = *number;
    return true;
}

}  // namespace

// Refuses a node that is not a mapping. Each entry is looked up by name in kParameterFields and
// read by ReadParameter, then every required field must have been met. A single fault of any kind
// gives nullopt, never parameters that are only partly read.
std::optional<ProfileParameters> ReadParameters(const YAML::Node& node, const YAML::Mark& where,
                                                Problems& problems) {
    const std::string context = "parameters";
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), context, kParametersFieldsText);
        return std::nullopt;
    }
    ProfileParameters parameters;
    std::set<std::string> seen;
    // ReadEntries fills `seen` with the names it met, which the required check below consults.
    // `sound` starts from its result and can only turn false afterwards.
    bool sound = ReadEntries(
        node, context, problems,
        [&](const std::string& name, const YAML::Mark& keyMark, const YAML::Node& value) {
            const auto field =
                std::find_if(std::begin(kParameterFields), std::end(kParameterFields),
                             [&name](const ParameterField& f) { return f.name == name; });
            // An unknown name is reported with the full list of field names, and reading goes on
            // with the other entries.
            if (field == std::end(kParameterFields)) {
                problems.AddInContext(keyMark, context, kUnknownFieldText,
                                      {name, NamesOf(kParameterFields)});
                return false;
            }
            return ReadParameter(*field, value, PlaceOf(value, keyMark), context, parameters,
                                 problems);
        },
        &seen);
    // baud is not required, so a profile written before it existed still reads. A mapping giving
    // only debounce reports work-mode and long-press-repeat as missing, both at `where`.
    for (const ParameterField& field : kParameterFields) {
        if (field.required && seen.count(std::string(field.name)) == 0) {
            problems.AddInContext(where, context, kMissingText, {std::string(field.name)});
            sound = false;
        }
    }
    if (!sound) {
        return std::nullopt;
    }
    return parameters;
}

}  // namespace profile_yaml

namespace {

using namespace profile_yaml;

std::string Place(const YAML::Mark& mark, const Problems& problems) {
    return problems.Text(kLineColumnText,
                         {std::to_string(mark.line + 1), std::to_string(mark.column + 1)});
}

// A null value ("keys:" with nothing after it) gives no keys and no fault. Any other node that is
// not a mapping is refused as a whole.
void ReadKeys(const YAML::Node& node, const YAML::Mark& where, Problems& problems,
              std::vector<KeyWrite>& keys) {
    if (node.IsNull()) {
        return;
    }
    if (!node.IsMap()) {
        problems.AddInContext(PlaceOf(node, where), "keys", kKeysMappingText);
        return;
    }
    // Keeps the mark of each slot's first entry, so that a repeat can say where the first one was.
    std::map<int, YAML::Mark> firstSeen;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Mark keyMark = it->first.Mark();
        const std::optional<int> number = ReadInteger(it->first);
        if (!number) {
            // A key that is not a scalar is quoted as empty text. The entry is skipped without its
            // action being read.
            problems.AddInContext(keyMark, "keys", kKeyNumberText,
                                  {it->first.IsScalar() ? it->first.Scalar() : std::string()});
            continue;
        }
        const std::string context = KeyName(*number);
        bool sound = true;
        // Every slot the record's six-bit slot field can name; one beyond the
        // configuration's key count is written all the same (with a warning
        // from the caller).
        if (*number < 1 || *number > kMaxSlots) {
            problems.Add(keyMark, problems.Text(kKeyNumberRangeText, {std::to_string(*number)}));
            sound = false;
        }
        // Only the first entry of a slot is recorded. A later one is refused while the first is
        // still kept when it reads cleanly.
        if (const auto first = firstSeen.find(*number); first != firstSeen.end()) {
            problems.Add(keyMark, problems.Text(kSlotGivenTwiceText,
                                                {context, Place(first->second, problems)}));
            sound = false;
        } else {
            firstSeen.emplace(*number, keyMark);
        }
        // The action is read even when the slot number is refused, so its own faults are reported
        // alongside.
        const std::optional<ReadAction> action =
            ReadActionMapping(it->second, keyMark, context, problems);
        // A key is kept only when both its number and its action read without fault.
        if (sound && action) {
            KeyWrite key;
            key.keyNumber = *number;
            key.type = action->type;
            key.code = action->code;
            key.record = action->record;
            key.description = action->description;
            key.action = action->action;
            keys.push_back(std::move(key));
        }
    }
    // Puts the keys in slot order, whatever order the YAML gave them: entries 5 then 2 come out as
    // 2, 5.
    std::stable_sort(keys.begin(), keys.end(), [](const KeyWrite& a, const KeyWrite& b) {
        return a.keyNumber < b.keyNumber;
    });
}

/// Reads the profile's one document into `plan`.
void ReadRoot(const YAML::Node& root, const YAML::Mark& start, Problems& problems,
              ProfilePlan& plan) {
    // An empty document is refused as an empty profile.
    if (root.IsNull()) {
        problems.Add(start, problems.Text(kEmptyProfileText));
        return;
    }
    if (!root.IsMap()) {
        problems.Add(PlaceOf(root, start), problems.Text(kNotMappingText));
        return;
    }
    std::set<std::string> seen;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const YAML::Mark keyMark = it->first.Mark();
        // A key that is not a scalar becomes the empty name and is reported as an unknown field.
        const std::string name = it->first.IsScalar() ? it->first.Scalar() : std::string();
        if (name != "factory-reset" && name != "parameters" && name != "keys") {
            problems.Add(keyMark, problems.Text(kUnknownFieldText,
                                                {name, "factory-reset, parameters, keys"}));
            continue;
        }
        // A repeated top-level name is reported, and its later entry is ignored.
        if (!seen.insert(name).second) {
            problems.Add(keyMark, problems.Text(kGivenTwiceText, {name}));
            continue;
        }
        if (name == "factory-reset") {
            const std::optional<bool> reset = ReadBool(it->second);
            if (!reset) {
                problems.Add(PlaceOf(it->second, keyMark), problems.Text(kFactoryResetFlagText));
            }
            // A factory-reset that is not a flag is reported and left false. The plan is cleared
            // later anyway, because a fault was added.
            plan.factoryReset = reset.value_or(false);
        } else if (name == "parameters") {
            plan.parameters = ReadParameters(it->second, keyMark, problems);
        } else {
            ReadKeys(it->second, keyMark, problems, plan.keys);
        }
    }
    // This catches "{}", a mapping with no fields. A mapping holding only unknown fields already
    // has faults, so it is not reported a second time.
    if (seen.empty() && problems.Empty()) {
        problems.Add(start, problems.Text(kEmptyProfileText));
    }
}

}  // namespace

// Works in two phases. Loading and surveying come first, and any fault there returns before any
// reading. Reading follows, and then the check for a second document. Whenever any fault was
// found, the result carries only the sorted problems and an empty plan.
CheckedProfile CheckProfile(std::string_view yamlText, Language language) {
    CheckedProfile checked;
    Problems problems(language);
    const std::string text(yamlText);
    YAML::Node root;
    TextSurvey survey;
    try {
        root = YAML::Load(text);
        // The survey runs only once loading has succeeded. If loading throws, `survey` keeps its
        // defaults and adds no faults.
        survey = SurveyText(text);
    } catch (const YAML::DeepRecursion& error) {
        problems.Add(error.mark, problems.Text(kTooDeepText));
    } catch (const YAML::Exception& error) {
        problems.Add(error.mark, problems.Text(kNotYamlText, {error.msg}));
    }
    if (survey.tooManyValues) {
        problems.Add(*survey.tooManyValues,
                     problems.Text(kTooLargeText, {std::to_string(kMaxProfileValues)}));
    }
    // Faults in the text itself stop here, before any node is read.
    if (!problems.Empty()) {
        checked.problems = problems.Sorted();
        return checked;
    }

    const YAML::Mark start;  // line 1, column 1
    try {
        ReadRoot(root, start, problems, checked.plan);
    } catch (const YAML::Exception& error) {
        // The reader asks yaml-cpp only what the node it holds can answer;
        // should yaml-cpp refuse all the same, the profile is not taken.
        problems.Add(error.mark, problems.Text(kCannotReadHereText, {error.msg}));
    }
    // The second document is reported after reading, so its fault comes together with the faults
    // of the first.
    if (survey.secondDocument) {
        problems.Add(*survey.secondDocument, problems.Text(kSecondDocumentText));
    }

    if (!problems.Empty()) {
        checked.problems = problems.Sorted();
        // Clears the plan, so a caller never gets a plan that was only partly read.
        checked.plan = ProfilePlan{};
    }
    return checked;
}

// Gives "file:line:column：message", with the line and the column as the problem holds them.
std::string FormatProblem(std::string_view file, const ProfileProblem& problem, Language language) {
    return FillMessage(Translate(language, "Messages", kFilePlaceText),
                       {std::string(file), std::to_string(problem.line),
                        std::to_string(problem.column), problem.message});
}

// Reads at most kTextFileLimit bytes. A missing file gets its own message, and any other read
// failure passes the reader's error through. The plan is moved out only when there is no problem
// at all.
CheckedProfileFile CheckProfileFile(const std::filesystem::path& file, Language language) {
    CheckedProfileFile checked;
    const std::string name = PathToUtf8(file);
    const FileContent content = ReadFileBounded(file, kTextFileLimit);
    if (!content.IsRead()) {
        checked.problems.push_back(
            content.state == FileContent::State::Missing
                ? FillMessage(Translate(language, "Messages", kNoSuchFileText), {name})
                : content.error);
        return checked;
    }
    CheckedProfile profile = CheckProfile(content.bytes, language);
    for (const ProfileProblem& problem : profile.problems) {
        checked.problems.push_back(FormatProblem(name, problem, language));
    }
    if (checked.problems.empty()) {
        checked.plan = std::move(profile.plan);
    }
    return checked;
}

// Empty when no key lies beyond `keyNum`. With keyNum 8 and keys 9 and 12, it gives "file: KEY-9,
// KEY-12", in the order of the plan's keys.
std::string SlotsBeyondKeyNum(std::string_view file, const ProfilePlan& plan, int keyNum) {
    std::string slots;
    for (const KeyWrite& key : plan.keys) {
        if (key.keyNumber > keyNum) {
            slots += (slots.empty() ? std::string(file) + ": " : std::string(", ")) +
                     KeyName(key.keyNumber);
        }
    }
    return slots;
}

}  // namespace vantrel
