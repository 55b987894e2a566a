/*
 * Tests a virtual module backed by a 256-byte image file, driven through ModuleLink, with a
 * RecordingReporter catching every message. A missing image is created holding the factory memory.
 * Without a hold, each key-record write is saved at once and the file is left unlocked. HoldImage
 * locks and re-reads the file, keeps later writes in memory, and saves them once through
 * SaveHeldImage or when the module ends. Images of the wrong size or kind are refused with one
 * message and the folder left as it was, and failed saves report the path and the cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DeviceTestSupport.h"
#include "core/Reporter.h"
#include "core/SafeFile.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "support/FolderSnapshot.h"
#include "support/SaveCounter.h"
#include "support/TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty buffer, which
// later comparisons then see as a mismatch.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's contents with the given bytes in binary mode, creating the file if absent;
// nothing is checked, so a failed write shows only in later comparisons.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Each test gets a fresh temporary folder; m_image must stay declared after m_dir because its
// initializer reads m_dir, and members are built in declaration order.
class ImageFileTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    fs::path m_image = m_dir / "module.img";
    RecordingReporter m_reporter;
};

// The image does not exist yet, so creating the module must write the factory memory to it and
// report nothing.
TEST_F(ImageFileTest, MissingImageIsCreatedWithTheNewModulesMemory) {
    const auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    const VirtualModule::Memory factory = VirtualModule::FactoryMemory();
    EXPECT_EQ(ReadFile(m_image), Bytes(factory.begin(), factory.end()));
    EXPECT_EQ(module->MemoryBytes(), factory);
    EXPECT_EQ(factory[0], 0x5A);
    // The third byte of slot 29's record, which starts at 28 + 3 * 29 = 115, so this reads offset
    // 117.
    EXPECT_EQ(factory[28 + 3 * 29 + 2], 0x57);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

// As the main window uses it: every write is saved at once, and the image is
// not locked between writes.
TEST_F(ImageFileTest, EveryWriteIsSavedAtOnce) {
    // A zeroed image whose first byte matches the factory memory's; the test then edits this
    // buffer into the bytes it expects after the write.
    Bytes image(256);
    image[0] = 0x5A;
    WriteFile(m_image, image);
    auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    ModuleLink link(*module, m_reporter);
    ASSERT_TRUE(link.OpenModule());
    ASSERT_EQ(link.WriteKeyRecord(1, ActionType::Keyboard, {0x02, 0x04}), 65);

    // Slot 1's record starts at 28 + 3 * 1 = 31; its first byte comes out 0x01 for a keyboard
    // action in slot 1, followed by the two code bytes.
    image[31] = 0x01;
    image[32] = 0x02;
    image[33] = 0x04;
    EXPECT_EQ(ReadFile(m_image), image);
    // The save must leave no temporary file beside the image, and a lock taken with no wait proves
    // the image was unlocked after the write.
    EXPECT_FALSE(fs::exists(m_image.string() + ".tmp"));
    std::string error;
    EXPECT_TRUE(FileLock::Acquire(m_image, error, std::chrono::milliseconds(0))) << error;
}

// As a command of vantrel-cli uses it: the image is locked and read when the
// hold begins, the writes stay in memory, and the image is saved once.
TEST_F(ImageFileTest, AHeldImageIsReadOnceAndSavedOnce) {
    auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    // Another tool changes the image after this one opened it.
    Bytes image = ReadFile(m_image);
    // Changed after the module first read the image, so identity[3] only shows 0x03 if HoldImage
    // reads the file again.
    image[3] = 0x03;
    WriteFile(m_image, image);

    // Counts saves in the folder from here on; where the platform offers no way to watch, the
    // count is not checked below.
    test::SaveCounter saves(m_dir.Path());
    ASSERT_TRUE(module->HoldImage());
    std::string error;
    // While held, the image stays locked, so a second lock with no wait fails.
    EXPECT_FALSE(FileLock::Acquire(m_image, error, std::chrono::milliseconds(0)));
    ModuleLink link(*module, m_reporter);
    ASSERT_TRUE(link.OpenModule());
    ModuleLink::IdentityBuffer identity{};
    ASSERT_TRUE(link.ReadIdentity(identity));
    EXPECT_EQ(identity[3], 0x03);
    for (int slot = 0; slot < 64; ++slot) {
        ASSERT_EQ(link.WriteKeyRecord(slot, ActionType::Mouse, {0x01, 0x00}), 65);
        // A mouse record's first byte is 64 + slot (slot 5 gives 0x45), followed by the code
        // bytes; the same bytes go into the expected image.
        std::copy_n(Bytes{static_cast<std::uint8_t>(64 + slot), 0x01, 0x00}.begin(), 3,
                    image.begin() + 28 + 3 * slot);
    }
    // Reads answer from the memory; the file still holds what it held.
    ASSERT_TRUE(link.ReadIdentity(identity));
    // Slot 0's record begins at offset 28, and 0x40 there shows that reads come from the memory
    // holding the new writes.
    EXPECT_EQ(identity[28], 0x40);
    EXPECT_NE(ReadFile(m_image), image);

    // Saving writes the held memory once and releases the lock, which the acquire below checks.
    EXPECT_TRUE(module->SaveHeldImage());
    EXPECT_EQ(ReadFile(m_image), image);
    EXPECT_TRUE(FileLock::Acquire(m_image, error, std::chrono::milliseconds(0))) << error;
    // A hold without writes saves nothing; one that ends with the module
    // saves what was written.
    ASSERT_TRUE(module->HoldImage());
    // Nothing was written during this hold, so this succeeds without a save.
    EXPECT_TRUE(module->SaveHeldImage());
    {
        // A second module on the same image, held and written, then destroyed at the end of the
        // block; its end must save, giving 0x80 for a gamepad record in slot 0.
        const auto last = VirtualModule::WithImageFile(m_image, m_reporter);
        ASSERT_NE(last, nullptr);
        ASSERT_TRUE(last->HoldImage());
        ModuleLink lastLink(*last, m_reporter);
        ASSERT_TRUE(lastLink.OpenModule());
        ASSERT_EQ(lastLink.WriteKeyRecord(0, ActionType::Gamepad, {0x01, 0x00}), 65);
    }
    EXPECT_EQ(ReadFile(m_image)[28], 0x80);
    if (saves.Watching()) {
        // Two saves: the first SaveHeldImage and the end of the last module. The empty hold and
        // the writes kept in memory add none.
        EXPECT_EQ(saves.Saves("module.img"), 2);
    }
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(ImageFileTest, AnythingButA256ByteImageIsRefusedAndKept) {
    // Each case puts a bad image at the path and names part of the expected message; make returns
    // an empty path where the platform cannot build that kind of file.
    struct ImageCase {
        const char* name;
        std::function<fs::path()> make;
        const char* message;  // part of it
    };
    const std::vector<ImageCase> cases = {
        {"one byte short",
         [&] {
             WriteFile(m_image, Bytes(255, 0x5A));
             return m_image;
         },
         "有 255 字节，应为 256 字节"},
        {"one byte over",
         [&] {
             WriteFile(m_image, Bytes(257, 0x5A));
             return m_image;
         },
         "有 257 字节，应为 256 字节"},
        {"an endless device", [] { return test::EndlessDevice(); }, "character device"},
        {"a FIFO", [&] { return test::MakeFifo(m_image) ? m_image : fs::path(); }, "FIFO"},
        {"a dangling link",
         [&] { return test::MakeSymlink("nowhere", m_image) ? m_image : fs::path(); },
         "leads nowhere"},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so each case starts from a missing image and no
        // messages.
        fs::remove(m_image);
        m_reporter.Clear();
        const fs::path image = c.make();
        if (image.empty()) {
            continue;  // not on this platform
        }
        // A snapshot of the folder, so the refusal can be shown to create, delete or change
        // nothing, the bad file included.
        const auto before = test::FolderSnapshot(m_image.parent_path());
        EXPECT_EQ(VirtualModule::WithImageFile(image, m_reporter), nullptr);
        ASSERT_EQ(m_reporter.Messages().size(), 1u);
        EXPECT_NE(m_reporter.Messages()[0].find(c.message), std::string::npos)
            << m_reporter.Messages()[0];
        EXPECT_NE(m_reporter.Messages()[0].find(image.string()), std::string::npos);
        EXPECT_EQ(test::FolderSnapshot(m_image.parent_path()), before);
    }
}

// A save that fails names the image and the cause, whether every write is
// saved at once (the data write then fails as well) or the image is held.
TEST_F(ImageFileTest, AFailedSaveNamesTheImageAndTheCause) {
    // held selects a hold before writing; messages lists the expected beginnings in order,
    // compared as prefixes because the system's wording of the cause follows them.
    struct Case {
        const char* name;
        bool held;
        std::vector<std::string> messages;  // beginnings
    };
    const std::string file = m_image.string();
    const Case cases[] = {
        {"saved at once",
         false,
         {"无法使用模拟模块映像文件：" + file + "（\"" + file + "\" is a directory", "写数据错误"}},
        {"held", true, {"无法保存模拟模块映像文件：" + file + "（\"" + file + "\" is a directory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all because the previous case leaves a directory at the image path.
        fs::remove_all(m_image);
        m_reporter.Clear();
        auto module = VirtualModule::WithImageFile(m_image, m_reporter);
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(!c.held || module->HoldImage());
        ModuleLink link(*module, m_reporter);
        ASSERT_TRUE(link.OpenModule());
        // A non-empty directory in the image's place cannot be replaced.
        fs::remove(m_image);
        fs::create_directories(m_image / "blocker");

        // Without a hold, the write is saved at once and so fails with a negative result; with a
        // hold, it succeeds in memory.
        EXPECT_EQ(link.WriteKeyRecord(0, ActionType::Keyboard, {1, 1}) < 0, !c.held);
        // Unheld, there is nothing to save and this returns true; held, the save meets the
        // directory and returns false.
        EXPECT_EQ(module->SaveHeldImage(), !c.held);
        const std::vector<std::string>& messages = m_reporter.Messages();
        ASSERT_EQ(messages.size(), c.messages.size()) << ::testing::PrintToString(messages);
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].rfind(c.messages[i], 0), 0u) << messages[i];
        }
        // A failed save must not remove what stands in the image's place.
        EXPECT_TRUE(fs::exists(m_image / "blocker"));
    }
}

TEST(VirtualModuleTest, RefusesReportsThatAreNotFullLength) {
    VirtualModule module;
    auto device = module.OpenPath("virtual-module:0");
    ASSERT_NE(device, nullptr);
    // 28 bytes are fewer than a full report, so Write returns -1 and the module records no report.
    const Bytes shortReport(28, 0x00);
    EXPECT_EQ(device->Write(shortReport), -1);
    EXPECT_TRUE(module.ReceivedReports().empty());
}

TEST(VirtualModuleTest, UnknownPathDoesNotOpen) {
    VirtualModule module;
    // The interfaces are set to {2}, so the path ending in 1 opens nothing and leaves an error
    // text.
    module.SetInterfaces({2});
    EXPECT_EQ(module.OpenPath("virtual-module:1"), nullptr);
    EXPECT_FALSE(module.LastOpenError().empty());
}

}  // namespace
}  // namespace vantrel
