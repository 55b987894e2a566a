/*
 * Collects faults found while reading a YAML profile, each with its place in the file and worded
 * in one language, and provides small readers for yaml-cpp nodes. Problems translates each pattern
 * in the \"Messages\" context before filling it, and turns yaml-cpp's zero-based marks into
 * one-based line and column. Sorted hands back a copy ordered by place. PlaceOf, ReadInteger and
 * ReadBool turn a node into a place or a value, with a fallback or nothing when the node is absent
 * or not a scalar. ReadEntries walks a mapping, reports bad or repeated keys into the shared
 * Problems and passes each other entry to the caller's reader.
 */
#include "profile/ProfileYaml.h"

#include <algorithm>

#include "core/TextNumber.h"

namespace vantrel::profile_yaml {

void Problems::Add(const YAML::Mark& mark, std::string message) {
    ProfileProblem problem;
    if (!mark.is_null()) {
        problem.line = mark.line + 1;
        problem.column = mark.column + 1;
    }
    problem.message = std::move(message);
    m_problems.push_back(std::move(problem));
}

std::string Problems::Text(std::string_view pattern, const std::vector<std::string>& args) const {
    // Translation comes first, so %1, %2 are filled into the translated text.
    return FillMessage(Translate(m_language, "Messages", pattern), args);
}

std::string Problems::InContext(const std::string& context, const std::string& message) const {
    return Text(kInContextText, {context, message});
}

void Problems::AddInContext(const YAML::Mark& mark, const std::string& context,
                            std::string_view pattern, const std::vector<std::string>& args) {
    Add(mark, InContext(context, Text(pattern, args)));
}

std::vector<ProfileProblem> Problems::Sorted() const {
    std::vector<ProfileProblem> sorted = m_problems;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ProfileProblem& a, const ProfileProblem& b) {
                         // Being stable, the sort keeps faults at one place in the order they were
                         // added, e.g. two faults at 3:5 stay in Add order.
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return sorted;
}

YAML::Mark PlaceOf(const YAML::Node& node, const YAML::Mark& fallback) {
    // An empty value has no useful mark of its own, so the caller's fallback, usually the key's
    // place, is used.
    if (!node.IsDefined() || node.IsNull() || node.Mark().is_null()) {
        return fallback;
    }
    return node.Mark();
}

std::optional<int> ReadInteger(const YAML::Node& node) {
    if (!node.IsDefined() || !node.IsScalar()) {
        return std::nullopt;
    }
    return ParseWholeDecimal(node.Scalar());
}

std::optional<bool> ReadBool(const YAML::Node& node) {
    bool value = false;
    if (!node.IsDefined() || !node.IsScalar() || !YAML::convert<bool>::decode(node, value)) {
        return std::nullopt;
    }
    return value;
}

bool ReadEntries(const YAML::Node& node, const std::string& context, Problems& problems,
                 const EntryReader& read, std::set<std::string>* seen) {
    bool sound = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Mark keyMark = it->first.Mark();
        if (!it->first.IsScalar()) {
            problems.AddInContext(keyMark, context, kFieldNameText);
            sound = false;
            continue;
        }
        const std::string name = it->first.Scalar();
        // When insert finds the name already present, only the first entry with that name is read.
        // With no set given, repeats are not checked at all.
        if (seen != nullptr && !seen->insert(name).second) {
            problems.AddInContext(keyMark, context, kGivenTwiceText, {name});
            sound = false;
            continue;
        }
        const YAML::Node value = it->second;  // a copy: the iterator gives a temporary
        // A faulty entry marks the result false, but the loop goes on, so one pass reports every
        // entry's faults.
        if (!read(name, keyMark, value)) {
            sound = false;
        }
    }
    return sound;
}

}  // namespace vantrel::profile_yaml
