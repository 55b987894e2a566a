#pragma once

// The way back from a key record to the action: which action of the editor
// pages, written in the action vocabulary, gives these code bytes, and its
// description as the page gives it. The vocabulary form also names the
// control states (ToControlStates) and is what a profile holds.

#include <optional>
#include <string>

#include "device/ModuleLink.h"
#include "editors/Action.h"
#include "editors/ActionOptions.h"

namespace vantrel {

/// An action found for a pair of code bytes.
struct DecodedAction {
    ActionOptions options;    ///< composes exactly the decoded code bytes
    std::string description;  ///< what the page's GetAction gives for it
};

/// The keyboard, mouse and gamepad actions whose code bytes are `code`, each
/// the simplest of those that give them; nothing when no action of that
/// page's vocabulary gives these bytes.
std::optional<DecodedAction> DecodeKeyboardAction(CodeBytes code);
std::optional<DecodedAction> DecodeMouseAction(CodeBytes code);
std::optional<DecodedAction> DecodeGamepadAction(CodeBytes code);

/// The decoder of `type`.
std::optional<DecodedAction> DecodeAction(ActionType type, CodeBytes code);

/// What one key slot of the module holds.
struct DecodedRecord {
    KeyRecordBytes bytes{};
    int type = 0;  ///< bits 7-6 of the first byte: 0-2 an action type, or 3
    /// The action the type bits (7-6 of the first byte) and the code bytes
    /// stand for; nothing for type 3 or code bytes no action gives.
    std::optional<DecodedAction> action;
    /// The first byte is type * 64 + slot, as every write of an action makes
    /// it (the factory's default records carry 0x03 instead).
    bool slotMatches = false;

    /// The action's description; the record's bytes ("03 00 3A") when there
    /// is no action or its description is empty.
    std::string Description() const;
};

/// Decodes the record of the 0-based `slot`.
DecodedRecord DecodeKeyRecord(int slot, const KeyRecordBytes& bytes);

}  // namespace vantrel
