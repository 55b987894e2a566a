#include "profile/ProfileApply.h"

#include <cstdio>

#include "core/MessageText.h"

namespace vantrel {

namespace {

constexpr std::string_view kResetStoppedText =
    VANTREL_TRANSLATE_NOOP("Messages", "已停止：恢复出厂未完成。");
/// The line of a dry run for the factory reset (vantrel-cli's output).
constexpr std::string_view kResetPlanText =
    VANTREL_TRANSLATE_NOOP("Cli", "factory-reset: 参数与 KEY-1 到 KEY-30 恢复为出厂值");

std::string KeyList(const std::vector<int>& keys) {
    if (keys.empty()) {
        return "none";
    }
    std::string list;
    for (const int key : keys) {
        if (!list.empty()) {
            list += ", ";
        }
        list += "KEY-" + std::to_string(key);
    }
    return list;
}

std::string Hex(std::uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

}  // namespace

std::string KeyLogLine(int keyNumber, const std::string& description) {
    return "KEY-" + std::to_string(keyNumber) + " = " + description;
}

ApplyOutcome ApplyProfile(ModuleLink& link, const ProfilePlan& plan, Reporter& reporter,
                          const ApplyObserver& observer) {
    ApplyOutcome outcome;
    const auto unwrittenFrom = [&](std::size_t index) {
        for (std::size_t i = index; i < plan.keys.size(); ++i) {
            outcome.notWritten.push_back(plan.keys[i].keyNumber);
        }
    };

    // The identity read also tells the two parameters without a control,
    // which the parameter write keeps.
    ModuleLink::IdentityBuffer identity{};
    if (!link.ReadIdentity(identity)) {
        outcome.stop = ApplyOutcome::Stop::InvalidModule;
        unwrittenFrom(0);
        return outcome;
    }

    if (plan.factoryReset) {
        const ModuleLink::FactoryResetResult result = link.FactoryReset();
        if (observer.factoryReset) {
            observer.factoryReset(result.first > 0, result.second > 0);
        }
        if (result.first < 1 || result.second < 1) {
            outcome.stop = ApplyOutcome::Stop::FactoryResetFailed;
            unwrittenFrom(0);
            reporter.ShowMessage(kFactoryResetFailedText);
            reporter.ShowMessage(DescribeStop(outcome));
            return outcome;
        }
        outcome.factoryReset = true;
    }

    if (plan.parameters) {
        const ProfileParameters& parameters = *plan.parameters;
        if (link.WriteParameters(parameters.baud, parameters.workMode, parameters.LongPressIndex(),
                                 parameters.debounceMs) < 1) {
            outcome.stop = ApplyOutcome::Stop::ParametersFailed;
            unwrittenFrom(0);
            reporter.ShowMessage(kParametersFailedText);
            reporter.ShowMessage(DescribeStop(outcome));
            return outcome;
        }
        outcome.parametersWritten = true;
        if (observer.parametersWritten) {
            observer.parametersWritten(parameters);
        }
    }

    for (std::size_t i = 0; i < plan.keys.size(); ++i) {
        const KeyWrite& key = plan.keys[i];
        const int slot = key.keyNumber - 1;
        const int result = key.record ? link.WriteKeyRecordBytes(slot, *key.record)
                                      : link.WriteKeyRecord(slot, key.type, key.code);
        if (result < 1) {
            outcome.stop = ApplyOutcome::Stop::KeyFailed;
            unwrittenFrom(i);
            reporter.ShowMessage(kKeyWriteFailedText);
            reporter.ShowMessage(DescribeStop(outcome));
            return outcome;
        }
        outcome.written.push_back(key.keyNumber);
        if (observer.keyWritten) {
            observer.keyWritten(key);
        }
    }
    return outcome;
}

std::string DescribeStop(const ApplyOutcome& outcome) {
    std::string text;
    switch (outcome.stop) {
        case ApplyOutcome::Stop::None:
            return "The profile was written completely.";
        case ApplyOutcome::Stop::InvalidModule:
            text = "Nothing was written: the module is not valid.";
            break;
        case ApplyOutcome::Stop::FactoryResetFailed:
            text = kResetStoppedText;
            break;
        case ApplyOutcome::Stop::ParametersFailed:
            text = "Stopped: the parameters could not be written.";
            break;
        case ApplyOutcome::Stop::KeyFailed:
            text = "Stopped at KEY-" + std::to_string(outcome.notWritten.front()) + ".";
            if (outcome.parametersWritten) {
                text += " The parameters were written.";
            }
            break;
    }
    return text + " Written: " + KeyList(outcome.written) +
           ". Not written: " + KeyList(outcome.notWritten) + ".";
}

std::vector<std::string> DescribePlan(const ProfilePlan& plan) {
    std::vector<std::string> lines;
    if (plan.factoryReset) {
        lines.emplace_back(kResetPlanText);
    }
    if (plan.parameters) {
        const ProfileParameters& p = *plan.parameters;
        // Module addresses 2-13, as the parameter write fills them.
        const std::string bytes[] = {Hex(static_cast<std::uint8_t>(p.baud)),
                                     Hex(static_cast<std::uint8_t>(p.workMode)),
                                     "00",
                                     "00",
                                     Hex(static_cast<std::uint8_t>(p.LongPressIndex())),
                                     "00",
                                     "--",
                                     "00",
                                     "--",
                                     "00",
                                     Hex(static_cast<std::uint8_t>(p.debounceMs)),
                                     "00"};
        std::string line = "parameters: address " + std::to_string(kParameterAddress) + ":";
        for (const std::string& byte : bytes) {
            line += " " + byte;
        }
        lines.push_back(line + "  (-- kept as the module holds it)");
    }
    for (const KeyWrite& key : plan.keys) {
        const int slot = key.keyNumber - 1;
        const auto address = kKeyTableAddress + kKeyRecordSize * static_cast<std::size_t>(slot);
        const KeyRecordBytes record = key.record.value_or(KeyRecordBytes{
            static_cast<std::uint8_t>(static_cast<int>(key.type) * 64 + (slot & 0x3F)), key.code[0],
            key.code[1]});
        lines.push_back("KEY-" + std::to_string(key.keyNumber) + ": address " +
                        std::to_string(address) + ": " + Hex(record[0]) + " " + Hex(record[1]) +
                        " " + Hex(record[2]) + "  " + key.description);
    }
    return lines;
}

}  // namespace vantrel
