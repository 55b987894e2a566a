#pragma once

// A look over a YAML text before it is read: how many values its first
// document holds and whether a second one follows. Internal to src/profile.

#include <cstddef>
#include <optional>
#include <string>

#include <yaml-cpp/mark.h>

namespace vantrel::profile_yaml {

/// The most values a profile's document may hold, an alias counted as the
/// values it stands for. A profile of 64 keys holds under 2000; the limit keeps
/// a short text whose aliases repeat a large mapping from making the reader
/// report millions of faults.
inline constexpr std::size_t kMaxProfileValues = 100000;

/// What a look over a YAML text finds, without building its nodes.
struct TextSurvey {
    /// Where the first document passes kMaxProfileValues, when it does.
    std::optional<YAML::Mark> tooManyValues;
    /// The first value of the second document, or where that document starts
    /// when it has no value (an empty document after "---"); when there is one.
    std::optional<YAML::Mark> secondDocument;
};

/// Surveys the first two documents of `text`. Looks at two documents at most:
/// on some texts yaml-cpp finds documents without end (a leading "," that no
/// value takes makes a new empty document each time). Throws what yaml-cpp
/// throws for the first document or for the text before the second.
TextSurvey SurveyText(const std::string& text);

}  // namespace vantrel::profile_yaml
