/*
 * Carries out a checked profile plan on a module link and words what came of it. ApplyProfile
 * reads the identity, then does the factory reset, the parameter write and the key writes in plan
 * order. It stops at the first failure and records in ApplyOutcome which keys were and were not
 * written, and the observer callbacks, where set, hear of each step as it happens. DescribeStop
 * turns that outcome into sentences, and DescribePlan lists, for a dry run, the bytes each step
 * would write without touching the module.
 */
#include "profile/ProfileApply.h"

#include <array>

#include "core/MessageText.h"
#include "core/TextNumber.h"

namespace vantrel {

namespace {

// How far applying a profile got.
constexpr std::string_view kWrittenCompletelyText =
    VANTREL_TRANSLATE_NOOP("Messages", "方案已全部写入。");
constexpr std::string_view kInvalidModuleStopText =
    VANTREL_TRANSLATE_NOOP("Messages", "什么也没有写入：模块不合法。");
constexpr std::string_view kResetStoppedText =
    VANTREL_TRANSLATE_NOOP("Messages", "已停止：恢复出厂未完成。");
constexpr std::string_view kParametersStoppedText =
    VANTREL_TRANSLATE_NOOP("Messages", "已停止：参数未能写入。");
//: %1 the key number.
constexpr std::string_view kKeyStoppedText =
    VANTREL_TRANSLATE_NOOP("Messages", "在 KEY-%1 处停止。");
constexpr std::string_view kParametersWrittenText =
    VANTREL_TRANSLATE_NOOP("Messages", "参数已写入。");
//: Follows the sentences above. %1 the keys written, %2 those not written
//: (lists of KEY-N, or "none").
constexpr std::string_view kWrittenListsText =
    VANTREL_TRANSLATE_NOOP("Messages", "已写入：%1。未写入：%2。");
//: Two sentences of the above, one after the other.
constexpr std::string_view kSentencesText = VANTREL_TRANSLATE_NOOP("Messages", "%1%2");
//: A list of keys without any key.
constexpr std::string_view kNoKeysText = VANTREL_TRANSLATE_NOOP("Messages", "无按键");

// The lines of a dry run (vantrel-cli's output).
constexpr std::string_view kResetPlanText =
    VANTREL_TRANSLATE_NOOP("Cli", "factory-reset: 参数与 KEY-1 到 KEY-30 恢复为出厂值");
//: %1 the module address, %2 the bytes.
constexpr std::string_view kParametersPlanText =
    VANTREL_TRANSLATE_NOOP("Cli", "parameters：地址 %1：%2  （-- 保持模块中原有的值）");
//: %1 the key number, %2 the module address, %3 the record's bytes, %4 the
//: action's description.
constexpr std::string_view kKeyPlanText = VANTREL_TRANSLATE_NOOP("Cli", "KEY-%1：地址 %2：%3  %4");

// Joins the keys as "KEY-1, KEY-5"; an empty list gives the translated no-keys text, so the
// written and unwritten slots of the summary are never blank.
std::string KeyList(const std::vector<int>& keys, Language language) {
    if (keys.empty()) {
        return std::string(Translate(language, "Messages", kNoKeysText));
    }
    std::string list;
    for (const int key : keys) {
        list += (list.empty() ? "" : ", ") + KeyName(key);
    }
    return list;
}

}  // namespace

// For example, KeyLogLine(3, "enter") gives "KEY-3 = enter".
std::string KeyLogLine(int keyNumber, const std::string& description) {
    return KeyName(keyNumber) + " = " + description;
}

ApplyOutcome ApplyProfile(ModuleLink& link, const ProfilePlan& plan, Language language,
                          Reporter& reporter, const ApplyObserver& observer) {
    ApplyOutcome outcome;
    // Appends the key numbers of plan.keys from `index` to the end to notWritten; with index 0
    // every key of the plan is listed.
    const auto unwrittenFrom = [&](std::size_t index) {
        for (std::size_t i = index; i < plan.keys.size(); ++i) {
            outcome.notWritten.push_back(plan.keys[i].keyNumber);
        }
    };
    // A failed write ends the apply: its outcome message, then what was and
    // was not written.
    const auto stopAt = [&](ApplyOutcome::Stop stop, std::size_t firstUnwritten,
                            std::string_view failedText) {
        // The stop and the unwritten keys are set before DescribeStop runs, since it reads both;
        // the failure text is shown first, then the summary.
        outcome.stop = stop;
        unwrittenFrom(firstUnwritten);
        reporter.ShowMessage(failedText);
        reporter.ShowMessage(DescribeStop(outcome, language));
        return outcome;
    };

    // The identity read also tells the two parameters without a control,
    // which the parameter write keeps.
    ModuleLink::IdentityBuffer identity{};
    // A failed identity read lists every key as unwritten but, unlike the later stops, shows no
    // message through the reporter.
    if (!link.ReadIdentity(identity)) {
        outcome.stop = ApplyOutcome::Stop::InvalidModule;
        unwrittenFrom(0);
        return outcome;
    }

    if (plan.factoryReset) {
        // The observer gets both parts of the result before the check, so it hears of a partial
        // reset too; both counts must be at least 1 for the apply to go on.
        const ModuleLink::FactoryResetResult result = link.FactoryReset();
        if (observer.factoryReset) {
            observer.factoryReset(result.first > 0, result.second > 0);
        }
        if (result.first < 1 || result.second < 1) {
            // A failed reset comes before any key write, so every key of the plan is listed as not
            // written.
            return stopAt(ApplyOutcome::Stop::FactoryResetFailed, 0, kFactoryResetFailedText);
        }
        outcome.factoryReset = true;
    }

    if (plan.parameters) {
        const ProfileParameters& parameters = *plan.parameters;
        // LongPressIndex turns the flag into the selector index the write takes: true gives 0,
        // false gives 1. A result below 1 is a failure.
        if (link.WriteParameters(parameters.baud, parameters.workMode, parameters.LongPressIndex(),
                                 parameters.debounceMs) < 1) {
            return stopAt(ApplyOutcome::Stop::ParametersFailed, 0, kParametersFailedText);
        }
        outcome.parametersWritten = true;
        if (observer.parametersWritten) {
            observer.parametersWritten(parameters);
        }
    }

    // Keys go in plan order; KEY-N is 1-based and the link's slot 0-based, so KEY-5 is slot 4.
    for (std::size_t i = 0; i < plan.keys.size(); ++i) {
        const KeyWrite& key = plan.keys[i];
        const int slot = key.keyNumber - 1;
        // Bytes given exactly in the profile are written as they stand; otherwise the link writes
        // the record from the type and code.
        const int result = key.record ? link.WriteKeyRecordBytes(slot, *key.record)
                                      : link.WriteKeyRecord(slot, key.type, key.code);
        if (result < 1) {
            // Passing i makes the failed key the first entry of notWritten, which DescribeStop
            // names as the place of the stop.
            return stopAt(ApplyOutcome::Stop::KeyFailed, i, kKeyWriteFailedText);
        }
        outcome.written.push_back(key.keyNumber);
        if (observer.keyWritten) {
            observer.keyWritten(key);
        }
    }
    // Success shows no message here; the caller can word the outcome with DescribeStop.
    return outcome;
}

std::string DescribeStop(const ApplyOutcome& outcome, Language language) {
    const auto text = [language](std::string_view source) {
        return std::string(Translate(language, "Messages", source));
    };
    const auto sentences = [&text](const std::string& first, const std::string& second) {
        return FillMessage(text(kSentencesText), {first, second});
    };
    std::string stop;
    switch (outcome.stop) {
        case ApplyOutcome::Stop::None:
            // Full success is one sentence, without the written and unwritten lists.
            return text(kWrittenCompletelyText);
        case ApplyOutcome::Stop::InvalidModule:
            stop = text(kInvalidModuleStopText);
            break;
        case ApplyOutcome::Stop::FactoryResetFailed:
            stop = text(kResetStoppedText);
            break;
        case ApplyOutcome::Stop::ParametersFailed:
            stop = text(kParametersStoppedText);
            break;
        case ApplyOutcome::Stop::KeyFailed:
            // ApplyProfile puts the failed key first in notWritten on a KeyFailed stop, so front()
            // names it.
            stop = FillMessage(text(kKeyStoppedText), {std::to_string(outcome.notWritten.front())});
            // Only a key failure can follow a successful parameter write, so only here is that
            // sentence added.
            if (outcome.parametersWritten) {
                stop = sentences(stop, text(kParametersWrittenText));
            }
            break;
    }
    // For example, a stop at KEY-3 after KEY-1 and KEY-2 were written, with KEY-3 and KEY-4 left,
    // gives the stop sentence, then the written list "KEY-1, KEY-2" and the unwritten list "KEY-3,
    // KEY-4".
    return sentences(stop,
                     FillMessage(text(kWrittenListsText), {KeyList(outcome.written, language),
                                                           KeyList(outcome.notWritten, language)}));
}

std::vector<std::string> DescribePlan(const ProfilePlan& plan, Language language) {
    std::vector<std::string> lines;
    if (plan.factoryReset) {
        lines.emplace_back(Translate(language, "Cli", kResetPlanText));
    }
    if (plan.parameters) {
        const ProfileParameters& p = *plan.parameters;
        // Module addresses 2-13, as the parameter write fills them; the
        // module keeps what it holds at addresses 8 and 10.
        std::array<std::string, kParameterBytes> bytes;
        // Addresses the parameter write sets to nothing in particular show as "00".
        bytes.fill("00");
        const auto at = [&bytes](std::uint32_t address) -> std::string& {
            // Maps a module address to its index in bytes: kParameterAddress itself is bytes[0].
            return bytes[address - kParameterAddress];
        };
        at(kBaudAddress) = HexByteText(static_cast<std::uint8_t>(p.baud));
        at(kWorkModeAddress) = HexByteText(static_cast<std::uint8_t>(p.workMode));
        at(kLongPressAddress) = HexByteText(static_cast<std::uint8_t>(p.LongPressIndex()));
        at(kAddress8) = "--";
        at(kAddress10) = "--";
        // The debounce time is checked to 10-255, so it fits the one byte it is cast to.
        at(kDebounceAddress) = HexByteText(static_cast<std::uint8_t>(p.debounceMs));
        std::string line;
        for (const std::string& byte : bytes) {
            line += (line.empty() ? "" : " ") + byte;
        }
        lines.push_back(FillMessage(Translate(language, "Cli", kParametersPlanText),
                                    {std::to_string(kParameterAddress), line}));
    }
    for (const KeyWrite& key : plan.keys) {
        const int slot = key.keyNumber - 1;
        const std::uint32_t address = KeyRecordAddress(slot);
        // Exact bytes from the profile are shown as they stand; otherwise the record is built from
        // the type-and-slot byte (type * 64 + slot, as the profile format describes it) and the
        // two code bytes, so a mouse action on KEY-2 starts with 1 * 64 + 1 = 65.
        const KeyRecordBytes record = key.record.value_or(KeyRecordBytes{
            TypeAndSlotByte(static_cast<int>(key.type), slot), key.code[0], key.code[1]});
        lines.push_back(FillMessage(Translate(language, "Cli", kKeyPlanText),
                                    {std::to_string(key.keyNumber), std::to_string(address),
                                     HexBytesText(record), key.description}));
    }
    return lines;
}

}  // namespace vantrel
