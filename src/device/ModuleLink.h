#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"
#include "core/MessageText.h"
#include "core/Reporter.h"
#include "device/CommandBlock.h"
#include "device/HidPort.h"
#include "editors/Action.h"

namespace vantrel {

inline constexpr std::uint16_t kModuleVendorId = 0x0B05;
inline constexpr std::uint16_t kModuleProductId = 0x185F;
/// The name under which an identified module is listed.
inline constexpr std::string_view kModuleName = "MOVRA V2.0";

inline constexpr std::string_view kInitFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "设备初始化失败");
inline constexpr std::string_view kModuleOfflineText =
    VANTREL_TRANSLATE_NOOP("Messages", "模块不在线");
inline constexpr std::string_view kModuleInvalidText =
    VANTREL_TRANSLATE_NOOP("Messages", "此模块非法，请检查！");
inline constexpr std::string_view kDebounceTooSmallText =
    VANTREL_TRANSLATE_NOOP("Messages", "注意，按键消抖值不能小于10 MS");
inline constexpr std::string_view kDebounceTooLargeText =
    VANTREL_TRANSLATE_NOOP("Messages", "注意，按键消抖值不能大于255 MS");
inline constexpr std::string_view kSlotOutOfRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "注意，按键编号必须在 KEY-1 到 KEY-64 之间");
inline constexpr std::string_view kActionTypeInvalidText =
    VANTREL_TRANSLATE_NOOP("Messages", "注意，按键动作类型无效");
inline constexpr std::string_view kParameterOutOfRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "注意，参数值超出范围");

// Outcomes of the write commands, shown by their callers after any message of
// the transfer itself.
inline constexpr std::string_view kKeyWriteFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "设置失败!!");
inline constexpr std::string_view kParametersFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "配置写入失败");
inline constexpr std::string_view kParametersDoneText =
    VANTREL_TRANSLATE_NOOP("Messages", " 配置写入完成");
inline constexpr std::string_view kFactoryResetFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "恢复出厂失败");
inline constexpr std::string_view kFactoryResetDoneText =
    VANTREL_TRANSLATE_NOOP("Messages", "恢复出厂设置完成");

/// The debounce time the module's one-byte field takes, and the tool accepts.
inline constexpr int kMinDebounceMs = 10;
inline constexpr int kMaxDebounceMs = 255;

/// The message that refuses a debounce time, or an empty view when it is in
/// range.
constexpr std::string_view DebounceProblem(int debounceMs) {
    if (debounceMs < kMinDebounceMs) {
        return kDebounceTooSmallText;
    }
    if (debounceMs > kMaxDebounceMs) {
        return kDebounceTooLargeText;
    }
    return {};
}

/// Module memory map.
inline constexpr std::uint32_t kIdentityAddress = 0;
inline constexpr std::uint32_t kIdentityLength = 64;
inline constexpr std::uint8_t kIdentityMarker = 0x5A;
inline constexpr std::uint32_t kParameterAddress = 2;
/// The parameter write's buffer: the report number, then the parameters.
inline constexpr std::size_t kParameterBlockSize = 13;
/// The parameters in memory: addresses 2-13.
inline constexpr std::size_t kParameterBytes = kParameterBlockSize - 1;
/// Where each parameter stands; the other bytes of the block are zeros.
inline constexpr std::uint32_t kBaudAddress = 2;
inline constexpr std::uint32_t kWorkModeAddress = 3;
inline constexpr std::uint32_t kTriggerLevelAddress = 5;
inline constexpr std::uint32_t kLongPressAddress = 6;
inline constexpr std::uint32_t kAddress8 = 8;    ///< a parameter the tool has no control for
inline constexpr std::uint32_t kAddress10 = 10;  ///< a parameter the tool has no control for
inline constexpr std::uint32_t kDebounceAddress = 12;
inline constexpr std::uint32_t kKeyTableAddress = 28;
inline constexpr std::size_t kKeyRecordSize = 3;
/// The address of the record of the 0-based `slot`.
constexpr std::uint32_t KeyRecordAddress(int slot) {
    return kKeyTableAddress +
           static_cast<std::uint32_t>(kKeyRecordSize) * static_cast<std::uint32_t>(slot);
}
/// The address just past the records of the first `slotCount` key slots.
constexpr std::size_t KeyTableEnd(int slotCount) {
    return KeyRecordAddress(slotCount);
}
inline constexpr int kMaxSlots = 64;  ///< the record's slot field holds six bits
inline constexpr int kDefaultKeyCount = 30;
/// The three bytes of one key record as they stand in the module: type * 64 +
/// slot, then the two code bytes.
using KeyRecordBytes = std::array<std::uint8_t, kKeyRecordSize>;
/// The first byte of a key record as a write of an action makes it: the
/// action type in bits 7-6, the slot's (0-based) low six bits below.
constexpr std::uint8_t TypeAndSlotByte(int type, int slot) {
    return static_cast<std::uint8_t>(type * 64 + (slot & 0x3F));
}
/// Record `slot` (0-based, below kDefaultKeyCount) of the factory's default
/// key table.
constexpr KeyRecordBytes FactoryKeyRecord(int slot) {
    return {0x03, 0x00, static_cast<std::uint8_t>(0x3A + slot)};
}
/// Factory values of the two parameters the tool has no control for
/// (module addresses 8 and 10).
inline constexpr std::uint8_t kFactoryAddress8 = 0x80;
inline constexpr std::uint8_t kFactoryAddress10 = 0x38;

/// The module connection and its command set. Owns the one open module
/// handle; closes it when it is replaced and at destruction, and shuts hidapi
/// down when it was initialised.
///
/// Every failure is shown through the reporter where it is detected; the
/// callers show their own outcome message afterwards.
class ModuleLink {
public:
    ModuleLink(HidPort& port, Reporter& reporter);
    ~ModuleLink();
    ModuleLink(const ModuleLink&) = delete;
    ModuleLink& operator=(const ModuleLink&) = delete;

    /// Initialises hidapi and opens HID interface 2 of the module, else
    /// interface 1. Closes the handle opened before. Shows "模块不在线" when
    /// neither can be opened; with `explainIn`, with the reason as its
    /// details (ExplainOffline, device/ModuleAccess.h), worded in that
    /// language.
    bool OpenModule(std::optional<Language> explainIn = std::nullopt);
    bool IsOpen() const;
    /// What the platform said when the last open of a module entry failed
    /// (empty when no entry was found or the open succeeded).
    const std::string& LastOpenError() const { return m_openError; }
    /// The enumeration in which the open module was found (empty while none
    /// is open): what tells the module's entries without enumerating again.
    const std::vector<HidDeviceInfo>& OpenedFrom() const { return m_openedFrom; }

    using IdentityBuffer = std::array<std::uint8_t, 128>;
    /// Reads the 64-byte identity block into the cleared buffer; the module is
    /// valid when byte 0 holds the marker 0x5A. The caller takes the work mode
    /// and the trigger level from their addresses (kWorkModeAddress,
    /// kTriggerLevelAddress).
    bool ReadIdentity(IdentityBuffer& buffer);
    /// The same, and `received` is the transfer's result: the bytes the
    /// module sent (64 for the whole block), 0 when it did not answer in
    /// time, negative when the transfer failed.
    bool ReadIdentity(IdentityBuffer& buffer, int& received);

    using Block = std::array<std::uint8_t, kIdentityLength>;
    /// The identity read's command aimed at `address`: 64 bytes from there
    /// into the cleared `buffer`. Returns the transfer's result as above.
    /// Whether a module answers it anywhere but at address 0 is the module's
    /// own matter.
    int ReadBlock(std::uint32_t address, Block& buffer);

    /// Every byte a confirmed write of this handle put into the module's
    /// memory, by address: what the module should now hold there. Emptied
    /// when a module is opened.
    const std::map<std::uint32_t, std::uint8_t>& WrittenBytes() const { return m_written; }

    /// Writes the parameter block to address 2. The two parameters without a
    /// control (addresses 8 and 10) get what the last valid identity read of
    /// this handle that returned all 64 bytes found there (a shorter read
    /// changes nothing), or their factory values. A debounce time
    /// outside 10-255 ms or an index outside 0-255 is refused with a message
    /// and nothing is sent. Returns the transfer result, negative on failure.
    int WriteParameters(int baudIndex, int workModeIndex, int longPressIndex, int debounceMs);

    struct FactoryResetResult {
        int first = -1;   ///< parameter block transfer
        int second = -1;  ///< default key table, all of it
    };
    /// Writes the factory parameters, then (whatever that gave) the complete
    /// default key table of 30 records, in as many write commands as it takes
    /// to keep every data phase within one report. `second` is the result of
    /// the last table transfer, or of the first one that failed.
    FactoryResetResult FactoryReset();

    /// Writes the key record of `slot` (0-based) to address 28 + 3 * slot. A
    /// slot outside 0-63 or an unknown action type is refused with a message
    /// and nothing is sent.
    int WriteKeyRecord(int slot, ActionType actionType, CodeBytes code);

    /// Writes `record` unchanged to the key record of `slot` (0-based), with
    /// the command of WriteKeyRecord: for records whose first byte is not
    /// type * 64 + slot, such as the factory's default table. A slot outside
    /// 0-63 is refused with a message and nothing is sent.
    int WriteKeyRecordBytes(int slot, const KeyRecordBytes& record);

private:
    int SendKeyRecord(int slot, const KeyRecordBytes& record);
    bool OpenInterface(int interfaceNumber);
    int Transfer(const CommandBlock& block, std::span<std::uint8_t> data);

    HidPort& m_port;
    Reporter& m_reporter;
    std::unique_ptr<HidDevice> m_handle;
    bool m_initialised = false;
    std::string m_openError;
    std::vector<HidDeviceInfo> m_openedFrom;
    std::uint8_t m_address8 = kFactoryAddress8;
    std::uint8_t m_address10 = kFactoryAddress10;
    std::map<std::uint32_t, std::uint8_t> m_written;
};

}  // namespace vantrel
