#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/Reporter.h"
#include "device/ModuleLink.h"
#include "profile/Profile.h"

namespace vantrel {

/// Told of every write of a profile that succeeded, as it happens.
struct ApplyObserver {
    /// After the factory reset, with what of it succeeded (the parameters,
    /// the default key table), whether it succeeded or not.
    std::function<void(bool parametersWritten, bool keysWritten)> factoryReset;
    std::function<void(const ProfileParameters&)> parametersWritten;
    std::function<void(const KeyWrite&)> keyWritten;
};

/// How far applying a profile got.
struct ApplyOutcome {
    enum class Stop {
        None,                ///< everything was written
        InvalidModule,       ///< the identity check failed; nothing was written
        FactoryResetFailed,  ///< the factory reset failed; nothing after it was written
        ParametersFailed,    ///< the parameter write failed; no key was written
        KeyFailed,           ///< a key write failed; the keys before it were written
    };
    Stop stop = Stop::None;
    bool factoryReset = false;  ///< the factory reset the profile asked for was done
    bool parametersWritten = false;
    std::vector<int> written;     ///< key numbers written, in order
    std::vector<int> notWritten;  ///< key numbers not written, in order

    bool Succeeded() const { return stop == Stop::None; }
};

/// Writes a checked profile to the open module: identifies it first (an
/// invalid module stops everything), then does the factory reset when the
/// profile asks for it, then writes the parameters (addresses 8 and 10 keep
/// what the module holds: what the identity read found, or the factory values
/// after the reset), then each key in slot order, a record given by its bytes
/// exactly as given. Stops at the first failed write. The failure's messages
/// go to `reporter` where they arise, followed by the outcome message of the
/// write ("恢复出厂失败", "配置写入失败" or "设置失败!!") and by DescribeStop
/// in `language`.
ApplyOutcome ApplyProfile(ModuleLink& link, const ProfilePlan& plan, Language language,
                          Reporter& reporter, const ApplyObserver& observer = {});

/// Which slots were written and which not, when applying stopped early, in
/// `language`.
std::string DescribeStop(const ApplyOutcome& outcome, Language language);

/// What applying would send, record by record: the address and the bytes
/// that land there, in `language`. Bytes that the module keeps as it holds
/// them (addresses 8 and 10) show as "--".
std::vector<std::string> DescribePlan(const ProfilePlan& plan, Language language);

/// "KEY-N = description", as the log of the main window shows a key write.
std::string KeyLogLine(int keyNumber, const std::string& description);

}  // namespace vantrel
