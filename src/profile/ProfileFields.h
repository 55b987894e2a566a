#pragma once

// The fields of a profile's parameters, each stated once: its name, what it
// takes and the fault that refuses anything else. The reader and the writer
// take them from here; the fields of the actions are the vocabulary's
// (editors/ActionFields.h). Internal to src/profile.

#include <string_view>

#include "device/ModuleLink.h"
#include "profile/Profile.h"
#include "profile/ProfileMessages.h"

namespace vantrel::profile_yaml {

struct ParameterField {
    std::string_view name;
    int ProfileParameters::*number = nullptr;  ///< a whole number from low to high
    bool ProfileParameters::*flag = nullptr;   ///< yes or no
    int low = 0;
    int high = 0;
    /// Whether the mapping must give it; one that need not is left out of a
    /// written profile at 0, so that the profile reads as before the field
    /// existed.
    bool required = true;
    /// The fault of a value it does not take.
    std::string_view fault;
    /// The fault of a number out of range, when it has its own.
    std::string_view (*rangeFault)(int) = nullptr;
};

/// In the order the messages list them and a written profile gives them.
inline constexpr ParameterField kParameterFields[] = {
    {.name = "baud",
     .number = &ProfileParameters::baud,
     .low = 0,
     .high = 3,
     .required = false,
     .fault = kBaudRangeText},
    {.name = "work-mode",
     .number = &ProfileParameters::workMode,
     .low = 0,
     .high = 4,
     .fault = kWorkModeText},
    {.name = "long-press-repeat",
     .flag = &ProfileParameters::longPressRepeat,
     .fault = kLongPressText},
    {.name = "debounce",
     .number = &ProfileParameters::debounceMs,
     .low = kMinDebounceMs,
     .high = kMaxDebounceMs,
     .fault = kDebounceNumberText,
     .rangeFault = DebounceProblem},
};

}  // namespace vantrel::profile_yaml
