#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DeviceTestSupport.h"
#include "core/Reporter.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "support/FolderSnapshot.h"
#include "support/TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class ImageFileTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    fs::path m_image = m_dir / "module.img";
    RecordingReporter m_reporter;
};

TEST_F(ImageFileTest, MissingImageIsCreatedWithTheNewModulesMemory) {
    const auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    const VirtualModule::Memory factory = VirtualModule::FactoryMemory();
    EXPECT_EQ(ReadFile(m_image), Bytes(factory.begin(), factory.end()));
    EXPECT_EQ(module->MemoryBytes(), factory);
    EXPECT_EQ(factory[0], 0x5A);
    EXPECT_EQ(factory[28 + 3 * 29 + 2], 0x57);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(ImageFileTest, EveryWriteIsSavedAtOnce) {
    Bytes image(256);
    image[0] = 0x5A;
    WriteFile(m_image, image);
    auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    ModuleLink link(*module, m_reporter);
    ASSERT_TRUE(link.OpenModule());
    ASSERT_EQ(link.WriteKeyRecord(1, ActionType::Keyboard, {0x02, 0x04}), 65);

    image[31] = 0x01;
    image[32] = 0x02;
    image[33] = 0x04;
    EXPECT_EQ(ReadFile(m_image), image);
    EXPECT_FALSE(fs::exists(m_image.string() + ".tmp"));
}

TEST_F(ImageFileTest, AnythingButA256ByteImageIsRefusedAndKept) {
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
        fs::remove(m_image);
        m_reporter.Clear();
        const fs::path image = c.make();
        if (image.empty()) {
            continue;  // not on this platform
        }
        const auto before = test::FolderSnapshot(m_image.parent_path());
        EXPECT_EQ(VirtualModule::WithImageFile(image, m_reporter), nullptr);
        ASSERT_EQ(m_reporter.Messages().size(), 1u);
        EXPECT_NE(m_reporter.Messages()[0].find(c.message), std::string::npos)
            << m_reporter.Messages()[0];
        EXPECT_NE(m_reporter.Messages()[0].find(image.string()), std::string::npos);
        EXPECT_EQ(test::FolderSnapshot(m_image.parent_path()), before);
    }
}

TEST_F(ImageFileTest, FailedSaveFailsTheDataWrite) {
    auto module = VirtualModule::WithImageFile(m_image, m_reporter);
    ASSERT_NE(module, nullptr);
    ModuleLink link(*module, m_reporter);
    ASSERT_TRUE(link.OpenModule());
    // A non-empty directory in the image's place cannot be replaced.
    fs::remove(m_image);
    fs::create_directories(m_image / "blocker");

    EXPECT_LT(link.WriteKeyRecord(0, ActionType::Keyboard, {1, 1}), 0);
    EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"写数据错误"});
    EXPECT_FALSE(module->LastSaveError().empty());
}

TEST(VirtualModuleTest, RefusesReportsThatAreNotFullLength) {
    VirtualModule module;
    auto device = module.OpenPath("virtual-module:0");
    ASSERT_NE(device, nullptr);
    const Bytes shortReport(28, 0x00);
    EXPECT_EQ(device->Write(shortReport), -1);
    EXPECT_TRUE(module.ReceivedReports().empty());
}

TEST(VirtualModuleTest, UnknownPathDoesNotOpen) {
    VirtualModule module;
    module.SetInterfaces({2});
    EXPECT_EQ(module.OpenPath("virtual-module:1"), nullptr);
    EXPECT_FALSE(module.LastOpenError().empty());
}

}  // namespace
}  // namespace vantrel
