// Fuzzes the profile reader: the input is the profile's text, checked for a
// module of 64 key slots. Besides crashes, sanitizer findings, hangs and
// memory growth it checks the reader's promises:
// - a text is either taken (a plan and no problem) or refused (problems and
//   an empty plan);
// - every problem has a message and a line of the text, and the problems
//   come in file order;
// - a taken plan has its keys in slot order, each slot once, within KEY-1 to
//   KEY-64;
// - the profile written from a taken plan reads back to the same plan.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/ModuleLink.h"
#include "profile/Profile.h"

namespace {

using namespace vantrel;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

int LinesOf(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' || c == '\r' ? 1 : 0;
    }
    return lines;
}

void CheckProblems(const CheckedProfile& checked, std::string_view text) {
    const int lastLine = LinesOf(text);
    const ProfileProblem* previous = nullptr;
    for (const ProfileProblem& problem : checked.problems) {
        Check(!problem.message.empty());
        Check(problem.line >= 1 && problem.line <= lastLine);
        Check(problem.column >= 1);  // yaml-cpp may place a fault past the end of its line
        if (previous != nullptr) {
            Check(previous->line < problem.line ||
                  (previous->line == problem.line && previous->column <= problem.column));
        }
        previous = &problem;
    }
}

void CheckPlan(const ProfilePlan& plan) {
    int lastKey = 0;
    for (const KeyWrite& key : plan.keys) {
        Check(key.keyNumber > lastKey && key.keyNumber <= kMaxSlots);
        lastKey = key.keyNumber;
    }
}

void CheckReadBack(const ProfilePlan& plan) {
    std::vector<ProfileKeyEntry> entries;
    for (const KeyWrite& key : plan.keys) {
        entries.push_back({key.keyNumber, key.action, key.description});
    }
    const std::string text = WriteProfile({"read back"}, plan.parameters, entries);
    const CheckedProfile again = CheckProfile(text, Language::English);
    Check(again.problems.empty());
    Check(again.plan.parameters == plan.parameters);
    Check(again.plan.keys.size() == plan.keys.size());
    for (std::size_t i = 0; i < plan.keys.size(); ++i) {
        const KeyWrite& before = plan.keys[i];
        const KeyWrite& after = again.plan.keys[i];
        Check(after.keyNumber == before.keyNumber);
        Check(after.type == before.type);
        Check(after.code == before.code);
        Check(after.description == before.description);
        Check(ActionToYaml(after.action) == ActionToYaml(before.action));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CheckedProfile checked = CheckProfile(text, Language::English);
    CheckProblems(checked, text);
    if (!checked.problems.empty()) {
        Check(!checked.plan.parameters && checked.plan.keys.empty());
        return 0;
    }
    CheckPlan(checked.plan);
    CheckReadBack(checked.plan);
    return 0;
}
