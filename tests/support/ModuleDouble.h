#pragma once

// The key module behind real hidraw device nodes, for tests of the tool's
// real HID path (hidapi's hidraw backend, sysfs enumeration, device nodes,
// report lengths, time-outs, permissions) on a machine without the module.
//
// umockdev emulates sysfs and /dev in user space: a process that runs with
// its preload library (umockdev-wrapper, or LD_PRELOAD=libumockdev-preload.so.0)
// sees the double's USB device, HID devices and hidraw nodes instead of the
// machine's, and so does every program it starts. What the tool writes to a
// node reaches the double, which drops the report number as the kernel does
// and hands the report to the emulated module, the same model of the module
// that the virtual module uses; the module's input reports come back through
// the node.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/EmulatedModule.h"

namespace vantrel::test {

/// One HID interface of the double's USB device.
struct DoubleInterface {
    /// The USB interface number. -1: an entry for which no interface number
    /// is reported (a HID device with no USB interface above it, as uhid
    /// devices are).
    int number = 2;
    /// Top-level collections of its report descriptor; each is one entry of
    /// the enumeration, all with the node's path.
    int collections = 1;
};

/// How the double's device looks on the bus.
struct DoubleLayout {
    std::vector<DoubleInterface> interfaces{{1, 1}, {2, 1}};
    std::string serialNumber = "VT-DOUBLE-0001";
};

/// One write() the tool made on a node.
struct NodeWrite {
    std::size_t interfaceIndex = 0;   ///< into DoubleLayout::interfaces
    std::vector<std::uint8_t> bytes;  ///< as written, report number first
};

/// The module double: a umockdev testbed with the module's USB device and
/// its interfaces, and the module behind them. One per test process is the
/// rule (a testbed takes some milliseconds to set up and to tear down, and
/// every refused open uses up one of umockdev's descriptor slots for the
/// rest of the process).
///
/// The handlers run on umockdev's own thread; every member may be called
/// from the test's thread at any time.
class ModuleDouble {
public:
    /// A double with `layout`, whose module is `module` (a new module fresh
    /// from the factory when null).
    explicit ModuleDouble(DoubleLayout layout = {}, std::unique_ptr<EmulatedModule> module = {});
    ~ModuleDouble();
    ModuleDouble(const ModuleDouble&) = delete;
    ModuleDouble& operator=(const ModuleDouble&) = delete;

    /// Empty when the double is in place; otherwise why not (umockdev's
    /// preload is not loaded, or the testbed could not be built). Tests skip
    /// with this text.
    const std::string& Problem() const { return m_problem; }

    /// The device node of each interface, in layout order ("/dev/hidraw0"...).
    std::vector<std::string> NodePaths() const;

    // Fault knobs.

    /// false: the module sends nothing, so every read times out.
    void SetAnswering(bool answering);
    /// The `count`-th write from now, on any node, fails (EIO); the writes
    /// before and after it do not. 0 turns it off.
    void FailWrite(int count);
    /// Above 0: every input report is cut to this many bytes.
    void SetInputReportLength(std::size_t length);
    /// How the module answers reads away from the identity block.
    void SetReadAnswer(EmulatedModule::ReadAnswer answer);
    /// Takes every access right from interface `index`'s node (mode 000):
    /// opening it is refused for lack of permission, for root only where
    /// root gives up its right to override file permissions
    /// (WithoutFileAccessOverride, or a child process started with that).
    void RefuseOpen(std::size_t index);
    /// The module is unplugged: its device and nodes leave sysfs and /dev,
    /// and every read or write on a node opened before fails (ENODEV).
    void Unplug();

    // What the module holds and what it received.

    EmulatedModule::Memory Memory() const;
    void SetMemory(const EmulatedModule::Memory& memory);
    std::vector<NodeWrite> Writes() const;
    void ClearWrites();

    struct Node;

private:
    struct Testbed;

    bool Build();

    DoubleLayout m_layout;
    std::string m_problem;
    mutable std::mutex m_mutex;  ///< guards the module, the knobs and the records
    std::unique_ptr<EmulatedModule> m_module;
    bool m_answering = true;
    int m_failWriteIn = 0;
    std::size_t m_inputLength = 0;
    bool m_unplugged = false;
    std::vector<NodeWrite> m_writes;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::unique_ptr<Testbed> m_testbed;

    friend struct NodeHandlers;
};

/// While it lives, this thread (not the process) gives up root's rights to
/// override file permissions, so that a node's mode decides whether it opens.
/// Does nothing for a user who has no such rights.
class WithoutFileAccessOverride {
public:
    WithoutFileAccessOverride();
    ~WithoutFileAccessOverride();
    WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
    WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

private:
    bool m_dropped = false;
};

/// For a child process about to start a program: takes root's rights to
/// override file permissions out of reach of the program (its capability
/// bounding set). Returns false when they could not be given up.
bool GiveUpFileAccessOverrideForGood();

}  // namespace vantrel::test
