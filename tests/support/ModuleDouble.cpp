/*
 * Builds a umockdev testbed that shows the emulated module as one USB device with a HID device and
 * a hidraw node per layout interface, then answers the tool's ioctl, read and write calls on those
 * nodes from umockdev's thread. Build writes a sysfs description, adds it to the testbed and
 * attaches one NodeHandlers set to each node's terminal. A write drops a leading report number 0,
 * passes the report to the EmulatedModule and, while answering is on, queues the module's input
 * reports on that node with one doorbell byte each; a read hands out the oldest queued reply. The
 * module, the fault knobs, the write record and the reply queues are shared between the handlers
 * and the test's thread under m_mutex. The capability helpers let root give up its file-permission
 * overrides so that a node's mode 000 is honoured.
 */
#include "support/ModuleDouble.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <span>

namespace vantrel::test {

namespace {

// Parent of every interface, HID device and hidraw node built below it; Unplug removes it last,
// after the HID devices.
constexpr const char* kUsbDevice = "/devices/pci0000:00/0000:00:14.0/usb1/1-3";
/// Where HID devices without a USB interface live (those uhid creates).
constexpr const char* kUhidFolder = "/devices/virtual/misc/uhid";

/// One top-level collection of the vendor page: usage `usage`, a 64-byte
/// input and a 64-byte output report, no report number.
void AppendCollection(std::vector<std::uint8_t>& descriptor, std::uint8_t usage) {
    // Appended unchanged for each collection, so a node with n collections carries n copies that
    // differ only in the usage byte.
    const std::uint8_t collection[] = {
        0x06, 0x00,  0xFF,  // Usage Page (Vendor 0xFF00)
        0x09, usage,        // Usage
        0xA1, 0x01,         // Collection (Application)
        0x09, 0x02,  0x15, 0x00, 0x26, 0xFF, 0x00,
        0x75, 0x08,  0x95, 0x40, 0x81, 0x02,  //   Input: 64 bytes
        0x09, 0x03,  0x15, 0x00, 0x26, 0xFF, 0x00,
        0x75, 0x08,  0x95, 0x40, 0x91, 0x02,  //   Output: 64 bytes
        0xC0,                                 // End Collection
    };
    descriptor.insert(descriptor.end(), std::begin(collection), std::end(collection));
}

// Two lowercase hex digits per byte with no separators, for the report_descriptor attribute line;
// e.g. {0x06, 0xFF} gives "06ff".
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Two digits plus snprintf's terminator.
    char pair[3];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Formats into a 256-byte buffer; snprintf cuts anything longer, which the short names and paths
// built here stay under.
std::string Format(const char* pattern, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

/// Raises or lowers root's file-permission overrides in this thread's
/// effective capabilities.
bool SetFileAccessOverride(bool on) {
    // Pid 0 means the calling thread; version 3 uses two data words, but both capabilities used
    // here are below 32, so only data[0] changes.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    const std::uint32_t mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Raising adds only the bits also in the permitted set, since an effective bit outside it
    // would make capset fail; lowering clears both bits whatever they were.
    data[0].effective =
        on ? data[0].effective | (data[0].permitted & mask) : data[0].effective & ~mask;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Deleter that lets unique_ptr release the testbed, resolved ioctl data and handler objects with
// g_object_unref.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

}  // namespace

/// One emulated hidraw node and what is queued on it.
struct ModuleDouble::Node {
    // Handlers reach the module, the knobs and the mutex through this; Build sets it.
    ModuleDouble* owner = nullptr;
    // Position in m_layout.interfaces and m_nodes, recorded with each write.
    std::size_t index = 0;
    std::string devnode;  ///< "/dev/hidrawN"
    std::string syspath;  ///< of its HID device
    // Served by HIDIOCGRDESC and also written into sysfs as the HID device's report_descriptor.
    std::vector<std::uint8_t> descriptor;
    int masterFd = -1;  ///< the PTY behind the node; the testbed owns it
    int peerFd = -1;    ///< our own end of it, to take doorbells back
    // Input reports waiting to be read, oldest first, guarded by the owner's m_mutex; until Unplug
    // each entry has one doorbell byte pending.
    std::deque<std::vector<std::uint8_t>> replies;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Only peerFd is closed here.
    ~Node() {
        if (peerFd >= 0) {
            ::close(peerFd);
        }
    }

    /// umockdev does not see poll(): hidapi's poll on the node wakes only
    /// for bytes in the PTY, so each queued reply puts one "doorbell" byte
    /// there, and each reply handed out takes one back.
    void RingDoorbell() const {
        // The byte written to the master becomes readable on the terminal's other side, which the
        // node leads to.
        [[maybe_unused]] const ssize_t written = ::write(masterFd, "\1", 1);
    }
    void TakeDoorbell() const {
        char bell = 0;
        // peerFd is non-blocking, so with no byte pending this returns at once instead of stalling
        // umockdev's thread.
        [[maybe_unused]] const ssize_t taken = ::read(peerFd, &bell, 1);
    }
};

// root is the testbed's directory, prefixed to a /dev path to reach the file behind a node.
struct ModuleDouble::Testbed {
    std::unique_ptr<UMockdevTestbed, GObjectUnref> bed;
    std::string root;
};

/// The handlers umockdev calls on its own thread for every node.
struct NodeHandlers {
    // Each handler below completes its client exactly once on every path before returning TRUE.
    static void Complete(UMockdevIoctlClient* client, glong result, int error) {
        umockdev_ioctl_client_complete(client, result, error);
    }

    // Answers the three hidraw ioctls that give the descriptor size, the descriptor and the bus
    // and ids; any other request fails with ENOTTY.
    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user) {
        const auto& node = *static_cast<ModuleDouble::Node*>(user);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
        GError* error = nullptr;
        // Maps `size` bytes at the caller's pointer argument; null on failure, which each branch
        // reports as EFAULT.
        const auto resolve =
            [&](std::size_t size) -> std::unique_ptr<UMockdevIoctlData, GObjectUnref> {
            return std::unique_ptr<UMockdevIoctlData, GObjectUnref>(
                umockdev_ioctl_data_resolve(argument, 0, size, &error));
        };
        if (request == HIDIOCGRDESCSIZE) {
            const auto data = resolve(sizeof(int));
            if (data) {
                const int size = static_cast<int>(node.descriptor.size());
                std::memcpy(data->data, &size, sizeof size);
            }
            Complete(client, data ? 0 : -1, data ? 0 : EFAULT);
        } else if (request == HIDIOCGRDESC) {
            const auto data = resolve(sizeof(hidraw_report_descriptor));
            if (data) {
                auto* descriptor = reinterpret_cast<hidraw_report_descriptor*>(data->data);
                // Copies no more than the caller asked for, the descriptor holds or the value
                // array fits; e.g. a caller asking for 4096 bytes of a one-collection node gets
                // its 34 bytes.
                const std::size_t size = std::min<std::size_t>(
                    {descriptor->size, node.descriptor.size(), sizeof descriptor->value});
                std::memcpy(descriptor->value, node.descriptor.data(), size);
            }
            Complete(client, data ? 0 : -1, data ? 0 : EFAULT);
        } else if (request == HIDIOCGRAWINFO) {
            const auto data = resolve(sizeof(hidraw_devinfo));
            if (data) {
                hidraw_devinfo info{};
                // The same bus, vendor and product numbers as the sysfs description in Build, so
                // the ids hidapi reads here match the enumeration.
                info.bustype = BUS_USB;
                info.vendor = 0x0B05;
                info.product = 0x185F;
                std::memcpy(data->data, &info, sizeof info);
            }
            Complete(client, data ? 0 : -1, data ? 0 : EFAULT);
        } else {
            Complete(client, -1, ENOTTY);
        }
        // Frees any error left by a failed resolve.
        g_clear_error(&error);
        return TRUE;
    }

    static gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user) {
        auto& node = *static_cast<ModuleDouble::Node*>(user);
        ModuleDouble& owner = *node.owner;
        UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
        // A negative length is taken as 0, giving an empty write.
        const std::size_t length =
            argument->data_len > 0 ? static_cast<std::size_t>(argument->data_len) : 0;
        std::vector<std::uint8_t> bytes(argument->data, argument->data + length);

        // Held to the end of the handler, so the module, the knobs and the reply queue change only
        // in step with the test thread's calls.
        const std::lock_guard lock(owner.m_mutex);
        // Recorded before any check, so unplugged and failed writes appear in Writes() too.
        owner.m_writes.push_back({node.index, bytes});
        if (owner.m_unplugged) {
            Complete(client, -1, ENODEV);
            return TRUE;
        }
        // Counts down only while armed and only for writes made before Unplug; FailWrite(2) lets
        // the next write through and fails the one after, and reaching 0 disarms it. The failed
        // write calls EndCommand instead of Receive.
        if (owner.m_failWriteIn > 0 && --owner.m_failWriteIn == 0) {
            owner.m_module->EndCommand();
            Complete(client, -1, EIO);
            return TRUE;
        }
        // The module's reports are unnumbered: the kernel sends the report
        // without the report number 0 that the tool writes first.
        std::span<const std::uint8_t> report(bytes);
        // e.g. a 65-byte write of 00 followed by 64 report bytes reaches the module as those 64
        // bytes; a write starting with any other byte passes whole.
        if (!report.empty() && report[0] == 0x00) {
            report = report.subspan(1);
        }
        // A report the module refuses fails with EIO and queues nothing.
        if (!owner.m_module->Receive(report)) {
            Complete(client, -1, EIO);
            return TRUE;
        }
        // Moves every input report the module has onto this node only; with answering off the loop
        // never runs and the reports are left in the module.
        while (owner.m_answering) {
            const std::optional<EmulatedModule::InputReport> answer =
                owner.m_module->NextInputReport();
            if (!answer) {
                break;
            }
            std::size_t sent = answer->size();
            // e.g. with length 32 a 64-byte report is queued as its first 32 bytes; shorter
            // reports stay whole.
            if (owner.m_inputLength > 0) {
                sent = std::min(sent, owner.m_inputLength);
            }
            node.replies.emplace_back(answer->begin(), answer->begin() + static_cast<long>(sent));
            node.RingDoorbell();
        }
        // Success reports the full written length, report number included.
        Complete(client, static_cast<glong>(length), 0);
        return TRUE;
    }

    static gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user) {
        auto& node = *static_cast<ModuleDouble::Node*>(user);
        ModuleDouble& owner = *node.owner;
        UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);

        const std::lock_guard lock(owner.m_mutex);
        if (owner.m_unplugged) {
            Complete(client, -1, ENODEV);
        } else if (node.replies.empty()) {
            // An empty queue fails at once with EAGAIN rather than waiting for a reply.
            Complete(client, -1, EAGAIN);
        } else {
            const std::vector<std::uint8_t> reply = std::move(node.replies.front());
            node.replies.pop_front();
            // Keeps the pending doorbell bytes in step with the queue.
            node.TakeDoorbell();
            const std::size_t room =
                argument->data_len > 0 ? static_cast<std::size_t>(argument->data_len) : 0;
            // A buffer smaller than the reply gets its start; the rest is dropped, not kept for
            // the next read.
            const std::size_t size = std::min(room, reply.size());
            std::memcpy(argument->data, reply.data(), size);
            Complete(client, static_cast<glong>(size), 0);
        }
        return TRUE;
    }
};

// A failed Build leaves m_problem set and drops the testbed, so RefuseOpen and Unplug skip
// umockdev; nodes made before the failure stay in m_nodes.
ModuleDouble::ModuleDouble(DoubleLayout layout, std::unique_ptr<EmulatedModule> module)
    : m_layout(std::move(layout)),
      m_module(module ? std::move(module) : std::make_unique<EmulatedModule>()) {
    if (!Build()) {
        m_testbed.reset();
    }
}

ModuleDouble::~ModuleDouble() = default;

bool ModuleDouble::Build() {
    m_testbed = std::make_unique<Testbed>();
    m_testbed->bed.reset(umockdev_testbed_new());
    // umockdev remembers its first answer to this: ask only once the testbed
    // exists.
    if (!umockdev_in_mock_environment()) {
        m_problem =
            "umockdev's preload library is not loaded: run under umockdev-wrapper, or with "
            "LD_PRELOAD=libumockdev-preload.so.0";
        return false;
    }
    UMockdevTestbed* bed = m_testbed->bed.get();
    {
        gchar* root = umockdev_testbed_get_root_dir(bed);
        m_testbed->root = root;
        g_free(root);
    }

    const std::string& serial = m_layout.serialNumber;
    // Each device is a P: path, E: properties, A: attributes and a blank line; the USB device
    // comes first, and parents come before their children below.
    std::string description = std::string("P: ") + kUsbDevice +
                              "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: PRODUCT=b05/185f/100\n"
                              "E: BUSNUM=001\nE: DEVNUM=005\n"
                              "A: idVendor=0b05\nA: idProduct=185f\nA: bcdDevice=0100\n"
                              "A: serial=" +
                              serial +
                              "\nA: manufacturer=Vantrel test\nA: product=Key module double\n"
                              "A: busnum=1\nA: devnum=5\nA: speed=12\n\n";
    for (std::size_t i = 0; i < m_layout.interfaces.size(); ++i) {
        const DoubleInterface& interface = m_layout.interfaces[i];
        auto node = std::make_unique<Node>();
        node->owner = this;
        node->index = i;
        // Nodes follow layout order: interface i is /dev/hidraw{i} with minor i.
        node->devnode = "/dev/hidraw" + std::to_string(i);
        // At least one collection even when the layout asks for 0 or fewer; collection c gets
        // usage c + 1.
        for (int c = 0; c < std::max(1, interface.collections); ++c) {
            AppendCollection(node->descriptor, static_cast<std::uint8_t>(1 + c));
        }
        // e.g. the first interface's HID device is 0003:0B05:185F.0001, the index being one-based,
        // in hex, four digits.
        const std::string hidName = Format("0003:0B05:185F.%04zX", i + 1);
        std::string parent;
        // A negative number gets no USB interface entry; its HID device hangs under the uhid
        // folder and its HID_PHYS says input0.
        if (interface.number >= 0) {
            parent = std::string(kUsbDevice) + Format("/1-3:1.%d", interface.number);
            description += "P: " + parent +
                           "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=3/0/0\n" +
                           Format("A: bInterfaceNumber=%02x\n", interface.number) +
                           "A: bInterfaceClass=03\n\n";
        } else {
            parent = kUhidFolder;
        }
        // Kept so that Unplug can remove this HID device.
        node->syspath = "/sys" + parent + "/" + hidName;
        description +=
            "P: " + parent + "/" + hidName +
            "\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\n"
            "E: HID_ID=0003:00000B05:0000185F\n"
            "E: HID_NAME=Vantrel test Key module double\n" +
            Format("E: HID_PHYS=usb-0000:00:14.0-3/input%d\n", std::max(0, interface.number)) +
            "E: HID_UNIQ=" + serial + "\nH: report_descriptor=" + Hex(node->descriptor) + "\n\n";
        // The hidraw class device under the HID device; N: names the /dev node, and the L: link
        // points back up to the HID device.
        description +=
            "P: " + parent + "/" + hidName + "/hidraw/hidraw" + std::to_string(i) + "\nN: hidraw" +
            std::to_string(i) + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=" + node->devnode +
            "\nE: MAJOR=240\nE: MINOR=" + std::to_string(i) + "\nA: dev=240:" + std::to_string(i) +
            "\nL: device=../../../" + hidName + "\n\n";
        m_nodes.push_back(std::move(node));
    }

    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(bed, description.c_str(), &error)) {
        m_problem = std::string("umockdev could not build the module's devices: ") +
                    (error != nullptr ? error->message : "no reason given");
        g_clear_error(&error);
        return false;
    }
    for (const std::unique_ptr<Node>& node : m_nodes) {
        // The master side of the terminal umockdev put behind the node; TIOCGPTPEER opens its
        // other side, non-blocking and without making it a controlling terminal.
        node->masterFd = umockdev_testbed_get_dev_fd(bed, node->devnode.c_str());
        if (node->masterFd >= 0) {
            node->peerFd = ::ioctl(node->masterFd, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_NONBLOCK);
        }
        if (node->masterFd < 0 || node->peerFd < 0) {
            m_problem = "umockdev gave no terminal behind " + node->devnode;
            return false;
        }
        // One handler object per node, whose three signals all carry that node as user data.
        const std::unique_ptr<UMockdevIoctlBase, GObjectUnref> handler(
            static_cast<UMockdevIoctlBase*>(g_object_new(UMOCKDEV_TYPE_IOCTL_BASE, nullptr)));
        g_signal_connect(handler.get(), "handle-ioctl", G_CALLBACK(NodeHandlers::OnIoctl),
                         node.get());
        g_signal_connect(handler.get(), "handle-read", G_CALLBACK(NodeHandlers::OnRead),
                         node.get());
        g_signal_connect(handler.get(), "handle-write", G_CALLBACK(NodeHandlers::OnWrite),
                         node.get());
        if (!umockdev_testbed_attach_ioctl(bed, node->devnode.c_str(), handler.get(), &error)) {
            m_problem = "umockdev could not attach to " + node->devnode + ": " +
                        (error != nullptr ? error->message : "no reason given");
            g_clear_error(&error);
            return false;
        }
    }
    return true;
}

// Reads m_nodes without the lock; nodes are added only while the constructor runs.
std::vector<std::string> ModuleDouble::NodePaths() const {
    std::vector<std::string> paths;
    for (const std::unique_ptr<Node>& node : m_nodes) {
        paths.push_back(node->devnode);
    }
    return paths;
}

// Each knob is set under the mutex because the handlers read it on umockdev's thread.
void ModuleDouble::SetAnswering(bool answering) {
    const std::lock_guard lock(m_mutex);
    m_answering = answering;
}

void ModuleDouble::FailWrite(int count) {
    const std::lock_guard lock(m_mutex);
    m_failWriteIn = count;
}

void ModuleDouble::SetInputReportLength(std::size_t length) {
    const std::lock_guard lock(m_mutex);
    m_inputLength = length;
}

// The handlers use the module only under the lock, so this goes through the mutex too.
void ModuleDouble::SetReadAnswer(EmulatedModule::ReadAnswer answer) {
    const std::lock_guard lock(m_mutex);
    m_module->SetReadAnswer(answer);
}

void ModuleDouble::RefuseOpen(std::size_t index) {
    // Does nothing when there is no testbed or the index is past the layout.
    if (!m_testbed || index >= m_nodes.size()) {
        return;
    }
    // The node in the testbed leads to the terminal behind it, whose mode
    // the open checks.
    const std::string node = m_testbed->root + m_nodes[index]->devnode;
    // The chmod result is ignored.
    [[maybe_unused]] const int changed = ::chmod(node.c_str(), 0);
}

void ModuleDouble::Unplug() {
    {
        const std::lock_guard lock(m_mutex);
        // A second call does nothing.
        if (m_unplugged) {
            return;
        }
        m_unplugged = true;
        for (const std::unique_ptr<Node>& node : m_nodes) {
            // The kernel wakes every poll on a node whose device has gone;
            // the doorbell stays, and every read fails.
            while (!node->replies.empty()) {
                node->replies.pop_front();
                node->TakeDoorbell();
            }
            // One byte per node, left pending, so every poll wakes and the following read fails
            // with ENODEV.
            node->RingDoorbell();
        }
    }
    // Without a testbed only the flag and the queues change.
    if (!m_testbed) {
        return;
    }
    // The HID devices go first, then the USB device itself.
    for (const std::unique_ptr<Node>& node : m_nodes) {
        umockdev_testbed_remove_device(m_testbed->bed.get(), node->syspath.c_str());
    }
    umockdev_testbed_remove_device(m_testbed->bed.get(),
                                   (std::string("/sys") + kUsbDevice).c_str());
}

EmulatedModule::Memory ModuleDouble::Memory() const {
    const std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock.
    return m_module->MemoryBytes();
}

void ModuleDouble::SetMemory(const EmulatedModule::Memory& memory) {
    const std::lock_guard lock(m_mutex);
    m_module->MemoryBytes() = memory;
}

std::vector<NodeWrite> ModuleDouble::Writes() const {
    const std::lock_guard lock(m_mutex);
    // A copy, so the test can inspect it while handlers keep appending.
    return m_writes;
}

void ModuleDouble::ClearWrites() {
    const std::lock_guard lock(m_mutex);
    m_writes.clear();
}

WithoutFileAccessOverride::WithoutFileAccessOverride() {
    // Only root tries; m_dropped is true only when lowering succeeded, so the destructor raises
    // the bits again only after a successful drop.
    m_dropped = ::geteuid() == 0 && SetFileAccessOverride(false);
}

WithoutFileAccessOverride::~WithoutFileAccessOverride() {
    if (m_dropped) {
        SetFileAccessOverride(true);
    }
}

bool GiveUpFileAccessOverrideForGood() {
    if (::geteuid() != 0) {
        return true;
    }
    // Takes both capabilities out of the bounding set, then out of the effective set, stopping at
    // the first failure; a non-root user has nothing to give up and gets true.
    return ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0 &&
           SetFileAccessOverride(false);
}

}  // namespace vantrel::test
