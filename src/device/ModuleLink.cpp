#include "device/ModuleLink.h"

#include <algorithm>

#include "device/ModuleAccess.h"
#include "device/TransferCommand.h"

namespace vantrel {

namespace {

/// Content bytes one write data phase can carry: a report holds 64 bytes of
/// the data buffer, and the first of them is the report number.
constexpr std::size_t kMaxWriteContent = kChunkSize - 1;

}  // namespace

ModuleLink::ModuleLink(HidPort& port, Reporter& reporter) : m_port(port), m_reporter(reporter) {}

ModuleLink::~ModuleLink() {
    m_handle.reset();
    if (m_initialised) {
        m_port.Exit();
    }
}

bool ModuleLink::OpenModule(std::optional<Language> explainIn) {
    m_initialised = true;
    const bool initFailed = m_port.Init() < 0;
    if (initFailed) {
        m_reporter.ShowMessage(kInitFailedText);
    }

    // The old handle is closed before a new one is opened: some platforms open
    // HID devices exclusively. Whatever the old module said about itself no
    // longer applies either.
    m_handle.reset();
    m_openError.clear();
    m_openedFrom.clear();
    m_address8 = kFactoryAddress8;
    m_address10 = kFactoryAddress10;
    m_written.clear();

    if (!OpenInterface(2) && !OpenInterface(1)) {
        if (explainIn) {
            m_reporter.ShowDetailedMessage(kModuleOfflineText,
                                           ExplainOffline(m_port, initFailed, *explainIn));
        } else {
            m_reporter.ShowMessage(kModuleOfflineText);
        }
        return false;
    }
    return true;
}

bool ModuleLink::OpenInterface(int interfaceNumber) {
    std::vector<HidDeviceInfo> entries = m_port.Enumerate(kModuleVendorId, kModuleProductId);
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const HidDeviceInfo& e) {
        return e.vendorId == kModuleVendorId && e.productId == kModuleProductId &&
               e.interfaceNumber == interfaceNumber;
    });
    if (entry == entries.end()) {
        return false;
    }
    // Only the first matching entry is tried.
    m_handle = m_port.OpenPath(entry->path);
    if (!m_handle) {
        m_openError = m_port.LastOpenError();
        return false;
    }
    m_openedFrom = std::move(entries);
    return true;
}

bool ModuleLink::IsOpen() const {
    return m_handle != nullptr;
}

int ModuleLink::Transfer(const CommandBlock& block, std::span<std::uint8_t> data) {
    if (!m_handle) {
        // Nothing to send the command to: the same advice as a failed send.
        m_reporter.ShowMessage(kCommandWriteErrorText);
        return -1;
    }
    const int result = TransferCommand(*m_handle, m_reporter, block, data);
    if (block.direction == kDirectionWrite && result > 0) {
        // Each piece of the data phase begins with the report number; the
        // rest lands from the address on.
        const std::size_t length = std::min<std::size_t>(block.dataLength, data.size());
        std::uint32_t address = block.address;
        for (std::size_t i = 0; i < length; ++i) {
            if (i % kChunkSize != 0) {
                m_written[address++] = data[i];
            }
        }
    }
    return result;
}

bool ModuleLink::ReadIdentity(IdentityBuffer& buffer) {
    int received = 0;
    return ReadIdentity(buffer, received);
}

int ModuleLink::ReadBlock(std::uint32_t address, Block& buffer) {
    buffer.fill(0);
    return Transfer(CommandBlock::Read(kIdentityLength, address), buffer);
}

bool ModuleLink::ReadIdentity(IdentityBuffer& buffer, int& received) {
    buffer.fill(0);
    received = Transfer(CommandBlock::Read(kIdentityLength, kIdentityAddress), buffer);
    if (buffer[0] != kIdentityMarker) {
        m_reporter.ShowMessage(kModuleInvalidText);
        return false;
    }
    // Only the whole block says what the module holds at addresses 8 and 10:
    // after a short read the zeros of the cleared buffer would stand there.
    if (received >= static_cast<int>(kIdentityLength)) {
        m_address8 = buffer[kAddress8];
        m_address10 = buffer[kAddress10];
    }
    return true;
}

int ModuleLink::WriteParameters(int baudIndex, int workModeIndex, int longPressIndex,
                                int debounceMs) {
    if (const std::string_view problem = DebounceProblem(debounceMs); !problem.empty()) {
        m_reporter.ShowMessage(problem);
        return -1;
    }
    for (const int index : {baudIndex, workModeIndex, longPressIndex}) {
        if (index < 0 || index > 255) {
            m_reporter.ShowMessage(kParameterOutOfRangeText);
            return -1;
        }
    }

    std::array<std::uint8_t, kParameterBlockSize> block{};
    // The report number first, then the bytes of addresses 2-13.
    const auto at = [&block](std::uint32_t address) -> std::uint8_t& {
        return block[1 + address - kParameterAddress];
    };
    at(kBaudAddress) = static_cast<std::uint8_t>(baudIndex);
    at(kWorkModeAddress) = static_cast<std::uint8_t>(workModeIndex);
    at(kLongPressAddress) = static_cast<std::uint8_t>(longPressIndex);
    at(kAddress8) = m_address8;
    at(kAddress10) = m_address10;
    at(kDebounceAddress) = static_cast<std::uint8_t>(debounceMs);
    return Transfer(CommandBlock::Write(kParameterBlockSize, kParameterAddress), block);
}

ModuleLink::FactoryResetResult ModuleLink::FactoryReset() {
    FactoryResetResult result;

    std::array<std::uint8_t, kParameterBlockSize> parameters = {
        0x00, 0x02, 0x04, 0x00, 0x00, 0x01, 0x00, kFactoryAddress8, 0x00, kFactoryAddress10,
        0x00, 0x28, 0x00};
    result.first =
        Transfer(CommandBlock::Write(kParameterBlockSize, kParameterAddress), parameters);
    if (result.first > 0) {
        m_address8 = kFactoryAddress8;
        m_address10 = kFactoryAddress10;
    }

    // The default table, 30 records. It goes out in pieces of whole records
    // that fit one report after the report number.
    constexpr std::size_t kTableSize = kDefaultKeyCount * kKeyRecordSize;
    constexpr std::size_t kPieceSize = kMaxWriteContent / kKeyRecordSize * kKeyRecordSize;
    std::array<std::uint8_t, kTableSize> table{};
    for (int slot = 0; slot < kDefaultKeyCount; ++slot) {
        const KeyRecordBytes record = FactoryKeyRecord(slot);
        std::copy(record.begin(), record.end(),
                  table.begin() + static_cast<std::ptrdiff_t>(kKeyRecordSize * slot));
    }
    for (std::size_t offset = 0; offset < kTableSize; offset += kPieceSize) {
        const std::size_t content = std::min(kPieceSize, kTableSize - offset);
        std::array<std::uint8_t, 1 + kPieceSize> buffer{};
        std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(offset), content,
                    buffer.begin() + 1);
        const auto length = static_cast<std::uint32_t>(1 + content);
        const auto address = static_cast<std::uint32_t>(kKeyTableAddress + offset);
        result.second = Transfer(CommandBlock::Write(length, address), buffer);
        if (result.second < 1) {
            break;
        }
    }
    return result;
}

int ModuleLink::WriteKeyRecord(int slot, ActionType actionType, CodeBytes code) {
    if (slot < 0 || slot >= kMaxSlots) {
        m_reporter.ShowMessage(kSlotOutOfRangeText);
        return -1;
    }
    const int type = static_cast<int>(actionType);
    if (type < 0 || type > 2) {
        m_reporter.ShowMessage(kActionTypeInvalidText);
        return -1;
    }
    return SendKeyRecord(slot, {TypeAndSlotByte(type, slot), code[0], code[1]});
}

int ModuleLink::WriteKeyRecordBytes(int slot, const KeyRecordBytes& record) {
    if (slot < 0 || slot >= kMaxSlots) {
        m_reporter.ShowMessage(kSlotOutOfRangeText);
        return -1;
    }
    return SendKeyRecord(slot, record);
}

int ModuleLink::SendKeyRecord(int slot, const KeyRecordBytes& record) {
    std::array<std::uint8_t, 1 + kKeyRecordSize> buffer = {0x00, record[0], record[1], record[2]};
    return Transfer(CommandBlock::Write(buffer.size(), KeyRecordAddress(slot)), buffer);
}

}  // namespace vantrel
