#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// An installed tree in a temporary directory: <root>/bin (the executable's
// directory), <root>/share/vantrel/confight.ini (the installed default) and a
// user's configuration directory <root>/home/.config/vantrel.
class FindConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "bin");
        fs::create_directories(m_dir / "share" / "vantrel");
        m_locations.exeDir = m_dir / "bin";
        m_locations.userDir = m_dir / "home" / ".config" / "vantrel";
        m_locations.installedDefault = m_dir / "share" / "vantrel" / "confight.ini";
    }

    std::optional<fs::path> Find(const std::optional<fs::path>& option = std::nullopt) {
        return FindConfigFile(option, m_locations);
    }
    fs::path BesideExe() const { return m_locations.exeDir / "confight.ini"; }
    fs::path UserFile() const { return *m_locations.userDir / "confight.ini"; }
    const fs::path& Installed() const { return *m_locations.installedDefault; }

    test::TempDir m_dir;
    ConfigLocations m_locations;
};

TEST_F(FindConfigFileTest, TheOptionAloneCounts) {
    const fs::path option = m_dir / "chosen.ini";
    WriteFile(BesideExe(), "exe");
    EXPECT_EQ(Find(option), std::nullopt);  // missing: no other file stands in

    WriteFile(option, "chosen");
    EXPECT_EQ(Find(option), option);
}

TEST_F(FindConfigFileTest, TheFileBesideTheExecutableComesFirst) {
    WriteFile(BesideExe(), "exe");
    fs::create_directories(*m_locations.userDir);
    WriteFile(UserFile(), "user");
    EXPECT_EQ(Find(), BesideExe());

    fs::remove(BesideExe());
    fs::create_directory(BesideExe());  // a directory of that name is no file
    EXPECT_EQ(Find(), UserFile());
}

TEST_F(FindConfigFileTest, TheInstalledDefaultIsCopiedForTheUserOnce) {
    WriteFile(Installed(), "default");
    EXPECT_EQ(Find(), UserFile());
    EXPECT_EQ(ReadFile(UserFile()), "default");

    WriteFile(UserFile(), "changed by the user");
    EXPECT_EQ(Find(), UserFile());
    EXPECT_EQ(ReadFile(UserFile()), "changed by the user");
    EXPECT_EQ(ReadFile(Installed()), "default");
}

// Commands that only show the settings read the installed default where it
// is and leave the user's directory as it was.
TEST_F(FindConfigFileTest, AReadOnlySearchMakesNoCopy) {
    WriteFile(Installed(), "default");
    EXPECT_EQ(FindConfigFile(std::nullopt, m_locations, ConfigSearch::ReadOnly), Installed());
    EXPECT_FALSE(fs::exists(m_dir / "home"));

    EXPECT_EQ(Find(), UserFile());
    EXPECT_EQ(FindConfigFile(std::nullopt, m_locations, ConfigSearch::ReadOnly), UserFile());
}

TEST_F(FindConfigFileTest, WithoutACopyTheInstalledDefaultIsUsed) {
    WriteFile(Installed(), "default");
    // A file stands where the user's directory would be made.
    fs::create_directories(m_dir / "home");
    WriteFile(m_dir / "home" / ".config", "not a directory");
    EXPECT_EQ(Find(), Installed());
}

TEST_F(FindConfigFileTest, NothingFoundCreatesNothing) {
    EXPECT_EQ(Find(), std::nullopt);
    EXPECT_FALSE(fs::exists(m_dir / "home"));

    // Without a user directory (as on Windows) only the executable's counts.
    WriteFile(Installed(), "default");
    m_locations.userDir.reset();
    EXPECT_EQ(Find(), std::nullopt);
}

TEST(ModulePathTest, GivesTheDirectoryOfThisExecutable) {
    const fs::path dir = PathFromUtf8(ModulePath().GetExeDir());
    ASSERT_TRUE(dir.is_absolute()) << dir;
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        found = found || entry.path().stem() == "config_tests";
    }
    EXPECT_TRUE(found) << dir;
}

#ifndef _WIN32
// Sets environment variables for one test and restores them afterwards.
class EnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Newest first, so that a variable set twice gets its first value back.
        while (!m_env.empty()) {
            m_env.pop_back();
        }
    }
    void Set(const std::string& name, const char* value) {
        m_env.push_back(std::make_unique<test::ScopedEnv>(name, value));
    }

    std::vector<std::unique_ptr<test::ScopedEnv>> m_env;
};

TEST_F(EnvironmentTest, UserDirectoryFollowsTheXdgRules) {
    const std::string exeDir = ModulePath().GetExeDir();
    Set("HOME", "/home/someone");

    Set("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(DefaultConfigLocations(ModulePath()).userDir, fs::path("/xdg/vantrel"));
    Set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(DefaultConfigLocations(ModulePath()).userDir,
              fs::path("/home/someone/.config/vantrel"));
    Set("XDG_CONFIG_HOME", nullptr);
    const ConfigLocations locations = DefaultConfigLocations(ModulePath());
    EXPECT_EQ(locations.userDir, fs::path("/home/someone/.config/vantrel"));
    EXPECT_EQ(locations.exeDir, PathFromUtf8(exeDir));
    EXPECT_EQ(locations.installedDefault,
              PathFromUtf8(exeDir).parent_path() / "share" / "vantrel" / "confight.ini");

    Set("HOME", nullptr);
    EXPECT_EQ(DefaultConfigLocations(ModulePath()).userDir, std::nullopt);
}

// The whole road from a fresh user's start: nothing beside the executable, the
// installed default copied into $XDG_CONFIG_HOME, read by the tool, and the
// parameters saved into the user's copy only.
TEST_F(EnvironmentTest, FirstStartOfAnInstalledToolUsesTheUsersCopy) {
    test::TempDir home;
    Set("XDG_CONFIG_HOME", home.Path().c_str());
    ConfigLocations locations = DefaultConfigLocations(ModulePath());
    locations.exeDir = home / "bin";  // no file beside this "executable"
    locations.installedDefault = fs::path(VANTREL_DEFAULT_CONFIG_FILE);
    const std::string installed = ReadFile(*locations.installedDefault);

    const auto file = FindConfigFile(std::nullopt, locations);
    ASSERT_EQ(file, home / "vantrel" / "confight.ini");
    IniFile ini;
    RecordingReporter reporter;
    const LoadedToolConfig loaded = LoadToolConfig(ini, file, reporter);
    EXPECT_TRUE(reporter.Messages().empty());
    EXPECT_EQ(loaded.config.KeyNum, 8);
    EXPECT_EQ(loaded.config.KeyDelay, 40);
    EXPECT_NE(loaded.vendorName, "  ");

    ASSERT_TRUE(SaveToolConfig(ini, loaded.configPresent, {1, 2, 0, 1, "60"}).Ok());
    EXPECT_EQ(LoadToolConfig(ini, file, reporter).config.KeyDelay, 60);
    EXPECT_EQ(ReadFile(*locations.installedDefault), installed);
}
#endif

}  // namespace
}  // namespace vantrel
