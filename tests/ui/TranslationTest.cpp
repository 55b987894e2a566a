#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "dialogs/DialogTemplates.h"
#include "strings/StringTable.h"
#include "ui/AboutDlg.h"
#include "ui/ConfigToolDlg.h"
#include "ui/DialogBuilder.h"
#include "ui/MainWindowFixture.h"
#include "ui/MessageBoxReporter.h"
#include "ui/SettingTabCtrl.h"
#include "ui/TextRoom.h"
#include "ui/Translation.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

/// Texts with Chinese characters need a translation; others may stay.
bool ContainsChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
    });
}

/// Expects the English `translation` of a Chinese `source`: not empty, not
/// the source and free of Chinese characters.
void ExpectEnglish(const QString& source, const QString& translation, const std::string& where) {
    if (!ContainsChinese(source)) {
        return;
    }
    EXPECT_FALSE(translation.isEmpty())
        << where << ": no translation of \"" << source.toStdString() << "\"";
    EXPECT_NE(translation, source)
        << where << ": \"" << source.toStdString() << "\" is not translated";
    EXPECT_FALSE(ContainsChinese(translation))
        << where << ": \"" << translation.toStdString() << "\" is not English";
}

/// Every test runs with the English translation built into the program
/// installed; removed again when the test ends.
class EnglishTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadEnglishTranslation(m_translator));
        ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator));
    }

    QTranslator m_translator;
};

// --- Every text has a translation -----------------------------------------

TEST_F(EnglishTest, EveryTextOfEveryDialogTemplateHasOne) {
    int templates = 0;
    for (int id = 0; id <= 0xFFFF; ++id) {
        const DialogTemplate* dialog = FindDialogTemplate(id);
        if (dialog == nullptr) {
            continue;
        }
        ++templates;
        const std::string where = "template " + std::to_string(id);
        const auto check = [&](const std::string& text, const std::string& what) {
            ExpectEnglish(QString::fromStdString(text), TemplateText(*dialog, text),
                          where + " " + what);
        };
        check(dialog->caption, "caption");
        for (const ControlTemplate& control : dialog->controls) {
            const std::string what = "control " + std::to_string(control.id);
            check(control.text, what);
            for (const std::string& item : control.items) {
                check(item, what + " item");
            }
        }
    }
    EXPECT_GE(templates, 5);
}

TEST_F(EnglishTest, EveryResourceStringHasOne) {
    int strings = 0;
    for (int id = 0; id <= 0xFFFF; ++id) {
        const std::string text = LoadResourceString(id);
        if (text.empty()) {
            continue;
        }
        ++strings;
        ExpectEnglish(QString::fromStdString(text), LoadResourceText(id),
                      "string " + std::to_string(id));
    }
    EXPECT_GE(strings, 1);
}

/// A text that lupdate finds marked for translation in the sources.
struct MarkedText {
    QString context;
    QString source;
    QString comment;
    QString location;
};

/// Runs lupdate over the program's sources with the options of the build's
/// translation target: the texts as the sources mark them now, whatever the
/// checked-in .ts file holds.
const std::vector<MarkedText>& MarkedTexts() {
    static const std::vector<MarkedText> texts = [] {
        std::vector<MarkedText> found;
        QTemporaryDir dir;
        const QString ts = dir.filePath(QStringLiteral("sources.ts"));
        QStringList arguments;
        const QStringList options = QStringLiteral(VANTREL_LUPDATE_OPTIONS).split(QLatin1Char('|'));
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (options[i] == QStringLiteral("-locations")) {
                ++i;  // this run wants the places, for the messages below
                continue;
            }
            arguments << options[i];
        }
        const QString root = QStringLiteral(VANTREL_SOURCE_DIR);
        arguments << QStringLiteral("-locations") << QStringLiteral("absolute")
                  << QStringLiteral("-extensions") << QStringLiteral("cpp,h")
                  << QStringLiteral("-I") << root + QStringLiteral("/src") << QStringLiteral("-I")
                  << root + QStringLiteral("/resources") << root + QStringLiteral("/src")
                  << root + QStringLiteral("/resources") << QStringLiteral("-ts") << ts;
        QProcess lupdate;
        lupdate.start(QStringLiteral(VANTREL_LUPDATE), arguments);
        if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
            ADD_FAILURE() << "lupdate failed: " << lupdate.readAllStandardError().toStdString();
            return found;
        }
        QFile file(ts);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "lupdate wrote no file";
            return found;
        }
        QXmlStreamReader xml(&file);
        QString context;
        MarkedText text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                if (xml.isEndElement() && xml.name() == QStringLiteral("message")) {
                    found.push_back(text);
                }
                continue;
            }
            const auto name = xml.name();
            if (name == QStringLiteral("name")) {
                context = xml.readElementText();
            } else if (name == QStringLiteral("message")) {
                text = MarkedText{context, {}, {}, {}};
            } else if (name == QStringLiteral("source")) {
                text.source = xml.readElementText();
            } else if (name == QStringLiteral("comment")) {
                text.comment = xml.readElementText();
            } else if (name == QStringLiteral("location") && text.location.isEmpty()) {
                text.location = xml.attributes().value(QStringLiteral("filename")).toString() +
                                QLatin1Char(':') +
                                xml.attributes().value(QStringLiteral("line")).toString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return found;
    }();
    return texts;
}

TEST_F(EnglishTest, EveryTextMarkedInTheSourcesHasOne) {
    const std::vector<MarkedText>& texts = MarkedTexts();
    for (const MarkedText& text : texts) {
        const QString english = m_translator.translate(text.context.toUtf8().constData(),
                                                       text.source.toUtf8().constData(),
                                                       text.comment.toUtf8().constData());
        ExpectEnglish(text.source, english,
                      text.location.toStdString() + " (" + text.context.toStdString() + ")");
    }
    // The core's marker is seen as well as Qt's own.
    const auto marked = [&](const QString& context, std::string_view source) {
        return std::any_of(texts.begin(), texts.end(), [&](const MarkedText& text) {
            return text.context == context && text.source.toStdString() == source;
        });
    };
    EXPECT_TRUE(marked(QStringLiteral("Messages"), kModuleOfflineText));
    EXPECT_TRUE(marked(QStringLiteral("Dialog102"), "查找模块"));
}

/// A string literal of a source file.
struct Literal {
    std::string place;
    QString text;
};

/// The string literals of a C++ source, outside comments and character
/// literals, with the escapes of quote, backslash and newline undone.
std::vector<Literal> StringLiterals(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Literal> literals;
    int line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        if (c == '\n') {
            ++line;
        } else if (c == '/' && next == '/') {
            while (i < code.size() && code[i] != '\n') {
                ++i;
            }
            ++line;
        } else if (c == '/' && next == '*') {
            for (i += 2; i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/'); ++i) {
                line += code[i] == '\n' ? 1 : 0;
            }
            ++i;
        } else if (c == '"' || c == '\'') {
            const int start = line;
            std::string text;
            for (++i; i < code.size() && code[i] != c && code[i] != '\n'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) {
                    ++i;
                    text += code[i] == 'n' ? '\n' : code[i];
                    continue;
                }
                text += code[i];
            }
            if (c == '"') {
                literals.push_back(
                    {name + ":" + std::to_string(start), QString::fromStdString(text)});
            }
        }
    }
    return literals;
}

/// Chinese texts of the sources that are not shown in the windows.
bool IsExempt(const std::string& file, const QString& text) {
    // The command-line tool's own texts go to the terminal.
    if (file.starts_with("src/cli/")) {
        return true;
    }
    // The vendor's texts in the default configuration file.
    if (file == "src/config/MakeDefaultConfig.cpp") {
        return true;
    }
    // The family name of the dialogs' font.
    return text == QStringLiteral("宋体");
}

TEST_F(EnglishTest, EveryChineseTextInTheSourcesIsMarked) {
    const fs::path root = VANTREL_SOURCE_DIR;
    QStringList marked;
    for (const MarkedText& text : MarkedTexts()) {
        marked << text.source;
    }
    int chinese = 0;
    for (const char* top : {"src", "resources"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() ||
                (path.extension() != ".cpp" && path.extension() != ".h")) {
                continue;
            }
            const std::string name = path.lexically_relative(root).generic_string();
            for (const Literal& literal : StringLiterals(path, name)) {
                if (!ContainsChinese(literal.text) || IsExempt(name, literal.text)) {
                    continue;
                }
                ++chinese;
                // A literal may be one piece of a marked text.
                const bool found = std::any_of(
                    marked.begin(), marked.end(),
                    [&](const QString& source) { return source.contains(literal.text); });
                EXPECT_TRUE(found) << literal.place << ": \"" << literal.text.toStdString()
                                   << "\" is not marked for translation";
            }
        }
    }
    EXPECT_GT(chinese, 0);
}

// --- The windows in English -------------------------------------------------

/// Every text `widget` and its descendants show: window title, button,
/// label and group box texts, combo box items, tab captions and actions.
std::vector<std::pair<std::string, QString>> ShownTexts(const QWidget& widget) {
    std::vector<std::pair<std::string, QString>> texts;
    const auto add = [&](const QObject& object, const QString& text) {
        texts.emplace_back(
            object.metaObject()->className() + std::string(" ") + object.objectName().toStdString(),
            text);
    };
    add(widget, widget.windowTitle());
    for (const QAction* action : widget.actions()) {
        add(*action, action->text());
    }
    for (const QObject* object : widget.findChildren<QObject*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
            add(*object, button->text());
        } else if (const auto* label = qobject_cast<const QLabel*>(object)) {
            add(*object, label->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(object)) {
            add(*object, box->title());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i) {
                add(*object, combo->itemText(i));
            }
        } else if (const auto* bar = qobject_cast<const QTabBar*>(object)) {
            for (int i = 0; i < bar->count(); ++i) {
                add(*object, bar->tabText(i));
            }
        }
    }
    return texts;
}

class EnglishWindowTest : public EnglishTest {
protected:
    ConfigToolDlg& OpenMainDialog() {
        test::ConfigValues values;
        values.vendorName = "Vantrel";
        values.contact = "support@example.com";
        return m_window.Open(values);
    }

    VirtualModule m_module;
    RecordingReporter m_reporter;
    ModuleLink m_link{m_module, m_reporter};
    test::MainWindow m_window{m_link, m_reporter};
};

TEST_F(EnglishWindowTest, MainDialogAndItsPagesShowEnglishTexts) {
    ConfigToolDlg& dialog = OpenMainDialog();
    dialog.OnFindModule();
    ASSERT_TRUE(m_reporter.Messages().empty());

    const auto* find = dialog.Controls().Get<QPushButton>(kIdcFindModule);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), QStringLiteral("Find module"));
    EXPECT_EQ(dialog.TabHost().TabBar().tabText(0), QStringLiteral("Keyboard"));
    EXPECT_EQ(dialog.TabHost().TabBar().tabText(1), QStringLiteral("Mouse"));
    const auto* none = dialog.TabHost().Page(1)->Controls().Get<QAbstractButton>(1074);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("None"));

    for (const auto& [where, text] : ShownTexts(dialog)) {
        EXPECT_FALSE(ContainsChinese(text)) << where << ": " << text.toStdString();
    }
    AboutDlg about(&dialog);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vantrel V2.0 Dize"));
    for (const auto& [where, text] : ShownTexts(about)) {
        EXPECT_FALSE(ContainsChinese(text)) << where << ": " << text.toStdString();
    }
}

TEST_F(EnglishWindowTest, EveryTranslatedTextFitsItsControl) {
    for (int id = 0; id <= 0xFFFF; ++id) {
        const DialogTemplate* dialogTemplate = FindDialogTemplate(id);
        if (dialogTemplate == nullptr) {
            continue;
        }
        // Texts shown as the template has them keep the template's layout.
        QStringList ownTexts;
        for (const ControlTemplate& control : dialogTemplate->controls) {
            ownTexts << QString::fromStdString(control.text);
        }
        QWidget dialog;
        BuildDialog(*dialogTemplate, dialog);
        for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QString text;
            if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
                text = button->text();
            } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
                text = label->text();
            }
            if (control->isHidden() || text.isEmpty() || ownTexts.contains(text)) {
                continue;
            }
            const std::string where =
                "template " + std::to_string(id) + " \"" + text.toStdString() + "\"";
            const QFontMetrics metrics(control->font());
            if (control->height() >= 2 * metrics.height()) {
                // A label of more than one line wraps its words.
                const QRect needed = metrics.boundingRect(QRect(0, 0, control->width(), 10000),
                                                          Qt::TextWordWrap, text);
                const int lines = (needed.height() + metrics.leading()) / metrics.lineSpacing();
                EXPECT_LE(lines, control->height() / metrics.height()) << where;
                continue;
            }
            EXPECT_LE(WidthForText(*control), control->width()) << where;
        }
    }
}

// --- Messages ---------------------------------------------------------------

/// The text of the message box that `show` opens, which is then closed.
QString ShownMessage(const std::function<void()>& show) {
    QString text;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return text;
}

TEST_F(EnglishTest, MessageBoxShowsTheCoresMessagesInEnglish) {
    MessageBoxReporter reporter(QStringLiteral("vantrel"));
    EXPECT_EQ(ShownMessage([&]() { reporter.ShowMessage(kModuleOfflineText); }),
              QStringLiteral("The module is not connected."));

    // A message the core builds with a file name and numbers.
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("module.img"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(10, '\0'));
    file.close();
    EXPECT_EQ(ShownMessage([&]() {
                  EXPECT_EQ(
                      VirtualModule::WithImageFile(fs::path(image.toStdU16String()), reporter),
                      nullptr);
              }),
              QStringLiteral("The virtual module image file has the wrong size: %1 has 10 bytes, "
                             "it should have 256 bytes.")
                  .arg(image));
}

TEST(MessageBoxReporterTest, ShowsTheChineseTextWithoutATranslator) {
    MessageBoxReporter reporter(QStringLiteral("vantrel"));
    EXPECT_EQ(ShownMessage([&]() { reporter.ShowPatternMessage("无法读取：%1", {"a.img"}); }),
              QStringLiteral("无法读取：a.img"));
}

// --- Choosing the language --------------------------------------------------

TEST(UiLanguageTest, NamesOfTheTwoLanguagesAndNothingElse) {
    struct Case {
        const char* name;
        std::optional<UiLanguage> language;
    };
    const Case cases[] = {
        {"", UiLanguage::Chinese},
        {"  ", UiLanguage::Chinese},
        {"zh", UiLanguage::Chinese},
        {"zh_CN", UiLanguage::Chinese},
        {"en", UiLanguage::English},
        {"EN", UiLanguage::English},
        {"en_GB", UiLanguage::English},
        {"en-US", UiLanguage::English},
        {"de", std::nullopt},
        {"english", std::nullopt},
        {"e", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiLanguageFromName(QString::fromUtf8(c.name)), c.language) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
