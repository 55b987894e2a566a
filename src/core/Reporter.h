#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MessageText.h"

namespace vantrel {

/// The one way anything in the tool tells the operator something.
///
/// The GUI shows each message in a modal message box (OK button, exclamation
/// icon), the CLI prints it on standard error, and tests record it. Texts are
/// UTF-8. The core never blocks on a dialog itself: whatever blocking there is
/// belongs to the reporter the front end installs.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void ShowMessage(std::string_view text) = 0;

    /// A message that carries texts of its own (a file name, a number):
    /// `pattern` with %1, %2, ... standing for `args`. A reporter that
    /// translates looks the pattern up and fills in the translation; by
    /// default the filled-in pattern is shown like any other message.
    virtual void ShowPatternMessage(std::string_view pattern,
                                    const std::vector<std::string>& args) {
        ShowMessage(FillMessage(pattern, args));
    }

    /// A message with details: what the operator may want to know beyond it,
    /// such as why it happened and what to do about it. `text` is a message
    /// as ShowMessage takes it; `details` are worded in the operator's
    /// language already and are shown as they are. By default they follow
    /// the message on lines of their own; a reporter that translates
    /// messages translates `text` alone.
    virtual void ShowDetailedMessage(std::string_view text, std::string_view details) {
        if (details.empty()) {
            ShowMessage(text);
            return;
        }
        std::string message(text);
        message += '\n';
        message += details;
        ShowMessage(message);
    }
};

/// Keeps every message it is shown, in order. Used by tests and by callers
/// that want to inspect messages before passing them on.
class RecordingReporter : public Reporter {
public:
    void ShowMessage(std::string_view text) override { m_messages.emplace_back(text); }
    const std::vector<std::string>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
};

}  // namespace vantrel
