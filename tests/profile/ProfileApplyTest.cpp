/*
 * Checks that ApplyProfile writes a checked plan to a VirtualModule through a ModuleLink, stops at
 * the first failed write, and reports which keys were written and which were not. It also checks
 * that DescribePlan lists each record it would send. ThreeKeys gives both tests the same plan.
 * Each apply case opens the link before setting faults, then compares the outcome, the observer's
 * calls, the reporter's messages and every byte of the module's memory.
 */
#include <gtest/gtest.h>

#include "device/VirtualModule.h"
#include "profile/ProfileApply.h"

namespace vantrel {
namespace {

// Builds the plan from profile text, so the tests use what CheckProfile actually gives; the EXPECT
// makes a faulty text fail here instead of passing quietly on an empty plan.
ProfilePlan ThreeKeys() {
    const CheckedProfile checked = CheckProfile(
        "parameters: {work-mode: 1, long-press-repeat: yes, debounce: 30}\n"
        "keys:\n"
        "  2: {keyboard: {key: esc}}\n"
        "  5: {mouse: {right: true}}\n"
        "  7: {raw: {type: 2, code: [05, 00]}}\n",
        Language::English);
    EXPECT_TRUE(checked.problems.empty());
    return checked.plan;
}

TEST(ProfileApplyTest, StopsAtTheFirstFailureAndSaysWhatWasWritten) {
    struct Case {
        const char* name;
        VirtualModule::Faults faults;
        bool validModule;
        ApplyOutcome::Stop stop;
        std::vector<int> written;
        std::vector<int> notWritten;
        std::vector<std::string> messages;
    };
    // These cases show the write order: the parameters are the first data write and each key is
    // one more. dataWriteFailsAt 1 stops before any key, and 4 stops at KEY-7 after KEY-2 and
    // KEY-5.
    const Case cases[] = {
        {"all", {}, true, ApplyOutcome::Stop::None, {2, 5, 7}, {}, {}},
        {"invalid module",
         {},
         false,
         ApplyOutcome::Stop::InvalidModule,
         {},
         {2, 5, 7},
         {"此模块非法，请检查！"}},
        {"parameters",
         {.dataWriteFailsAt = 1},
         true,
         ApplyOutcome::Stop::ParametersFailed,
         {},
         {2, 5, 7},
         {"写数据错误", "配置写入失败",
          "Stopped: the parameters could not be written. Written: none. Not written: KEY-2, "
          "KEY-5, KEY-7."}},
        {"third key",
         {.dataWriteFailsAt = 4},
         true,
         ApplyOutcome::Stop::KeyFailed,
         {2, 5},
         {7},
         {"写数据错误", "设置失败!!",
          "Stopped at KEY-7. The parameters were written. Written: KEY-2, KEY-5. Not written: "
          "KEY-7."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualModule module;
        if (!c.validModule) {
            module.MemoryBytes()[0] = 0x00;
        }
        const VirtualModule::Memory before = module.MemoryBytes();
        RecordingReporter reporter;
        ModuleLink link(module, reporter);
        ASSERT_TRUE(link.OpenModule());
        // Faults are set only after OpenModule, so opening succeeds and only the writes made by
        // ApplyProfile meet them.
        module.SetFaults(c.faults);

        std::vector<int> observed;
        ApplyObserver observer;
        observer.keyWritten = [&](const KeyWrite& key) { observed.push_back(key.keyNumber); };
        const ApplyOutcome outcome =
            ApplyProfile(link, ThreeKeys(), Language::English, reporter, observer);
        EXPECT_EQ(outcome.stop, c.stop);
        EXPECT_EQ(outcome.written, c.written);
        EXPECT_EQ(outcome.notWritten, c.notWritten);
        // The observer is called only for keys that were actually written, in the order they were
        // written.
        EXPECT_EQ(observed, c.written);
        EXPECT_EQ(reporter.Messages(), c.messages);

        // Exactly the records reported as written changed.
        VirtualModule::Memory expected = before;
        // Only the bytes the profile gives change: work-mode 1 at byte 3 and debounce 30 (1E) at
        // byte 12, as the parameters line of DescribePlan shows.
        if (outcome.parametersWritten) {
            expected[2] = 0;
            expected[3] = 1;
            expected[6] = 0;
            expected[12] = 30;
        }
        const std::map<int, std::array<std::uint8_t, 3>> records = {
            {2, {0x01, 0x00, 0x29}}, {5, {0x44, 0x02, 0x00}}, {7, {0x86, 0x05, 0x00}}};
        for (const int key : outcome.written) {
            const auto& record = records.at(key);
            // A key's record is three bytes at 28 + 3 × (N − 1): KEY-2 at 31, KEY-5 at 40, KEY-7
            // at 46, the same addresses DescribePlan prints.
            std::copy(record.begin(), record.end(), expected.begin() + 28 + 3 * (key - 1));
        }
        EXPECT_EQ(module.MemoryBytes(), expected);
    }
}

TEST(ProfileApplyTest, DescribesEveryRecordItWouldSend) {
    const std::vector<std::string> lines = DescribePlan(ThreeKeys(), Language::English);
    const std::vector<std::string> expected = {
        "parameters: address 2: 00 01 00 00 00 00 -- 00 -- 00 1E 00  (-- kept as the module "
        "holds it)",
        "KEY-2: address 31: 01 00 29  ESC",
        "KEY-5: address 40: 44 02 00  MRKey",
        "KEY-7: address 46: 86 05 00  05 00",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace vantrel
