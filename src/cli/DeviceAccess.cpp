/*
 * Shows the advice OpenFailureAdvice gives for a failed open in the context's language, and
 * nothing when that advice is empty.
 */
#include "cli/DeviceAccess.h"

#include "device/ModuleAccess.h"

namespace vantrel::cli {

void AdviseOnOpenFailure(CliContext& context, HidPort& port, const std::string& openError) {
    if (const std::string advice = OpenFailureAdvice(port, openError, context.language);
        !advice.empty()) {
        context.reporter.ShowMessage(advice);
    }
}

}  // namespace vantrel::cli
