// read, --verify and export --from-module: what the module itself holds, as
// far as it answers reads (see device/ModuleReadBack.h).

#include "cli/ReadCommands.h"

#include <compare>
#include <map>
#include <vector>

#include "cli/DeviceCommands.h"
#include "cli/ProfileCommands.h"
#include "core/TextNumber.h"
#include "device/ModuleReadBack.h"
#include "profile/ModuleContents.h"

namespace vantrel::cli {

namespace {

constexpr std::string_view kReadText = VANTREL_TRANSLATE_NOOP(
    "Cli", "读取模块中的内容：参数和 KEY-1 到 KEY-12 的动作（都在识别模块时读到的 64 个字节里）");
constexpr std::string_view kReadAllText =
    VANTREL_TRANSLATE_NOOP("Cli",
                           "再用同一读取命令读出按键表的其余部分（到 KEY-64）；"
                           "模块不回答或不理会地址时就停下，并说明哪些按键没有读到");
constexpr std::string_view kVerifyText =
    VANTREL_TRANSLATE_NOOP("Cli", "写入后读回写入的地址，并报告每个不同的字节");

// What --verify says.
//: %1 the number of bytes.
constexpr std::string_view kVerifiedText =
    VANTREL_TRANSLATE_NOOP("Cli", "校验通过：读回的 %1 个字节与写入的一致");
//: %1 the parameters or a key, %2 the address of its first byte, %3 the bytes
//: written, %4 the bytes read back there.
constexpr std::string_view kMismatchText =
    VANTREL_TRANSLATE_NOOP("Messages", "校验不符：%1（地址 %2）：写入 %3，读回 %4");
//: %1 what could not be read back, %2 why.
constexpr std::string_view kNotVerifiableText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法校验：%1（%2）");
constexpr std::string_view kReadBackFailedText = VANTREL_TRANSLATE_NOOP("Messages", "读回失败");
constexpr std::string_view kParametersName = VANTREL_TRANSLATE_NOOP("Messages", "参数");
//: %1 an address of the module's memory outside the parameters and keys.
constexpr std::string_view kAddressName = VANTREL_TRANSLATE_NOOP("Messages", "地址 %1");

/// Where a written byte belongs: the parameter block, a key slot's record or
/// (written by no command of the tool) an address of its own.
struct ByteOwner {
    enum class Kind { Parameters, Key, Address };
    Kind kind = Kind::Address;
    int number = 0;  ///< the 0-based slot, or the address
    auto operator<=>(const ByteOwner&) const = default;
};

ByteOwner OwnerOf(std::uint32_t address) {
    if (address >= kParameterAddress && address < kParameterAddress + kParameterBytes) {
        return {ByteOwner::Kind::Parameters, 0};
    }
    if (address >= kKeyTableAddress && address < KeyTableEnd(kMaxSlots)) {
        return {ByteOwner::Kind::Key,
                static_cast<int>((address - kKeyTableAddress) / kKeyRecordSize)};
    }
    return {ByteOwner::Kind::Address, static_cast<int>(address)};
}

std::string OwnerName(const ByteOwner& owner, Language language) {
    switch (owner.kind) {
        case ByteOwner::Kind::Parameters:
            return std::string(Translate(language, "Messages", kParametersName));
        case ByteOwner::Kind::Key:
            return KeyName(owner.number + 1);
        case ByteOwner::Kind::Address:
            break;
    }
    return FillMessage(Translate(language, "Messages", kAddressName),
                       {std::to_string(owner.number)});
}

/// The names of the owners of `addresses` (in order): the parameters or an
/// address by name, then the key slots, runs written as one range.
std::string OwnersText(const std::vector<std::uint32_t>& addresses, Language language) {
    std::vector<ByteOwner> others;
    std::vector<int> keySlots;
    for (const std::uint32_t address : addresses) {
        const ByteOwner owner = OwnerOf(address);
        if (owner.kind == ByteOwner::Kind::Key) {
            if (keySlots.empty() || keySlots.back() != owner.number) {
                keySlots.push_back(owner.number);
            }
        } else if (others.empty() || others.back() != owner) {
            others.push_back(owner);
        }
    }
    std::string text;
    for (const ByteOwner& owner : others) {
        text += (text.empty() ? "" : ", ") + OwnerName(owner, language);
    }
    if (!keySlots.empty()) {
        text += (text.empty() ? "" : ", ") + SlotRangeText(keySlots);
    }
    return text;
}

/// The module opened (a missing image is refused, never created: reading
/// changes nothing) and read as far as the records of the first `slotCount`
/// key slots. Nothing when the module could not be opened or read (already
/// reported).
struct ModuleRead {
    OpenLink open;
    ModuleMemoryRead memory;
};
std::optional<ModuleRead> ReadModule(CliContext& context, int slotCount) {
    ModuleRead read{Open(context, VirtualModule::ImageUse::ExistingOnly), {}};
    if (!read.open.link) {
        return std::nullopt;
    }
    read.memory = ReadModuleMemory(*read.open.link, KeyTableEnd(slotCount));
    if (!read.memory.Valid()) {
        return std::nullopt;
    }
    return read;
}

/// Tells which of the first `slotCount` key slots could not be read, and why.
void ReportUnreadSlots(CliContext& context, const ModuleMemoryRead& memory, int slotCount) {
    if (const std::string unread = DescribeUnreadSlots(memory, slotCount, context.language);
        !unread.empty()) {
        context.reporter.ShowMessage(unread);
    }
}

int Read(CliContext& context, bool all) {
    const int slotCount = all ? kMaxSlots : kIdentitySlots;
    const std::optional<ModuleRead> read = ReadModule(context, slotCount);
    if (!read) {
        return kExitFailed;
    }
    context.out << kModuleName << '\n';
    for (const std::string& line :
         DescribeModuleMemory(read->memory, slotCount, context.language)) {
        context.out << line << '\n';
    }
    ReportUnreadSlots(context, read->memory, slotCount);
    return kExitOk;
}

}  // namespace

void AddVerifyFlag(CLI::App& command, bool& verify, const CliContext& context) {
    command.add_flag("--verify", verify, context.Tr(kVerifyText));
}

int VerifyWrites(CliContext& context, ModuleLink& link) {
    const WriteCheck check = CheckWrittenBytes(link);
    const Language language = context.language;

    // Every owner with a differing byte: all its bytes as written and as read.
    std::map<ByteOwner, std::vector<std::uint32_t>> differing;
    for (const ByteDifference& difference : check.differences) {
        differing[OwnerOf(difference.address)];
    }
    for (const auto& [address, byte] : link.WrittenBytes()) {
        if (const auto it = differing.find(OwnerOf(address)); it != differing.end()) {
            it->second.push_back(address);
        }
    }
    for (const auto& [owner, addresses] : differing) {
        std::string written;
        std::string read;
        for (const std::uint32_t address : addresses) {
            written += (written.empty() ? "" : " ") + HexByteText(link.WrittenBytes().at(address));
            read += (read.empty() ? "" : " ") +
                    (check.memory.Known(address) ? HexByteText(check.memory.bytes[address]) : "--");
        }
        context.reporter.ShowPatternMessage(
            kMismatchText,
            {OwnerName(owner, language), std::to_string(addresses.front()), written, read});
    }

    if (!check.unread.empty()) {
        std::string reason = DescribeReadStop(check.memory, language);
        if (reason.empty()) {
            reason = Translate(language, "Messages", kReadBackFailedText);
        }
        context.reporter.ShowPatternMessage(kNotVerifiableText,
                                            {OwnersText(check.unread, language), reason});
    }
    const std::size_t verified = link.WrittenBytes().size() - check.unread.size();
    if (check.differences.empty() && verified > 0) {
        context.out << context.Tr(kVerifiedText, {std::to_string(verified)}) << '\n';
    }
    return check.differences.empty() && check.memory.Valid() ? kExitOk : kExitFailed;
}

std::optional<std::string> ProfileFromModule(CliContext& context) {
    const std::optional<ModuleRead> read = ReadModule(context, kMaxSlots);
    if (!read) {
        return std::nullopt;
    }
    ReportUnreadSlots(context, read->memory, kMaxSlots);
    const std::string source =
        CurrentModuleId(context, *read->open.port).value_or(std::string(kModuleName));
    return MemoryToProfile(read->memory, kMaxSlots, source, context.language);
}

void AddReadCommands(CLI::App& app, CliContext& context) {
    auto all = std::make_shared<bool>(false);
    CLI::App* read = app.add_subcommand("read", context.Tr(kReadText));
    read->add_flag("--all", *all, context.Tr(kReadAllText));
    read->callback([&context, all] { context.exitCode = Read(context, *all); });
}

}  // namespace vantrel::cli
