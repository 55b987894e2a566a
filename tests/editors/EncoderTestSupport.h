#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>

#include "editors/Action.h"

namespace vantrel::test {

/// Control states written compactly: checked ids, entry texts, list selection.
inline ControlStates States(std::initializer_list<int> checked,
                            std::map<int, std::string> texts = {}, int comboSelection = -1) {
    ControlStates states;
    states.checked = checked;
    states.texts = std::move(texts);
    states.comboSelection = comboSelection;
    return states;
}

/// One row of an encoder table: what the page shows, what GetAction gives.
struct EncoderCase {
    const char* name;
    ControlStates states;
    std::uint8_t byte0;
    std::uint8_t byte1;
    std::string description;
    bool refused = false;
};

inline std::ostream& operator<<(std::ostream& os, const EncoderCase& c) {
    return os << c.name;
}

}  // namespace vantrel::test
