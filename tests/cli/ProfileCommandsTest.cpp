/*
 * Tests the profile commands of vantrel-cli (apply, apply --dry-run and export) and the record of
 * written actions, modules.yaml in the sandbox's data folder, that export reads back. Each test
 * runs the tool in a CliSandbox and then inspects the sandbox's virtual module image and record. A
 * refusal is therefore checked by the image and the record staying byte for byte as they were. The
 * fixture writes a configuration with KeyNum 8, and its Run helper puts --lang en and that
 * --config before any other global options. Simulated faults stop a transfer at a chosen data
 * write, to check what is written and recorded when a run fails midway.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CliTestSupport.h"
#include "config/IniFile.h"
#include "core/SafeFile.h"
#include "editors/ActionOptions.h"
#include "profile/ModuleRecords.h"
#include "support/SaveCounter.h"

namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::CliRun;

// The example profile of parameters and eight keys; the first tests spell out its applied output
// and its dry-run records.
constexpr const char* kExample = VANTREL_EXAMPLES_DIR "/eight-keys.yaml";

/// A sandbox with a configuration file offering eight key slots.
class ProfileCommandsTest : public ::testing::Test {
protected:
    // The KeyNum 8 set here is the value the "beyond the configured key count (KeyNum 8)" warnings
    // below name.
    ProfileCommandsTest() {
        IniFile ini;
        ini.SetFileName(m_config);
        ini.SetInt("int", "KeyNum", 8);
    }

    /// vantrel-cli in English with this test's configuration and image.
    CliRun Run(std::vector<std::string> args, std::vector<std::string> globals = {}) {
        // Inserted at the front, so a test's own globals, such as --simulate-fault, follow the
        // fixed ones.
        globals.insert(globals.begin(), {"--lang", "en", "--config", m_config.string()});
        return m_box.Simulate(std::move(args), globals);
    }

    fs::path WriteProfile(const std::string& text, const std::string& name = "p.yaml") {
        const fs::path file = m_box.Dir() / name;
        test::WriteFile(file, text);
        return file;
    }

    // "-" sends the profile to stdout. A failed export is reported, but its text is still
    // returned.
    std::string Export() {
        const CliRun run = Run({"export", "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    test::CliSandbox m_box;
    // Initialised from m_box, which is declared first and so constructed first. Swapping the two
    // declarations would call Dir() on a sandbox not yet built.
    fs::path m_config = m_box.Dir() / "confight.ini";
};

TEST_F(ProfileCommandsTest, ApplyLeavesWhatEightKeyWritesAndAParameterWriteWouldHave) {
    // The output gives the parameters line, then one KEY-n line per key in order, each with the
    // action's short name.
    const CliRun run = Run({"apply", kExample});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "parameters = work-mode 4, long-press-repeat no, debounce 20 ms\n"
              "KEY-1 = c+CTRL\n"
              "KEY-2 = v+CTRL\n"
              "KEY-3 = CTRL+ALT+ENTER\n"
              "KEY-4 = WIN+TAB\n"
              "KEY-5 = PP\n"
              "KEY-6 = MLKey\n"
              "KEY-7 = Wheel BackWard = 3 \n"
              "KEY-8 = GameKey3\n");
    // Kept to compare with the dump of the module written command by command.
    const std::string applied = Run({"dump"}).out;

    // The same module written one command at a time.
    test::CliSandbox other;
    // These commands must stay in step with the example profile: work-mode 4, --long-press 1
    // (shown as long-press-repeat no), debounce 20, and the same eight actions. The other sandbox
    // runs without --config or --lang.
    const std::vector<std::vector<std::string>> commands = {
        {"write-params", "--baud", "0", "--work-mode", "4", "--long-press", "1", "--debounce",
         "20"},
        {"write-key", "1", "keyboard", "--ctrl", "--char", "c"},
        {"write-key", "2", "keyboard", "--ctrl", "--char", "v"},
        {"write-key", "3", "keyboard", "--ctrl", "--alt", "--key", "enter"},
        {"write-key", "4", "keyboard", "--win", "--key", "tab"},
        {"write-key", "5", "keyboard", "--media", "play-pause"},
        {"write-key", "6", "mouse", "--left"},
        {"write-key", "7", "mouse", "--wheel", "backward", "--ticks", "3"},
        {"write-key", "8", "gamepad", "--button", "3"},
    };
    for (const auto& command : commands) {
        ASSERT_EQ(other.Simulate(command).status, 0) << command.at(1);
    }
    // Both the whole image and the dump text must match, so apply writes exactly the bytes the
    // single commands write.
    EXPECT_EQ(m_box.Image(), other.Image());
    EXPECT_EQ(applied, other.Simulate({"dump"}).out);
}

TEST_F(ProfileCommandsTest, ABrokenProfileWritesNothing) {
    struct Case {
        const char* name;
        std::string profile;
        std::string firstProblem;  // after "FILE:"
    };
    // Each case fails at one point, and the line:column in firstProblem is where the reader stops.
    // For example, 3:36 in "pixels" is where the 128 starts inside KEY-2's map.
    const Case cases[] = {
        {"syntax", "keys:\n  1: {keyboard: {key: enter}\n",
         "3:1: not valid YAML: end of map flow not found"},
        {"slot", "keys:\n  65: {gamepad: {button: 1}}\n",
         "2:3: KEY-65: key numbers run from 1 to 64"},
        {"pixels", "keys:\n  1: {keyboard: {key: esc}}\n  2: {mouse: {move: right, pixels: 128}}\n",
         "3:36: KEY-2: pixels takes a decimal whole number from 0 to 127, not \"128\""},
        {"debounce", "parameters: {work-mode: 2, long-press-repeat: no, debounce: 300}\n",
         "1:61: parameters: Note: the key debounce time cannot be more than 255 ms."},
        {"twice", "keys:\n  1: {gamepad: {}}\n  1: {gamepad: {}}\n",
         "3:3: KEY-1 is given twice (first at line 2, column 3)"},
        {"type", "keys:\n  1: {keyboard: {ctrl: 2}}\n", "2:24: KEY-1: ctrl takes true or false"},
        {"negative pixels", "keys:\n  1: {mouse: {move: up, pixels: \"-1\"}}\n",
         "2:33: KEY-1: pixels takes a decimal whole number from 0 to 127, not \"-1\""},
        {"negative ticks", "keys:\n  1: {mouse: {wheel: backward, ticks: -5}}\n",
         "2:39: KEY-1: ticks takes a decimal whole number from 0 to 127, not \"-5\""},
        {"hid in hex", "keys:\n  1: {keyboard: {hid: 0x10}}\n",
         "2:23: KEY-1: hid takes a decimal whole number from 0 to 255, not \"0x10\""},
        // The page refuses a character that no key usage stands for.
        {"char without usage", "keys:\n  1: {keyboard: {key: esc}}\n  2: {keyboard: {char: 中}}\n",
         "3:24: KEY-2: No key usage stands for the character \"中\": it cannot be written"},
        {"not UTF-8", "keys:\n  1: {keyboard: {ctrl: true, char: \"a\xFF\"}}\n",
         "2:36: KEY-1: char is not valid UTF-8 text"},
        {"not UTF-8 name", "keys:\n  1: {mouse: {move: \"up\xC0\xAF\"}}\n",
         "2:21: KEY-1: move is not valid UTF-8 text"},
    };
    // A module that holds something of its own, to see that none of it moves.
    Bytes image = test::FactoryImage();
    // Bytes 28 to 117 get i*7 truncated to a byte; for example, 40 gives 280, stored as 24. That
    // is 90 bytes at three per key from address 28, so KEY-1 to KEY-30 all hold non-factory
    // values.
    for (std::size_t i = 28; i < 118; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is reset for each case, so a case that wrongly wrote something cannot hide
        // behind the next one.
        m_box.SetImage(image);
        const fs::path file = WriteProfile(c.profile);
        const CliRun run = Run({"apply", file.string()});
        // Status 2 marks a refused profile; the module and transfer failures elsewhere in this
        // file exit 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind at position 0 tests for a prefix: the first problem must open stderr, right after
        // the file name and a colon.
        EXPECT_EQ(run.err.rfind(file.string() + ":" + c.firstProblem + "\n", 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with("Nothing was written.\n")) << run.err;
        EXPECT_EQ(m_box.Image(), image);
        // No record file is created either.
        EXPECT_FALSE(fs::exists(m_box.DataDir() / "modules.yaml"));
    }
}

// A profile's problems come out in the run's language: Chinese unless the run
// asks for English.
TEST_F(ProfileCommandsTest, ProblemsAreToldInTheRunsLanguage) {
    const std::string file = WriteProfile("keys:\n  1: {keyboard: {ctrl: 2}}\n").string();
    struct Case {
        const char* name;
        std::vector<std::string> language;  // global options
        std::string err;
    };
    // The Chinese message uses full-width colons after the position and after KEY-1, so the
    // expected text depends on them.
    const Case cases[] = {
        {"Chinese by default",
         {},
         file + ":2:24：KEY-1：ctrl 只能是 true 或 false\n什么也没有写入。\n"},
        {"English with --lang en",
         {"--lang", "en"},
         file + ":2:24: KEY-1: ctrl takes true or false\nNothing was written.\n"},
    };
    // VANTREL_LANG is cleared for the loop, so the environment the tests run in cannot steer the
    // default case.
    const test::ScopedEnv noLanguage("VANTREL_LANG", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // argv is built by hand with the program name first, so the default case gets no --lang,
        // which Run would add.
        std::vector<std::string> args = {"vantrel-cli"};
        args.insert(args.end(), c.language.begin(), c.language.end());
        for (const std::string& arg :
             {std::string("--config"), m_config.string(), std::string("--simulate"),
              m_box.ImagePath().string(), std::string("apply"), file}) {
            args.push_back(arg);
        }
        // The pointers stay valid because args is not changed after this point.
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        // Both languages must end with the same usage status and write nothing to stdout.
        EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), out, err), kExitUsage);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), c.err);
    }
}

// char takes one character: a long text is refused whatever its length,
// with its length rather than the text itself, and nothing is written.
TEST_F(ProfileCommandsTest, ALongTextIsRefused) {
    // Two million characters. The message must give the count, and column 36, where the opening
    // quote of the char value stands.
    const std::string typed(2'000'000, 'x');
    const fs::path file =
        WriteProfile("keys:\n  1: {keyboard: {ctrl: true, char: \"" + typed + "\"}}\n");
    m_box.SetImage(test::FactoryImage());
    const CliRun run = Run({"apply", file.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, file.string() +
                           ":2:36: KEY-1: char takes one character (2000000 given)\n"
                           "Nothing was written.\n");
    // The image was set to the factory bytes just before, so any write would show against them.
    EXPECT_EQ(m_box.Image(), test::FactoryImage());
    EXPECT_FALSE(fs::exists(m_box.DataDir() / "modules.yaml"));
}

// When the record could not take this module's entry at its longest, every
// write is refused before anything is sent: the module and the record stay as
// they were.
TEST_F(ProfileCommandsTest, WritesTheRecordCouldNotTakeAreRefusedBeforeAnythingIsSent) {
    // ModuleRecordFile() gives the path in the form the message prints, so the expected error can
    // be built from it.
    const fs::path file = ModuleRecordFile();  // as the message spells it
    fs::create_directories(m_box.DataDir());
    ModuleRecordStore store(file, Language::English);
    // An entry for a module id of kTextFileLimit minus 50,000 characters is requested and then
    // saved, which leaves the record close to the limit.
    store.Get(std::string(kTextFileLimit - 50'000, 'x'));  // another module, a long id
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    const std::string record = test::ReadFile(file);
    Bytes image = test::FactoryImage();
    for (std::size_t i = 28; i < 118; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7);
    }
    m_box.SetImage(image);
    // Every kind of write, apply of the example included, must fail the same way: status 1, the
    // same message, and nothing sent.
    const std::vector<std::vector<std::string>> writes = {
        {"write-key", "1", "--type", "0", "--code", "00", "04"},
        {"write-key", "2", "gamepad", "--button", "1"},
        {"write-params", "--baud", "0", "--work-mode", "1", "--long-press", "0", "--debounce",
         "55"},
        {"factory-reset"},
        {"apply", kExample},
    };
    for (const auto& args : writes) {
        SCOPED_TRACE(args.front());
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "The record of written actions " + file.string() +
                               " is close to the 4194304 bytes the tool reads back and has no "
                               "room for this module's entry: nothing was written to the module. "
                               "Remove the modules no longer in use from it with a text editor, "
                               "then try again.\n");
        EXPECT_EQ(m_box.Image(), image);
        // EXPECT_TRUE over == is used instead of EXPECT_EQ, so a failure does not print the
        // multi-megabyte record.
        EXPECT_TRUE(test::ReadFile(file) == record);
    }
}

// Every slot the record names is written: one beyond the configuration's
// KeyNum after a warning that names it, with the exit status of a sound
// write; without a configuration file there is no KeyNum to warn of.
TEST_F(ProfileCommandsTest, SlotsBeyondTheConfiguredCountAreWrittenAfterAWarning) {
    // KEY-8 is within KeyNum 8. KEY-9 and KEY-64 are beyond it, and one warning names them
    // together.
    const fs::path file = WriteProfile(
        "keys:\n  8: {gamepad: {button: 1}}\n  9: {gamepad: {}}\n  64: {raw: {record: [01, 02, "
        "03]}}\n");
    const std::string f = file.string();
    // An empty gamepad action prints nothing after "KEY-9 = ", and a raw record prints its bytes.
    const std::string out = "KEY-8 = GameKey1\nKEY-9 = \nKEY-64 = 01 02 03\n";
    CliRun run = Run({"apply", f});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err,
        f + ": KEY-9, KEY-64: beyond the configured key count (KeyNum 8), written all the same\n");
    EXPECT_EQ(run.out, out);
    const Bytes image = m_box.Image();
    // KEY-64's three bytes start at 28 + 63 * 3 = 217.
    EXPECT_EQ(Bytes(image.begin() + 217, image.begin() + 220), (Bytes{0x01, 0x02, 0x03}));

    // The dry run gives the same warning.
    run = Run({"apply", f, "--dry-run"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err,
        f + ": KEY-9, KEY-64: beyond the configured key count (KeyNum 8), written all the same\n");

    m_box.SetImage(test::FactoryImage());
    // Here --config names a file that does not exist. The run warns of the missing file instead
    // and still succeeds, and from the factory image it leaves the same bytes as the first run.
    run = m_box.Simulate({"apply", f},
                         {"--lang", "en", "--config", (m_box.Dir() / "none.ini").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "The configuration file is missing. Please check!\n");
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(m_box.Image(), image);
}

TEST_F(ProfileCommandsTest, DryRunPrintsTheRecordsAndNeedsNoModule) {
    // With no interfaces at all, the dry run must still succeed.
    const CliRun run = Run({"apply", kExample, "--dry-run"}, {"--simulate-interfaces", "none"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each key record is three bytes at 28 + 3 * (n - 1), and the parameters start at address 2.
    // "--" marks bytes the tool keeps as the module holds them.
    EXPECT_EQ(run.out,
              "parameters: address 2: 00 04 00 00 01 00 -- 00 -- 00 14 00  (-- kept as the module "
              "holds it)\n"
              "KEY-1: address 28: 00 41 06  c+CTRL\n"
              "KEY-2: address 31: 01 41 19  v+CTRL\n"
              "KEY-3: address 34: 02 05 28  CTRL+ALT+ENTER\n"
              "KEY-4: address 37: 03 08 2B  WIN+TAB\n"
              "KEY-5: address 40: 04 20 20  PP\n"
              "KEY-6: address 43: 45 01 00  MLKey\n"
              "KEY-7: address 46: 46 60 03  Wheel BackWard = 3 \n"
              "KEY-8: address 49: 87 03 00  GameKey3\n");
    // The virtual module's image file is not even created.
    EXPECT_FALSE(fs::exists(m_box.ImagePath()));

    m_box.SetImage(test::FactoryImage());
    // With a module present, a dry run still leaves its image unchanged and creates no record.
    EXPECT_EQ(Run({"apply", kExample, "--dry-run"}).status, 0);
    EXPECT_EQ(m_box.Image(), test::FactoryImage());
    EXPECT_FALSE(fs::exists(m_box.DataDir() / "modules.yaml"));
}

// Data writes: 1 the parameters, 2 KEY-1, 3 KEY-2, 4 KEY-3.
TEST_F(ProfileCommandsTest, ATransferFailingMidwayTellsWhichSlotsWereWritten) {
    // data-write:4 fails the fourth data write, which is KEY-3's here.
    const CliRun run = Run({"apply", kExample}, {"--simulate-fault", "data-write:4"});
    EXPECT_EQ(run.status, 1);
    // Stdout gets a line only for what was written, so where it ends shows where the run stopped.
    EXPECT_EQ(run.out,
              "parameters = work-mode 4, long-press-repeat no, debounce 20 ms\n"
              "KEY-1 = c+CTRL\n"
              "KEY-2 = v+CTRL\n");
    EXPECT_EQ(run.err,
              "Data write error.\n"
              "Writing the key failed!\n"
              "Stopped at KEY-3. The parameters were written. Written: KEY-1, KEY-2. Not written: "
              "KEY-3, KEY-4, KEY-5, KEY-6, KEY-7, KEY-8.\n");

    Bytes expected = test::FactoryImage();
    // The twelve parameter bytes from address 2, with debounce 20 at offset 10. Offsets 6 and 8
    // are where the dry run prints "--".
    const Bytes parameters = {0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x38, 0x00, 20, 0x00};
    std::copy(parameters.begin(), parameters.end(), expected.begin() + 2);
    // KEY-1 and KEY-2's records at addresses 28 and 31; from KEY-3 on, the factory bytes stay.
    const Bytes records = {0x00, 0x41, 0x06, 0x01, 0x41, 0x19};
    std::copy(records.begin(), records.end(), expected.begin() + 28);
    EXPECT_EQ(m_box.Image(), expected);

    // The record holds what was written, and only that.
    const std::string exported = Export();
    EXPECT_NE(exported.find("  1: {keyboard: {ctrl: true, char: \"c\"}}  # c+CTRL\n"
                            "  2: {keyboard: {ctrl: true, char: \"v\"}}  # v+CTRL\n"),
              std::string::npos)
        << exported;
    // There is no entry for KEY-3, whose write failed.
    EXPECT_EQ(exported.find("  3:"), std::string::npos) << exported;
}

// Over a record of other actions for every key, a stop at KEY-3 leaves the
// record with what was written, nothing for KEY-3 (whose write was tried),
// and KEY-4 to KEY-8 as they were (never tried, still in the module).
TEST_F(ProfileCommandsTest, AStoppedApplyRecordsWhatItWroteAndKeepsWhatItNeverTried) {
    // Every key is recorded first, so the stopped apply must replace some entries, drop one and
    // keep the rest.
    for (int key = 1; key <= 8; ++key) {
        ASSERT_EQ(Run({"write-key", std::to_string(key), "gamepad", "--button", "8"}).status, 0);
    }
    const CliRun run = Run({"apply", kExample}, {"--simulate-fault", "data-write:4"});
    EXPECT_EQ(run.status, 1);
    const std::string exported = Export();
    // The parameters were written before the failure, so they are recorded with work-mode 4.
    EXPECT_NE(exported.find("parameters:\n  work-mode: 4\n"), std::string::npos) << exported;
    // KEY-3 is missing between KEY-2 and KEY-4. Its write was tried and failed, so the record no
    // longer claims button 8 for it.
    EXPECT_NE(exported.find("keys:\n"
                            "  1: {keyboard: {ctrl: true, char: \"c\"}}  # c+CTRL\n"
                            "  2: {keyboard: {ctrl: true, char: \"v\"}}  # v+CTRL\n"
                            "  4: {gamepad: {button: 8}}  # GameKey8\n"
                            "  5: {gamepad: {button: 8}}  # GameKey8\n"),
              std::string::npos)
        << exported;
    EXPECT_NE(exported.find("  8: {gamepad: {button: 8}}  # GameKey8\n"), std::string::npos);
    EXPECT_EQ(exported.find("  3:"), std::string::npos) << exported;
}

// apply and factory-reset save the image once and the record once, whatever
// the number of keys, and before them the record once more only when it
// holds other bytes for what the run overwrites. A write that fails midway
// ends the run the same way.
TEST_F(ProfileCommandsTest, ARunSavesTheImageOnceAndTheRecordOnce) {
    // A profile setting all 64 keys, to show that the save counts do not grow with the number of
    // keys.
    std::string sixtyFour = "keys:\n";
    for (int key = 1; key <= 64; ++key) {
        sixtyFour += "  " + std::to_string(key) + ": {mouse: {left: true}}\n";
    }
    const std::string many = WriteProfile(sixtyFour, "64.yaml").string();
    using Args = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<Args> before;
        Args command;
        Args globals;
        int imageSaves;
        int recordSaves;
    };
    const Args button = {"write-key", "2", "gamepad", "--button", "8"};
    // recordSaves is 2 only where an earlier write-key recorded KEY-2 with other bytes that this
    // run overwrites.
    const Case cases[] = {
        {"apply", {}, {"apply", kExample}, {}, 1, 1},
        {"apply of 64 keys", {}, {"apply", many}, {}, 1, 1},
        {"the same apply again", {{"apply", many}}, {"apply", many}, {}, 1, 1},
        {"apply over other recorded keys", {button}, {"apply", kExample}, {}, 1, 2},
        {"apply stopped at KEY-3",
         {},
         {"apply", kExample},
         {"--simulate-fault", "data-write:4"},
         1,
         1},
        {"factory-reset", {}, {"factory-reset"}, {}, 1, 1},
        {"factory-reset over recorded keys", {button}, {"factory-reset"}, {}, 1, 2},
        {"write-key", {}, button, {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_box.SetImage(test::FactoryImage());
        // Each case starts from the factory image and an empty data folder, then runs its before
        // commands.
        fs::remove_all(m_box.DataDir());
        fs::create_directories(m_box.DataDir());
        for (const Args& command : c.before) {
            ASSERT_EQ(Run(command).status, 0);
        }
        // The counters watch the folders only from here on, so saves by the before commands are
        // not counted.
        test::SaveCounter images(m_box.Dir());
        test::SaveCounter records(m_box.DataDir());
        if (!images.Watching() || !records.Watching()) {
            // Skipped, not failed, where the folders cannot be watched.
            GTEST_SKIP() << "the folders cannot be watched here";
        }
        const CliRun run = Run(c.command, c.globals);
        // Only the fault case passes globals, and it alone expects exit status 1.
        EXPECT_EQ(run.status, c.globals.empty() ? 0 : 1) << run.err;
        EXPECT_EQ(images.Saves("module.img"), c.imageSaves);
        EXPECT_EQ(records.Saves("modules.yaml"), c.recordSaves);
    }
}

TEST_F(ProfileCommandsTest, AnInvalidModuleStopsBeforeAnyWrite) {
    Bytes image = test::FactoryImage();
    // Changing byte 0 of the factory image is enough for the tool to reject the module.
    image[0] = 0x00;
    m_box.SetImage(image);
    const CliRun run = Run({"apply", kExample});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the start of stderr is compared: the rejection, then the statement that nothing was
    // written.
    EXPECT_EQ(run.err.rfind("This is not a valid module. Please check it!\nNothing was written", 0),
              0u)
        << run.err;
    EXPECT_EQ(m_box.Image(), image);
}

TEST_F(ProfileCommandsTest, ExportGivesBackWhatWasWrittenAndAppliesByteForByte) {
    // A raw write comes back as a raw entry with its type and code.
    ASSERT_EQ(Run({"write-key", "1", "--type", "1", "--code", "05", "FA"}).status, 0);
    // The --hid value 044 comes back as "44".
    ASSERT_EQ(Run({"write-key", "2", "keyboard", "--shift", "--hid", "044"}).status, 0);
    ASSERT_EQ(Run({"write-key", "4", "gamepad", "--button", "8"}).status, 0);
    // Here --long-press 0 is exported as long-press-repeat: yes.
    ASSERT_EQ(Run({"write-params", "--baud", "0", "--work-mode", "1", "--long-press", "0",
                   "--debounce", "55"})
                  .status,
              0);
    // A write that failed is not recorded.
    ASSERT_EQ(
        Run({"write-key", "3", "gamepad", "--button", "1"}, {"--simulate-fault", "data-write:1"})
            .status,
        1);
    // This time the profile is exported to a file and read back as text.
    const fs::path file = m_box.Dir() / "exported.yaml";
    const CliRun exported = Run({"export", file.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = test::ReadFile(file);
    EXPECT_NE(text.find("parameters:\n  work-mode: 1\n  long-press-repeat: yes\n  debounce: 55\n"
                        "keys:\n"
                        "  1: {raw: {type: 1, code: [05, FA]}}  # 05 FA\n"
                        "  2: {keyboard: {shift: true, hid: \"44\"}}  # SHIFT+HID(44)\n"
                        "  4: {gamepad: {button: 8}}  # GameKey8\n"),
              std::string::npos)
        << text;

    // Applied to a fresh module, the profile leaves the same bytes.
    test::CliSandbox fresh;
    // A fresh sandbox's module must end up byte for byte like this one, so the export holds
    // everything written, raw bytes included.
    const CliRun applied =
        fresh.Simulate({"apply", file.string()}, {"--lang", "en", "--config", m_config.string()});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(fresh.Image(), m_box.Image());
}

// A reset is exported as one: done first, then what was written after it;
// what it overwrote is gone from the profile, KEY-40 is not.
TEST_F(ProfileCommandsTest, AFactoryResetIsExportedAsOne) {
    // KEY-2 lies within KEY-1 to KEY-30, the range the reset restores; KEY-40 lies beyond it.
    ASSERT_EQ(Run({"write-key", "2", "mouse", "--right"}).status, 0);
    ASSERT_EQ(Run({"write-key", "40", "mouse", "--middle"}).status, 0);
    ASSERT_EQ(Run({"write-params", "--baud", "1", "--work-mode", "0", "--long-press", "0",
                   "--debounce", "15"})
                  .status,
              0);
    ASSERT_EQ(Run({"factory-reset"}).status, 0);
    ASSERT_EQ(Run({"write-key", "3", "gamepad", "--button", "4"}).status, 0);
    const std::string text = Export();
    // After the reset, the export lists factory-reset: true, then KEY-3, written after the reset,
    // and KEY-40, which the reset left alone. KEY-2 and the parameters written before the reset
    // are gone.
    EXPECT_NE(text.find("\nfactory-reset: true\n"
                        "keys:\n"
                        "  3: {gamepad: {button: 4}}  # GameKey4\n"
                        "  40: {mouse: {middle: true}}  # MMKey\n"),
              std::string::npos)
        << text;

    const fs::path file = WriteProfile(text, "exported.yaml");
    const CliRun dry = Run({"apply", file.string(), "--dry-run"});
    // The dry run opens with the reset and names what it restores: the parameters and KEY-1 to
    // KEY-30.
    EXPECT_EQ(
        dry.out.rfind(
            "factory-reset: the parameters and KEY-1 to KEY-30 back to their factory values\n", 0),
        0u)
        << dry.out;
    test::CliSandbox fresh;
    const CliRun applied =
        fresh.Simulate({"apply", file.string()}, {"--lang", "en", "--config", m_config.string()});
    ASSERT_EQ(applied.status, 0) << applied.err;
    // KEY-40 is beyond this configuration's KeyNum 8, so the warning comes before the reset
    // message.
    EXPECT_EQ(applied.err, file.string() +
                               ": KEY-40: beyond the configured key count (KeyNum 8), written all "
                               "the same\n"
                               "The factory settings have been restored.\n");
    // The same image results, so the profile's order (reset first, then the keys) reproduces the
    // module.
    EXPECT_EQ(fresh.Image(), m_box.Image());
}

// export never writes over a file the run uses, whatever name leads to it: a
// link, another name of the same file, or the path of one not made yet.
TEST_F(ProfileCommandsTest, ExportRefusesTheFilesTheRunUses) {
    ASSERT_EQ(Run({"write-key", "1", "gamepad"}).status, 0);
    const fs::path record = m_box.DataDir() / "modules.yaml";
    const fs::path newConfig = m_box.Dir() / "new.ini";
    const fs::path other = m_box.Dir() / "other";
    fs::create_directory(other);
    struct Case {
        const char* name;
        fs::path target;
        std::string refusal;   // the start of the message after the target
        fs::path config = {};  // --config, when not this test's
    };
    // The fixed parts of the refusal messages, each naming which of the run's files the target
    // turned out to be.
    const std::string image = " is the virtual module's image this run uses (";
    const std::string configuration = " is the tool's configuration file (";
    const std::string recordFile = " is the tool's record of written actions (";
    std::vector<Case> cases = {
        {"image", m_box.ImagePath(), image},
        {"image, hard link", other / "hard.img", image},
        {"configuration", m_config, configuration},
        {"configuration not made yet", newConfig, configuration, newConfig},
        {"record", record, recordFile},
    };
    // A relative name, where there is one (not across drives on Windows).
    if (const fs::path relative = fs::relative(m_box.ImagePath()); !relative.empty()) {
        // fs::relative returns an empty path when no relative form exists, so this case is added
        // only when there is one.
        cases.push_back({"image, relative name", relative, image});
    }
    // The hard link is made after the list is built but before any case runs; it is a second name
    // for the image file.
    fs::create_hard_link(m_box.ImagePath(), other / "hard.img");
    // Where the platform has them, through symbolic links.
    if (test::MakeSymlink(m_config, other / "config-link.yaml") &&
        test::MakeSymlink(m_box.Dir(), other / "folder-link") &&
        test::MakeSymlink(record, other / "record-link.yaml")) {
        cases.push_back({"configuration, link", other / "config-link.yaml", configuration});
        cases.push_back({"configuration not made yet, through a folder link",
                         other / "folder-link" / "new.ini", configuration, newConfig});
        cases.push_back({"record, link", other / "record-link.yaml", recordFile});
    }
    const Bytes imageBytes = m_box.Image();
    // Kept to show that no case changes the configuration or the image.
    const std::string config = test::ReadFile(m_config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is read before each case, so every case is compared with the state it started
        // from.
        const std::string before = test::ReadFile(record);
        // In the not-yet-made cases, --config names new.ini, a file that does not exist, and the
        // export must still not create it.
        const fs::path configOption = c.config.empty() ? m_config : c.config;
        const CliRun run = m_box.Simulate({"export", c.target.string()},
                                          {"--lang", "en", "--config", configOption.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // The message opens with the target exactly as given.
        EXPECT_EQ(run.err.rfind(c.target.string() + c.refusal, 0), 0u) << run.err;
        EXPECT_TRUE(
            run.err.ends_with("): a profile cannot be written over it. Choose another "
                              "file.\n"))
            << run.err;
        EXPECT_EQ(m_box.Image(), imageBytes);
        EXPECT_EQ(test::ReadFile(m_config), config);
        EXPECT_TRUE(test::ReadFile(record) == before);
        // Refused exports do not create new.ini either.
        EXPECT_FALSE(fs::exists(newConfig));
    }
    // Any other file is written.
    EXPECT_EQ(Run({"export", (other / "profile.yaml").string()}).status, 0);
    EXPECT_NE(test::ReadFile(other / "profile.yaml").find("  1: {gamepad: {}}"), std::string::npos);
}

TEST_F(ProfileCommandsTest, ExportWithoutARecordSaysWhichModulesHaveOne) {
    // No write has happened yet, so there is no record for the attached module.
    CliRun run = Run({"export", "-"});
    EXPECT_EQ(run.status, 1);
    // ModuleIdForImage derives, from the image path, the id the messages use for a module.
    const std::string recorded = ModuleIdForImage(m_box.ImagePath());
    EXPECT_EQ(run.err, "Nothing is recorded for module " + recorded + ".\n");

    ASSERT_EQ(Run({"write-key", "1", "gamepad"}).status, 0);
    const std::string otherImage = (m_box.Dir() / "other.img").string();
    // A second image path makes another module, and now the message lists the modules that have a
    // record.
    run =
        test::RunCliWith({"vantrel-cli", "--lang", "en", "--simulate", otherImage, "export", "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Nothing is recorded for module " + ModuleIdForImage(otherImage) +
                           ". Recorded modules:\n  " + recorded + "\n");

    // --module names the record whatever module is attached.
    run = test::RunCliWith(
        {"vantrel-cli", "--simulate", otherImage, "export", "-", "--module", recorded});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("  1: {gamepad: {}}\n"), std::string::npos) << run.out;
    // other.img is never created, so exporting from the record alone leaves that module untouched.
    EXPECT_FALSE(fs::exists(otherImage));
}

// What cannot be a profile is refused at once, with a message naming it, and
// nothing is written: the reader neither blocks on a FIFO nor reads an endless
// device or a huge file into memory.
TEST_F(ProfileCommandsTest, WhatCannotBeAProfileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        // Builds the path to try; an empty path means the platform cannot make this kind of file.
        std::function<fs::path()> make;
        const char* problem;  // part of the message
    };
    // Each kind must be refused with status 2 and a message that holds both the path and the
    // problem.
    const Case cases[] = {
        {"directory", [&] { return m_box.Dir(); }, "directory"},
        {"FIFO",
         [&] {
             const fs::path fifo = m_box.Dir() / "fifo.yaml";
             // If MakeFifo fails, the empty path makes the loop below skip the case.
             return test::MakeFifo(fifo) ? fifo : fs::path();
         },
         "FIFO"},
        {"endless device", [] { return test::EndlessDevice(); }, "character device"},
        {"huge file",
         [&] { return WriteProfile(std::string(kTextFileLimit + 1, '#'), "huge.yaml"); },
         "too large"},
        {"missing file", [&] { return m_box.Dir() / "none.yaml"; }, "no such file"},
        {"lone comma", [&] { return WriteProfile(",", "comma.yaml"); }, ":1:"},
    };
    const Bytes image = test::FactoryImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_box.SetImage(image);
        const fs::path file = c.make();
        if (file.empty()) {
            continue;  // not on this platform
        }
        const CliRun run = Run({"apply", file.string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        // Nothing reached the module or the record.
        EXPECT_EQ(m_box.Image(), image);
        EXPECT_FALSE(fs::exists(m_box.DataDir() / "modules.yaml"));
    }
}

}  // namespace
}  // namespace vantrel::cli
