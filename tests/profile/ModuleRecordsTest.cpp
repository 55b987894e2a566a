#include <gtest/gtest.h>

#include "profile/ModuleRecords.h"

#include <climits>

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/Utf8.h"
#include "support/SaveCounter.h"
#include "support/TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

/// A data directory of its own for each test.
class ModuleRecordsTest : public ::testing::Test {
protected:
    TempDir m_dir;
    ScopedEnv m_dataHome{test::kDataHomeVariable, m_dir.Path().string().c_str()};
    RecordingReporter m_reporter;

    ModuleRecord Load(const std::string& id) {
        ModuleRecordStore store(ModuleRecordFile(), Language::English);
        std::string error;
        EXPECT_TRUE(store.Load(error)) << error;
        const ModuleRecord* record = store.Find(id);
        return record != nullptr ? *record : ModuleRecord{};
    }
};

#ifndef _WIN32
TEST_F(ModuleRecordsTest, DataDirectoryFollowsTheXdgRules) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(UserDataDir(), fs::path("/xdg/vantrel"));
        EXPECT_EQ(ModuleRecordFile(), fs::path("/xdg/vantrel/modules.yaml"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(UserDataDir(), fs::path("/home/someone/.local/share/vantrel"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(UserDataDir(), fs::path());
    RecordKeyWrite("image:/x", 0, ActionType::Keyboard, {0, 4}, "a", std::nullopt,
                   Language::English, m_reporter);
    ASSERT_EQ(m_reporter.Messages().size(), 1u);
    // The reporter is given the message as the tool writes it, in Chinese.
    EXPECT_NE(m_reporter.Messages()[0].find("不保存写入记录"), std::string::npos);
}
#else
TEST_F(ModuleRecordsTest, DataDirectoryIsInAppData) {
    {
        ScopedEnv appData("APPDATA", "C:\\Users\\someone\\AppData\\Roaming");
        EXPECT_EQ(UserDataDir(), fs::path(L"C:\\Users\\someone\\AppData\\Roaming\\Vantrel"));
        EXPECT_EQ(ModuleRecordFile(),
                  fs::path(L"C:\\Users\\someone\\AppData\\Roaming\\Vantrel\\modules.yaml"));
    }
    {
        // A folder name outside the ANSI code page comes through whole.
        ScopedEnv appData("APPDATA", PathToUtf8(m_dir.Path() / u8"用户数据"));
        RecordKeyWrite("image:/x", 0, ActionType::Keyboard, {0, 4}, "a", std::nullopt,
                       Language::English, m_reporter);
        EXPECT_TRUE(m_reporter.Messages().empty());
        EXPECT_TRUE(fs::is_regular_file(m_dir.Path() / u8"用户数据" / "Vantrel" / "modules.yaml"));
    }
    ScopedEnv noAppData("APPDATA", nullptr);
    EXPECT_EQ(UserDataDir(), fs::path());
    RecordKeyWrite("image:/x", 0, ActionType::Keyboard, {0, 4}, "a", std::nullopt,
                   Language::English, m_reporter);
    ASSERT_EQ(m_reporter.Messages().size(), 1u);
    EXPECT_NE(m_reporter.Messages()[0].find("不保存写入记录"), std::string::npos);
}
#endif

TEST_F(ModuleRecordsTest, ModulesAreKnownBySerialElseByThePathOpenedFirst) {
    const auto entry = [](int number, std::string path, std::string serial = {}) {
        HidDeviceInfo info;
        info.vendorId = 0x0B05;
        info.productId = 0x185F;
        info.interfaceNumber = number;
        info.path = std::move(path);
        info.serialNumber = std::move(serial);
        return info;
    };
    struct Case {
        const char* name;
        std::vector<HidDeviceInfo> entries;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"serial",
         {entry(1, "/dev/hidraw1", "S1"), entry(2, "/dev/hidraw2", "S1")},
         "usb-serial:S1"},
        {"interface 2 first",
         {entry(1, "/dev/hidraw1"), entry(2, "/dev/hidraw2")},
         "hid-path:/dev/hidraw2"},
        {"interface 1 only",
         {entry(3, "/dev/hidraw3"), entry(1, "/dev/hidraw1")},
         "hid-path:/dev/hidraw1"},
        {"neither", {entry(3, "/dev/hidraw3"), entry(-1, "/dev/hidraw4")}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModuleIdForEntries(c.entries), c.id);
    }
    // One image file, however it is named, is one module.
    const fs::path image = m_dir.Path() / "m.img";
    EXPECT_EQ(ModuleIdForImage(image),
              ModuleIdForImage(m_dir.Path() / "." / "sub" / ".." / "m.img"));
    EXPECT_EQ(ModuleIdForImage(image).rfind("image:", 0), 0u);
}

TEST_F(ModuleRecordsTest, KeyWritesParametersAndResetsUpdateTheModulesEntry) {
    const std::string id = "image:/tmp/a \"b\".img";
    const ActionOptions options = KeyboardOptions{.ctrl = true, .key = "enter"};
    RecordKeyWrite(id, 0, ActionType::Keyboard, {0x01, 0x28}, "CTRL+ENTER", options,
                   Language::English, m_reporter);
    RecordKeyWrite(id, 40, ActionType::Mouse, {0x01, 0x00}, "MLKey", std::nullopt,
                   Language::English, m_reporter);
    RecordKeyWrite(id, 1, ActionType::Keyboard, {0x00, 0x04}, "a\n\"quoted\"", std::nullopt,
                   Language::English, m_reporter);
    RecordKeyWrite("other", 1, ActionType::Gamepad, {0x02, 0x00}, "GameKey2", std::nullopt,
                   Language::English, m_reporter);
    RecordParameterWrite(id, {3, 1, 0, 25}, Language::English, m_reporter);
    EXPECT_TRUE(m_reporter.Messages().empty());

    ModuleRecord record = Load(id);
    ASSERT_EQ(record.keys.size(), 3u);
    EXPECT_EQ(record.keys[0].raw, (RawAction{ActionType::Keyboard, {0x01, 0x28}}));
    EXPECT_EQ(record.keys[0].description, "CTRL+ENTER");
    ASSERT_TRUE(record.keys[0].options);
    EXPECT_EQ(ActionToYaml(*record.keys[0].options), "{keyboard: {ctrl: true, key: \"enter\"}}");
    EXPECT_EQ(record.keys[1].description, "a\n\"quoted\"");
    EXPECT_FALSE(record.keys[40].options);
    ASSERT_TRUE(record.parameters);
    EXPECT_EQ(record.parameters->baudIndex, 3);
    EXPECT_EQ(record.parameters->debounceMs, 25);
    EXPECT_EQ(Load("other").keys.size(), 1u);

    // A reset whose key table failed may have reset any of slots 0-29:
    // they are forgotten; the parameters of a failed first transfer stay.
    RecordFactoryReset(id, false, false, Language::English, m_reporter);
    record = Load(id);
    EXPECT_EQ(record.keys.size(), 1u);
    EXPECT_EQ(record.keys.count(40), 1u);
    EXPECT_EQ(record.parameters->baudIndex, 3);

    // Only the key table written: its records by their bytes.
    RecordFactoryReset(id, false, true, Language::English, m_reporter);
    record = Load(id);
    EXPECT_FALSE(record.factoryReset);
    EXPECT_EQ(record.keys.size(), 31u);
    EXPECT_EQ(record.keys[29].raw.record, FactoryKeyRecord(29));
    EXPECT_EQ(record.parameters->baudIndex, 3);

    // Only the parameters written: the factory ones, and slots 0-29 unknown.
    RecordFactoryReset(id, true, false, Language::English, m_reporter);
    record = Load(id);
    EXPECT_FALSE(record.factoryReset);
    EXPECT_EQ(record.keys.size(), 1u);
    EXPECT_EQ(record.parameters->baudIndex, 2);
    EXPECT_EQ(record.parameters->workModeIndex, 4);

    // A whole reset is recorded as such; what it overwrote is forgotten,
    // KEY-41 is not.
    RecordKeyWrite(id, 3, ActionType::Mouse, {0x01, 0x00}, "MLKey", std::nullopt, Language::English,
                   m_reporter);
    RecordFactoryReset(id, true, true, Language::English, m_reporter);
    record = Load(id);
    EXPECT_TRUE(record.factoryReset);
    EXPECT_FALSE(record.parameters);
    ASSERT_EQ(record.keys.size(), 1u);
    EXPECT_EQ(record.keys.count(40), 1u);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

// Records written before a reset was kept as such hold the 30 default
// records as type 0 entries described "factory default": they load as the
// bytes the reset wrote. An entry that only looks alike keeps its type.
TEST_F(ModuleRecordsTest, OlderRecordsOfAResetLoadAsTheResetsBytes) {
    const fs::path file = ModuleRecordFile();
    fs::create_directories(file.parent_path());
    test::WriteFile(
        file,
        "modules:\n"
        "  \"image:/m.img\":\n"
        "    parameters: {baud: 2, work-mode: 4, long-press: 1, debounce: 40}\n"
        "    keys:\n"
        "      1: {raw: {type: 0, code: [00, 3A]}, description: \"factory default\"}\n"
        "      2: {raw: {type: 0, code: [00, 3B]}, description: \"00 3B\"}\n"
        "      3: {raw: {type: 0, code: [00, 3D]}, description: \"factory default\"}\n"
        "      30: {raw: {type: 0, code: [00, 57]}, description: \"factory default\"}\n"
        "      31: {raw: {type: 0, code: [00, 58]}, description: \"factory default\"}\n");
    const ModuleRecord record = Load("image:/m.img");
    EXPECT_EQ(record.keys.at(0).raw.record, FactoryKeyRecord(0));
    EXPECT_EQ(record.keys.at(29).raw.record, FactoryKeyRecord(29));
    EXPECT_EQ(record.keys.at(1).raw, (RawAction{ActionType::Keyboard, {0x00, 0x3B}}));
    EXPECT_FALSE(record.keys.at(2).raw.record);
    EXPECT_FALSE(record.keys.at(30).raw.record);

    const std::string profile = RecordToProfile("image:/m.img", record, Language::English);
    EXPECT_NE(profile.find("parameters:\n  baud: 2\n  work-mode: 4\n"), std::string::npos);
    EXPECT_NE(profile.find("  1: {raw: {record: [03, 00, 3A]}}  # factory default\n"),
              std::string::npos)
        << profile;
}

// Earlier versions recorded actions as given, in forms that profiles no
// longer take; they still load, exported by the bytes that were written.
TEST_F(ModuleRecordsTest, OlderFormsOfAnActionLoadAsTheirBytes) {
    const fs::path file = ModuleRecordFile();
    fs::create_directories(file.parent_path());
    test::WriteFile(file,
                    "modules:\n"
                    "  \"image:/m.img\":\n"
                    "    keys:\n"
                    "      1: {raw: {type: 0, code: [40, 04]}, description: \"abc\", action: "
                    "{keyboard: {char: \"abc\"}}}\n"
                    "      2: {raw: {type: 0, code: [00, 2C]}, description: \"HID(300)\", "
                    "action: {keyboard: {hid: \"300\"}}}\n"
                    "      3: {raw: {type: 0, code: [01, 10]}, description: \"MUTE\", action: "
                    "{keyboard: {ctrl: true, media: mute}}}\n"
                    "      4: {raw: {type: 0, code: [40, 00]}, description: \"中\", action: "
                    "{keyboard: {char: \"中\"}}}\n"
                    "      5: {raw: {type: 1, code: [00, 0A]}, description: \"MoveUp(10)Pixel\", "
                    "action: {mouse: {move: up, pixels: \"010\"}}}\n");
    const ModuleRecord record = Load("image:/m.img");
    ASSERT_EQ(record.keys.size(), 5u);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(record.keys.at(slot).options);
    }
    EXPECT_TRUE(record.keys.at(4).options);  // still the same bytes, read as 10

    const std::string profile = RecordToProfile("image:/m.img", record, Language::English);
    for (const char* line : {"  1: {raw: {type: 0, code: [40, 04]}}  # abc\n",
                             "  2: {raw: {type: 0, code: [00, 2C]}}  # HID(300)\n",
                             "  3: {raw: {type: 0, code: [01, 10]}}  # MUTE\n",
                             "  4: {raw: {type: 0, code: [40, 00]}}  # 中\n",
                             "  5: {mouse: {move: \"up\", pixels: \"10\"}}  # MoveUp(10)Pixel\n"}) {
        EXPECT_NE(profile.find(line), std::string::npos) << line << profile;
    }
}

TEST_F(ModuleRecordsTest, ADamagedRecordIsNeitherUsedNorOverwritten) {
    const fs::path file = ModuleRecordFile();
    fs::create_directories(file.parent_path());
    struct DamagedCase {
        const char* name;
        std::string text;
        const char* where;  // part of the message
    };
    const std::vector<DamagedCase> cases = {
        {"a wrong key record", "modules:\n  \"x\": {keys: {1: {raw: {type: 7}}}}\n",
         "modules.yaml:2:"},
        {"a lone comma", ",", "modules.yaml:1:"},
        {"a plain text", "hello\n", "modules.yaml:1:"},
        {"a list", "- modules\n", "modules.yaml:1:"},
        {"no modules", "other: {}\n", "modules.yaml:1:"},
        // Made below as a file of that many zero bytes: it is refused by its
        // size, before it is read.
        {"too large", std::string(), "too large"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_reporter.Clear();
        test::WriteFile(file, c.text);
        if (c.text.empty()) {
            fs::resize_file(file, kRecordReadLimit + 1);
        }

        RecordKeyWrite("x", 0, ActionType::Keyboard, {0, 4}, "a", std::nullopt, Language::English,
                       m_reporter);
        ASSERT_EQ(m_reporter.Messages().size(), 1u);
        EXPECT_NE(m_reporter.Messages()[0].find("这次写入没有记录"), std::string::npos);
        EXPECT_NE(m_reporter.Messages()[0].find(c.where), std::string::npos)
            << m_reporter.Messages()[0];
        if (c.text.empty()) {
            EXPECT_EQ(fs::file_size(file), kRecordReadLimit + 1);
        } else {
            EXPECT_EQ(test::ReadFile(file), c.text);
        }

        ModuleRecordStore store(file, Language::English);
        std::string error;
        EXPECT_FALSE(store.Load(error));
        EXPECT_TRUE(store.ModuleIds().empty());
    }
}

// --- What keeps the record within what the tool reads back -----------------

/// `count` characters U+1F600, four bytes each.
std::string Emoji(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xF0\x9F\x98\x80";
    }
    return text;
}

// The longest texts a key write can log (an entry full to its 32767 UTF-16
// units), written 100 times over all 64 slots: the record keeps one entry per
// slot, each description cut between characters, the action by its bytes; it
// stays small and exports a profile that reads back.
TEST_F(ModuleRecordsTest, TheLongestDescriptionsLeaveASmallRecordThatExports) {
    const std::string id = ModuleIdForImage(m_dir.Path() / "m.img");
    const std::string longest = Emoji(kEntryTextLimit / 2);
    const ActionOptions options = KeyboardOptions{.ctrl = true, .character = longest};
    for (int write = 0; write < 100; ++write) {
        const std::string text = write % 2 == 0 ? longest : std::string(40'000, '"');
        RecordKeyWrite(id, write % kMaxSlots, ActionType::Keyboard, {0x01, 0x1B}, text + "+CTRL",
                       options, Language::English, m_reporter);
    }
    EXPECT_TRUE(m_reporter.Messages().empty());
    EXPECT_LT(fs::file_size(ModuleRecordFile()), 64u * 1024u);

    const ModuleRecord record = Load(id);
    ASSERT_EQ(record.keys.size(), 64u);
    for (const auto& [slot, key] : record.keys) {
        EXPECT_LE(key.description.size(), kRecordTextLimit);
        EXPECT_FALSE(key.options);
        EXPECT_EQ(key.raw, (RawAction{ActionType::Keyboard, {0x01, 0x1B}}));
    }
    EXPECT_EQ(record.keys.at(0).description, Emoji(63) + "…");  // written last by write 64
    EXPECT_EQ(record.keys.at(1).description, std::string(253, '"') + "…");

    std::string error;
    const std::optional<std::string> profile = ExportProfileText(id, Language::English, error);
    ASSERT_TRUE(profile) << error;
    EXPECT_LT(profile->size(), 64u * 1024u);
    EXPECT_NE(profile->find("  1: {raw: {type: 0, code: [01, 1B]}}  # " + Emoji(63) + "…\n"),
              std::string::npos);
    EXPECT_TRUE(CheckProfile(*profile, Language::English).problems.empty());
}

// What RecordHasRoom counts on: an entry at its longest in every part (ids,
// descriptions and action texts that the file spells at four bytes a byte)
// takes no more than ModuleEntryBytesMax.
TEST_F(ModuleRecordsTest, NoEntryIsLongerThanItsBound) {
    const std::string id = "image:/" + std::string(100, '\x01') + "\xFF";
    KeyboardOptions keyboard{.ctrl = true, .alt = true, .shift = true, .win = true};
    keyboard.character = std::string(1, '\x01');
    while (ActionToYaml(ActionOptions(keyboard)).size() + 4 <= kRecordTextLimit) {
        *keyboard.character += '\x01';
    }
    ModuleRecordStore store(ModuleRecordFile(), Language::Chinese);
    const std::size_t empty = store.Text().size();
    ModuleRecord& record = store.Get(id);
    record.factoryReset = true;
    record.parameters = RecordedParameters{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        record.keys[slot] = {RawAction{ActionType::Gamepad, {0xFF, 0xFF}},
                             std::string(kRecordTextLimit + 1, '\x01'), ActionOptions(keyboard)};
    }
    const std::string text = store.Text();
    EXPECT_NE(text.find("action: {keyboard:"), std::string::npos);  // the form is kept
    EXPECT_LE(text.size() - empty, ModuleEntryBytesMax(id));
    EXPECT_TRUE(IsValidUtf8(text));
}

// A write is refused before it is sent when the record could not take the
// module's entry at its longest, and a record is never saved above the limit.
TEST_F(ModuleRecordsTest, AWriteTheRecordCouldNotTakeIsRefused) {
    const fs::path file = ModuleRecordFile();
    const std::string id = "image:/m.img";
    // Another module whose id (far longer than YAML takes as a plain key)
    // fills the record to `size` bytes.
    const auto recordOf = [](std::size_t size) {
        ModuleRecordStore store(ModuleRecordFile(), Language::English);
        store.Get(std::string(2000, 'x'));
        const std::size_t fixed = store.Text().size() - 2000;
        store.Remove(std::string(2000, 'x'));
        store.Get(std::string(size - fixed, 'x'));
        EXPECT_EQ(store.Text().size(), size);
        return store;
    };
    const std::size_t room = kTextFileLimit - ModuleEntryBytesMax(id);
    struct Case {
        const char* name;
        std::size_t others;  // bytes the other modules take
        bool hasRoom;
    };
    const Case cases[] = {
        {"small", 100'000, true},
        {"just room", room, true},
        {"one byte short", room + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_reporter.Clear();
        std::string error;
        ModuleRecordStore others = recordOf(c.others);
        // The module's own entry is not counted twice.
        others.Get(id).keys[0] = {RawAction{}, std::string(kRecordTextLimit, 'd'), std::nullopt};
        ASSERT_TRUE(others.Save(error)) << error;
        ModuleRecordStore loaded(file, Language::English);
        ASSERT_TRUE(loaded.Load(error)) << error.substr(0, 200);
        EXPECT_EQ(loaded.ModuleIds().size(), 2u);
        EXPECT_EQ(RecordHasRoom(id, Language::English, m_reporter), c.hasRoom);
        if (c.hasRoom) {
            EXPECT_TRUE(m_reporter.Messages().empty());
        } else {
            ASSERT_EQ(m_reporter.Messages().size(), 1u);
            EXPECT_NE(m_reporter.Messages()[0].find(PathToUtf8(file)), std::string::npos);
            EXPECT_NE(m_reporter.Messages()[0].find("什么也没有写入模块"), std::string::npos);
        }
    }

    // Saved above the limit, a record would no longer load: it is not saved.
    const std::string before = test::ReadFile(file);
    ModuleRecordStore tooLarge = recordOf(kTextFileLimit + 1);
    std::string error;
    EXPECT_FALSE(tooLarge.Save(error));
    EXPECT_NE(error.find(std::to_string(kTextFileLimit + 1) + " bytes"), std::string::npos)
        << error;
    EXPECT_EQ(test::ReadFile(file), before);
}

// Earlier versions kept whole descriptions and action texts: their record may
// be larger than the limit. It still loads and exports, and the next update
// writes it back within the bounds, every entry kept.
TEST_F(ModuleRecordsTest, ALargerRecordOfAnEarlierVersionLoadsAndShrinks) {
    const fs::path file = ModuleRecordFile();
    fs::create_directories(file.parent_path());
    const std::string text(36'000, 'x');
    std::string old = "modules:\n  \"image:/m.img\":\n    keys:\n";
    for (int key = 1; key <= kMaxSlots; ++key) {
        old += "      " + std::to_string(key) +
               ": {raw: {type: 0, code: [00, 1B]}, description: \"" + text +
               "\", action: {keyboard: {char: \"" + text + "\"}}}\n";
    }
    test::WriteFile(file, old);
    ASSERT_GT(fs::file_size(file), kTextFileLimit);

    std::string error;
    const std::optional<std::string> profile =
        ExportProfileText("image:/m.img", Language::English, error);
    ASSERT_TRUE(profile) << error;
    EXPECT_LT(profile->size(), 64u * 1024u);

    RecordParameterWrite("image:/m.img", {0, 2, 1, 40}, Language::English, m_reporter);
    EXPECT_TRUE(m_reporter.Messages().empty());
    EXPECT_LT(fs::file_size(file), 64u * 1024u);
    const ModuleRecord record = Load("image:/m.img");
    EXPECT_EQ(record.keys.size(), 64u);
    EXPECT_EQ(record.keys.at(63).description, std::string(253, 'x') + "…");
    EXPECT_TRUE(record.parameters);
}

// A file name that is not UTF-8 gives an id of valid UTF-8 that names the
// same file again; the record and the export stay valid UTF-8, and a record
// of an earlier version, which held the name's bytes, is found under the id.
TEST_F(ModuleRecordsTest, NamesThatAreNotUtf8AreEscaped) {
#ifndef _WIN32
    const fs::path image = m_dir.Path() / "caf\xE9 %41.img";
    const std::string id = ModuleIdForImage(image);
    EXPECT_EQ(id, "image:" + PathToUtf8(m_dir.Path()) + "/caf%E9 %2541.img");
    EXPECT_EQ(PathFromEscapedUtf8(id.substr(6)), image);
    EXPECT_EQ(ModuleIdForImage(image), id);

    RecordKeyWrite(id, 0, ActionType::Keyboard, {0, 4}, "a\xFF", std::nullopt, Language::English,
                   m_reporter);
    EXPECT_TRUE(m_reporter.Messages().empty());
    EXPECT_TRUE(IsValidUtf8(test::ReadFile(ModuleRecordFile())));
    EXPECT_EQ(Load(id).keys.at(0).description, "a%FF");
    std::string error;
    const std::optional<std::string> profile = ExportProfileText(id, Language::English, error);
    ASSERT_TRUE(profile) << error;
    EXPECT_TRUE(IsValidUtf8(*profile));
    EXPECT_NE(profile->find(id), std::string::npos);
    EXPECT_NE(profile->find("# a%FF\n"), std::string::npos);

    test::WriteFile(ModuleRecordFile(), "modules:\n  \"image:/old/caf\xE9.img\": {keys: {}}\n");
    RecordKeyWrite("image:/old/caf%E9.img", 1, ActionType::Keyboard, {0, 5}, "b", std::nullopt,
                   Language::English, m_reporter);
    EXPECT_EQ(Load("image:/old/caf%E9.img").keys.size(), 1u);
    EXPECT_TRUE(IsValidUtf8(test::ReadFile(ModuleRecordFile())));
#endif
    // A device path too.
    HidDeviceInfo entry;
    entry.vendorId = 0x0B05;
    entry.productId = 0x185F;
    entry.interfaceNumber = 2;
    entry.path = "/dev/odd\xFF";
    EXPECT_EQ(ModuleIdForEntries({entry}), "hid-path:/dev/odd%FF");
}

TEST_F(ModuleRecordsTest, ExportGivesWhatAProfileCanHoldAndSaysWhatItCannot) {
    ModuleRecord record;
    record.parameters = RecordedParameters{2, 4, 1, 40};
    record.keys[2] = {RawAction{ActionType::Keyboard, {0x00, 0x3C}}, "factory default", {}};
    record.keys[0] = {RawAction{ActionType::Mouse, {0x01, 0x00}}, "MLKey",
                      ActionOptions(MouseOptions{.left = true})};
    const std::string profile = RecordToProfile("image:/m.img", record, Language::English);
    EXPECT_NE(profile.find("parameters:\n  baud: 2\n  work-mode: 4\n  long-press-repeat: no\n"
                           "  debounce: 40\n"),
              std::string::npos);
    EXPECT_NE(profile.find("  1: {mouse: {left: true}}  # MLKey\n  3: {raw: {type: 0, code: "
                           "[00, 3C]}}  # factory default\n"),
              std::string::npos)
        << profile;

    // The long-press selector's empty third item has no profile form.
    record.parameters->longPressIndex = 2;
    const std::string without = RecordToProfile("image:/m.img", record, Language::English);
    EXPECT_EQ(without.find("parameters:"), std::string::npos);
    EXPECT_NE(without.find("cannot be given in a profile"), std::string::npos);
}

KeyWrite PlannedKey(int keyNumber, CodeBytes code) {
    KeyWrite key;
    key.keyNumber = keyNumber;
    key.type = ActionType::Keyboard;
    key.code = code;
    key.description = "k" + std::to_string(keyNumber);
    key.action = RawAction{ActionType::Keyboard, code};
    return key;
}

// A run's writes are recorded in one save after its last transfer, or the one
// that failed. Before the transfers, what the run may overwrite with other
// bytes is taken out of the record, in one save, so that a kill at any moment
// leaves no entry the module may no longer hold; what the run never came to
// write is put back at the end.
TEST_F(ModuleRecordsTest, ARunIsRecordedOnceWithWhatItOverwritesSetAsideBefore) {
    const std::string id = "image:/m.img";
    const auto recordOld = [&] {
        for (int slot = 0; slot < 4; ++slot) {
            RecordKeyWrite(id, slot, ActionType::Keyboard,
                           {0x00, static_cast<std::uint8_t>(4 + slot)}, "old", std::nullopt,
                           Language::English, m_reporter);
        }
        RecordKeyWrite(id, 40, ActionType::Mouse, {0x01, 0x00}, "MLKey", std::nullopt,
                       Language::English, m_reporter);
        RecordParameterWrite(id, {1, 1, 1, 30}, Language::English, m_reporter);
    };
    // KEY-1 gets the bytes it holds already; KEY-2 to KEY-4 other ones.
    ProfilePlan plan;
    plan.parameters = ProfileParameters{2, true, 25, 0};
    plan.keys = {PlannedKey(1, {0x00, 0x04}), PlannedKey(2, {0x00, 0x20}),
                 PlannedKey(3, {0x00, 0x21}), PlannedKey(4, {0x00, 0x22})};
    const RecordedParameters newParameters{0, 2, 0, 25};

    struct Case {
        const char* name;
        ApplyOutcome::Stop stop;
        int keysWritten;  // of the plan, in order
        bool parametersWritten;
        // KEY-N: 'o' the old entry, 'n' the new one, '-' none; then the
        // parameters the same way.
        std::string expected;
    };
    const Case cases[] = {
        {"everything written", ApplyOutcome::Stop::None, 4, true, "nnnn n"},
        {"stopped at KEY-3", ApplyOutcome::Stop::KeyFailed, 2, true, "nn-o n"},
        {"parameters failed", ApplyOutcome::Stop::ParametersFailed, 0, false, "oooo -"},
        {"invalid module", ApplyOutcome::Stop::InvalidModule, 0, false, "oooo o"},
    };
    const fs::path file = ModuleRecordFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        recordOld();
        const std::string before = test::ReadFile(file);
        test::SaveCounter saves(file.parent_path());

        RecordBatch batch(id, Language::English, m_reporter);
        batch.SetAside(plan);
        // What a kill during the transfers leaves: KEY-1 and KEY-41 only.
        ModuleRecord record = Load(id);
        EXPECT_EQ(record.keys.size(), 2u);
        EXPECT_EQ(record.keys.count(0), 1u);
        EXPECT_FALSE(record.parameters);

        ApplyOutcome outcome;
        outcome.stop = c.stop;
        if (c.parametersWritten) {
            batch.ParametersWritten(newParameters);
        }
        for (int i = 0; i < c.keysWritten; ++i) {
            const KeyWrite& key = plan.keys[static_cast<std::size_t>(i)];
            batch.KeyWritten(key.keyNumber - 1, RawAction{key.type, key.code}, key.description,
                             std::nullopt);
            outcome.written.push_back(key.keyNumber);
        }
        batch.Save(outcome);

        record = Load(id);
        std::string got;
        for (int slot = 0; slot < 4; ++slot) {
            const auto entry = record.keys.find(slot);
            got += entry == record.keys.end()           ? '-'
                   : entry->second.description == "old" ? 'o'
                                                        : 'n';
        }
        got += ' ';
        got += !record.parameters ? '-' : *record.parameters == newParameters ? 'n' : 'o';
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(record.keys.count(40), 1u);
        if (c.stop == ApplyOutcome::Stop::InvalidModule) {
            EXPECT_EQ(test::ReadFile(file), before);
        }
        if (saves.Watching()) {
            EXPECT_EQ(saves.Saves("modules.yaml"), 2);
        }
    }
    EXPECT_TRUE(m_reporter.Messages().empty());
}

// Only what the run may change into other bytes is set aside: a record that
// holds what the run writes anyway is not saved before it, and a run whose
// writes did not last leaves the record as it was.
TEST_F(ModuleRecordsTest, WhatARunLeavesAsItIsStaysInTheRecord) {
    const std::string id = "image:/m.img";
    const fs::path file = ModuleRecordFile();
    RecordFactoryReset(id, false, true, Language::English, m_reporter);  // slots 0-29 by bytes
    RecordKeyWrite(id, 1, ActionType::Keyboard, {0x00, 0x04}, "a", std::nullopt, Language::English,
                   m_reporter);
    RecordKeyWrite(id, 35, ActionType::Keyboard, {0x00, 0x05}, "b", std::nullopt, Language::English,
                   m_reporter);
    const std::string before = test::ReadFile(file);
    test::SaveCounter saves(file.parent_path());

    // Applying KEY-36 as it is recorded: nothing to set aside, one save.
    ProfilePlan same;
    same.keys = {PlannedKey(36, {0x00, 0x05})};
    RecordBatch sameBatch(id, Language::English, m_reporter);
    sameBatch.SetAside(same);
    EXPECT_EQ(test::ReadFile(file), before);
    sameBatch.KeyWritten(35, RawAction{ActionType::Keyboard, {0x00, 0x05}}, "b", std::nullopt);
    sameBatch.Save();
    if (saves.Watching()) {
        EXPECT_EQ(saves.Saves("modules.yaml"), 1);
        saves.Reset();
    }

    // A factory reset takes out KEY-2 only (the others hold its bytes
    // already); when its writes did not last, KEY-2 comes back.
    RecordBatch reset(id, Language::English, m_reporter);
    reset.SetAsideForFactoryReset();
    ModuleRecord record = Load(id);
    EXPECT_EQ(record.keys.size(), 30u);
    EXPECT_EQ(record.keys.count(1), 0u);
    reset.FactoryResetDone(true, true);
    reset.Abandon();
    EXPECT_EQ(test::ReadFile(file), before);
    if (saves.Watching()) {
        EXPECT_EQ(saves.Saves("modules.yaml"), 2);
    }

    // Done and recorded: the reset as such, KEY-36 as it was.
    RecordBatch done(id, Language::English, m_reporter);
    done.SetAsideForFactoryReset();
    done.FactoryResetDone(true, true);
    done.Save();
    record = Load(id);
    EXPECT_TRUE(record.factoryReset);
    ASSERT_EQ(record.keys.size(), 1u);
    EXPECT_EQ(record.keys.count(35), 1u);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

// What another tool records while a run goes on stays in the record.
TEST_F(ModuleRecordsTest, WhatAnotherToolRecordsMeanwhileIsKept) {
    const std::string id = "image:/m.img";
    RecordKeyWrite(id, 0, ActionType::Keyboard, {0x00, 0x04}, "old", std::nullopt,
                   Language::English, m_reporter);
    ProfilePlan plan;
    plan.keys = {PlannedKey(1, {0x00, 0x05})};
    RecordBatch batch(id, Language::English, m_reporter);
    batch.SetAside(plan);
    RecordKeyWrite(id, 9, ActionType::Mouse, {0x01, 0x00}, "MLKey", std::nullopt, Language::English,
                   m_reporter);
    RecordKeyWrite("other", 0, ActionType::Mouse, {0x01, 0x00}, "MLKey", std::nullopt,
                   Language::English, m_reporter);
    batch.KeyWritten(0, RawAction{ActionType::Keyboard, {0x00, 0x05}}, "new", std::nullopt);
    batch.Save();
    const ModuleRecord record = Load(id);
    ASSERT_EQ(record.keys.size(), 2u);
    EXPECT_EQ(record.keys.at(0).description, "new");
    EXPECT_EQ(record.keys.at(9).description, "MLKey");
    EXPECT_EQ(Load("other").keys.size(), 1u);
}

// Without a place for the record, or with a damaged one, a run is told once,
// at its end, that it was not recorded.
TEST_F(ModuleRecordsTest, ARunThatCannotBeRecordedIsToldOnce) {
    const fs::path file = ModuleRecordFile();
    fs::create_directories(file.parent_path());
    test::WriteFile(file, ",");
    ProfilePlan plan;
    plan.keys = {PlannedKey(1, {0x00, 0x04}), PlannedKey(2, {0x00, 0x05})};
    RecordBatch batch("image:/m.img", Language::English, m_reporter);
    batch.SetAside(plan);
    batch.KeyWritten(0, RawAction{ActionType::Keyboard, {0x00, 0x04}}, "a", std::nullopt);
    batch.KeyWritten(1, RawAction{ActionType::Keyboard, {0x00, 0x05}}, "b", std::nullopt);
    batch.Save();
    ASSERT_EQ(m_reporter.Messages().size(), 1u);
    EXPECT_NE(m_reporter.Messages()[0].find("这次写入没有记录"), std::string::npos);
    EXPECT_EQ(test::ReadFile(file), ",");
}

}  // namespace
}  // namespace vantrel
