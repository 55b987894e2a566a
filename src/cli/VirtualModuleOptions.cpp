// --simulate-interfaces and --simulate-fault: the virtual module behind
// --simulate can present any set of HID interfaces and fail at chosen points,
// so that the tool's answers to a misbehaving device can be tried without one.

#include "cli/VirtualModuleOptions.h"

#include <optional>
#include <string_view>

#include "core/TextNumber.h"

namespace vantrel::cli {

namespace {

/// "none" (no interface at all) or interface numbers separated by commas.
std::optional<std::vector<int>> ParseInterfaces(std::string_view text) {
    std::vector<int> numbers;
    // "none" yields an empty list, which ConfigureVirtualModule passes on so the module presents
    // no interface at all. An empty option text, by contrast, leaves the module unconfigured.
    if (text == "none") {
        return numbers;
    }
    // Each pass parses the text up to the next comma. For "1,2" the first pass reads "1" and drops
    // "1,"; the second pass finds no comma, reads all of "2" (substr with npos takes the rest) and
    // returns {1, 2}. One bad piece rejects the whole list.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<std::int32_t> number = ParseWholeDecimal(text.substr(0, comma));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        if (comma == std::string_view::npos) {
            return numbers;
        }
        text.remove_prefix(comma + 1);
    }
}

/// Applies one fault to `faults`; false when the text names none.
bool ApplyFault(std::string_view fault, VirtualModule::Faults& faults) {
    // Each fixed name sets its own flag or read mode, so several faults combine. Repeating a
    // numbered fault keeps the last count given.
    if (fault == "init") {
        faults.initFails = true;
        return true;
    }
    if (fault == "open") {
        faults.openFails = true;
        return true;
    }
    if (fault == "read-timeout") {
        faults.readTimesOut = true;
        return true;
    }
    // How the module answers reads away from the identity block (address 0).
    if (fault == "reads-ignore-address") {
        faults.readAnswer = EmulatedModule::ReadAnswer::IgnoresAddress;
        return true;
    }
    if (fault == "reads-first-64") {
        faults.readAnswer = EmulatedModule::ReadAnswer::FirstBlockOnly;
        return true;
    }
    // Otherwise the text must be name:count with a count of at least 1. "read:3" sets readFailsAt
    // to 3, while "read:0" is refused.
    const std::size_t colon = fault.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::optional<std::int32_t> count = ParseWholeDecimal(fault.substr(colon + 1));
    if (!count || *count < 1) {
        return false;
    }
    const std::string_view what = fault.substr(0, colon);
    if (what == "command-write") {
        faults.commandWriteFailsAt = *count;
    } else if (what == "data-write") {
        faults.dataWriteFailsAt = *count;
    } else if (what == "data-lost") {
        faults.dataLostAt = *count;
    } else if (what == "read") {
        faults.readFailsAt = *count;
    } else {
        return false;
    }
    return true;
}

constexpr std::string_view kGroupText =
    VANTREL_TRANSLATE_NOOP("Cli", "模拟模块（与 --simulate 同用）");
constexpr std::string_view kInterfacesText = VANTREL_TRANSLATE_NOOP(
    "Cli",
    "模拟模块提供的 HID 接口号，按枚举顺序，以逗号分隔（-1：未报告接口号），或 \"none\"；默认 1,2");
constexpr std::string_view kListValue = VANTREL_TRANSLATE_NOOP("Cli", "列表");
constexpr std::string_view kNotInterfacesText = VANTREL_TRANSLATE_NOOP("Cli", "不是接口号列表：%1");
constexpr std::string_view kFaultText = VANTREL_TRANSLATE_NOOP(
    "Cli",
    "让模拟模块出错：init、open、read-timeout，或第 N 次的 command-write:N、data-write:N、"
    "read:N，data-lost:N（第 N "
    "次写入数据显示成功，模块却没有保存）；或改变它回答读取的方式：reads-ignore-"
    "address（总是从地址 0 回答），reads-first-64"
    "（不回答地址 64 及以后的读取）（可多次给出）");
constexpr std::string_view kFaultValue = VANTREL_TRANSLATE_NOOP("Cli", "故障");
constexpr std::string_view kUnknownFaultText = VANTREL_TRANSLATE_NOOP("Cli", "没有这种故障：%1");

}  // namespace

void AddVirtualModuleOptions(CLI::App& app, CliContext& context) {
    const std::string group = context.Tr(kGroupText);
    // The validator returns an empty string to accept, as CLI11 expects, and a translated message
    // otherwise. It captures the context by reference, so the context must outlive parsing.
    app.add_option("--simulate-interfaces", context.simulateInterfaces, context.Tr(kInterfacesText))
        ->type_name(context.Tr(kListValue))
        ->group(group)
        ->check(CLI::Validator(
            [&context](std::string& text) {
                return ParseInterfaces(text) ? std::string()
                                             : context.Tr(kNotInterfacesText, {text});
            },
            "", "InterfaceList"));
    app.add_option("--simulate-fault", context.simulateFaults, context.Tr(kFaultText))
        ->option_text(context.Tr(kFaultValue))
        ->group(group)
        ->check(CLI::Validator(
            [&context](std::string& text) {
                // Applying the fault to a throwaway set checks it with exactly the rules that
                // ConfigureVirtualModule later uses.
                VirtualModule::Faults ignored;
                return ApplyFault(text, ignored) ? std::string()
                                                 : context.Tr(kUnknownFaultText, {text});
            },
            "", "FaultName"));
}

void ConfigureVirtualModule(VirtualModule& module, const CliContext& context) {
    // An empty option keeps the module's own interface setup. The parse is only repeated here,
    // because the validator has already refused bad text.
    if (!context.simulateInterfaces.empty()) {
        if (const auto numbers = ParseInterfaces(context.simulateInterfaces)) {
            module.SetInterfaces(*numbers);
        }
    }
    // Faults start from a default set on every call, so SetFaults replaces whatever was set
    // before. ApplyFault's result is ignored because each text passed validation.
    VirtualModule::Faults faults;
    for (const std::string& fault : context.simulateFaults) {
        ApplyFault(fault, faults);
    }
    module.SetFaults(faults);
}

}  // namespace vantrel::cli
