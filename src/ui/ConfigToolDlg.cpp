#include "ui/ConfigToolDlg.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "config/IniFile.h"
#include "core/PathText.h"
#include "core/TextNumber.h"
#include "device/ModuleLink.h"
#include "device/ModuleReadBack.h"
#include "dialogs/DialogTemplates.h"
#include "editors/GamePadSettingDig.h"
#include "editors/KeyboardSettingDlg.h"
#include "editors/MouseSettingDlg.h"
#include "profile/ModuleContents.h"
#include "profile/ModuleRecords.h"
#include "profile/ProfileApply.h"
#include "strings/StringTable.h"
#include "ui/AboutDlg.h"
#include "ui/QtOwnership.h"
#include "ui/SettingTabCtrl.h"
#include "ui/SystemMenu.h"
#include "ui/TextRoom.h"

namespace vantrel {

namespace {

constexpr int kKeyboardPageTemplate = 130;
constexpr int kMousePageTemplate = 131;

// What the dialog itself tells the operator, looked up by the reporter in the
// context "Messages" like the messages of the core.
constexpr const char* kNoKeySlotText = QT_TRANSLATE_NOOP("Messages", "请先选择按键");
constexpr const char* kProfileWrittenText = QT_TRANSLATE_NOOP("Messages", "方案写入完成");
constexpr const char* kProfileSavedText = QT_TRANSLATE_NOOP("Messages", "方案保存完成");

constexpr QRgb kContactColour = qRgb(0, 69, 214);
constexpr QRgb kNoteColour = qRgb(255, 0, 0);

/// Selects item `index`; an index the list does not hold leaves it without a
/// selection. The edit field shows the start of the item's text.
void SelectIndex(QComboBox& combo, int index) {
    combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : -1);
    if (combo.lineEdit() != nullptr) {
        combo.lineEdit()->setCursorPosition(0);
    }
}

/// The main dialog's tab control is the tab host.
QWidget* CreateTabHost(const ControlTemplate& control, QWidget* parent) {
    if (control.kind != ControlKind::TabControl) {
        return nullptr;
    }
    return MakeChild<SettingTabCtrl>(parent);
}

/// The window frame a window manager is assumed to draw around the window
/// before the window is on the screen and its real frame is known: title
/// bars of the common desktops are 20 to 37 pixels high, borders up to 8.
constexpr QMargins kAssumedFrame(8, 38, 8, 8);

/// The most a round of FitWorkArea scales the layout down by.
constexpr double kSmallestScale = 0.5;

/// Pixels a page keeps clear to the right of and below its controls.
constexpr int kPageContentMargin = 2;

/// The direct children of `window` that are controls, in the order they were
/// made (the template order).
std::vector<QWidget*> ControlsOf(QWidget& window) {
    std::vector<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            controls.push_back(child);
        }
    }
    return controls;
}

void SetTextColour(QLabel* label, QRgb colour) {
    if (label == nullptr) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
    label->setAutoFillBackground(false);
}

}  // namespace

ConfigToolDlg::ConfigToolDlg(const ConfigToolDlgServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_icon = LoadResourceIcon(kIdrMainFrame);
}

ConfigToolDlg::~ConfigToolDlg() = default;

void ConfigToolDlg::setVisible(bool visible) {
    if (visible) {
        InitDialog();
        if (!m_placed) {
            m_placed = true;
            PlaceOnScreen();
        }
    }
    QDialog::setVisible(visible);
}

void ConfigToolDlg::InitDialog() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;

    BuildControls();
    BuildMenuBar();
    AddAboutItem(*this, LoadResourceText(kIdsAboutBox), [this]() { OnAbout(); });
    AddProfileItems();
    setWindowIcon(m_icon);
    m_logCount = 0;
    LoadToolConfig();

    // The dialog's own texts are translated in the context "ConfigToolDlg",
    // spelt out: lupdate does not always see which namespace a class is in.
    m_tab->AddPage(KeyboardSettingDlg::Class(),
                   QCoreApplication::translate("ConfigToolDlg", "键盘"), kKeyboardPageTemplate, 0);
    m_tab->AddPage(MouseSettingDlg::Class(), QCoreApplication::translate("ConfigToolDlg", "鼠标"),
                   kMousePageTemplate, 0);
    m_tab->SelectPage(0);
    m_tab->SetActiveIndex(0);
    FitPagesInTabHost();
    UpdateWindowSize();

    ApplyToolConfig();

    // No button is a default button: Enter ends the dialog unless a button
    // has the focus, which it then presses, or an entry, which it commits.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void ConfigToolDlg::BuildControls() {
    const DialogTemplate& dialogTemplate = MainDialogTemplate();
    // The template's controls lie in a body below the menu bar.
    m_body = MakeChild<QWidget>(this);
    m_controls = BuildDialog(dialogTemplate, *m_body, CreateTabHost);
    setFont(m_controls.font);
    setWindowTitle(TemplateText(dialogTemplate, dialogTemplate.caption));

    m_tab = m_controls.Get<SettingTabCtrl>(kIdcTab);
    m_baud = m_controls.Get<QComboBox>(kIdcBaud);
    m_workMode = m_controls.Get<QComboBox>(kIdcWorkMode);
    m_keySlot = m_controls.Get<QComboBox>(kIdcKeySlot);
    m_module = m_controls.Get<QComboBox>(kIdcModule);
    // The two selectors get room for the widest texts find-module puts into
    // them, before the window takes its size.
    const int moduleItems = m_module->count();
    const int keySlotItems = m_keySlot->count();
    m_module->addItem(QString::fromUtf8(kModuleName.data(), static_cast<int>(kModuleName.size())));
    m_keySlot->addItem(QStringLiteral("KEY-%1").arg(kMaxSlots));
    FitTexts(*m_body, {m_module, m_keySlot});
    m_module->removeItem(moduleItems);
    m_keySlot->removeItem(keySlotItems);
    AlignTemplateEdges(*m_body, m_controls.templateRects);
    // The size the template gives in the font in use, as a dialog has it.
    m_body->setFixedSize(m_body->size());
    m_triggerLevel = m_controls.Get<QComboBox>(kIdcTriggerLevel);
    m_longPress = m_controls.Get<QComboBox>(kIdcLongPress);
    m_debounce = m_controls.Get<QLineEdit>(kIdcDebounce);
    m_log = m_controls.Get<QListWidget>(kIdcLog);
    m_writeParameters = m_controls.Get<QPushButton>(kIdcWriteParameters);
    m_factoryReset = m_controls.Get<QPushButton>(kIdcFactoryReset);
    m_findModule = m_controls.Get<QPushButton>(kIdcFindModule);
    m_writeKey = m_controls.Get<QPushButton>(kIdcWriteKey);
    m_clearLog = m_controls.Get<QPushButton>(kIdcClearLog);
    m_vendorNameLabel = m_controls.Get<QLabel>(kIdcVendorName);
    m_contactLabel = m_controls.Get<QLabel>(kIdcContact);
    m_websiteLabel = m_controls.Get<QLabel>(kIdcWebsite);

    SetTextColour(m_contactLabel, kContactColour);
    SetTextColour(m_websiteLabel, kContactColour);
    SetTextColour(m_controls.Get<QLabel>(kIdcKeyWriteNote), kNoteColour);
    SetTextColour(m_controls.Get<QLabel>(kIdcParameterNote), kNoteColour);

    // The tool reads only the selectors' indexes; typed text adds no item.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setInsertPolicy(QComboBox::NoInsert);
    }

    connect(m_findModule, &QPushButton::clicked, this, &ConfigToolDlg::OnFindModule);
    connect(m_writeParameters, &QPushButton::clicked, this, &ConfigToolDlg::OnWriteParameters);
    connect(m_factoryReset, &QPushButton::clicked, this, &ConfigToolDlg::OnFactoryReset);
    connect(m_writeKey, &QPushButton::clicked, this, &ConfigToolDlg::OnWriteKey);
    connect(m_clearLog, &QPushButton::clicked, this, &ConfigToolDlg::OnClearLog);
}

void ConfigToolDlg::BuildMenuBar() {
    m_menuBar = MakeChild<QMenuBar>(this);
    // Where the platform shows menus in a bar of its own, this window still
    // keeps its menu with it.
    m_menuBar->setNativeMenuBar(false);
    const auto text = [](const char* source) {
        return QCoreApplication::translate("ConfigToolDlg", source);
    };

    QMenu* file = m_menuBar->addMenu(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "文件(&F)")));
    file->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "载入方案(&L)...")), QKeySequence::Open,
                    this, &ConfigToolDlg::OnLoadProfile);
    file->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "保存方案(&S)...")), QKeySequence::Save,
                    this, &ConfigToolDlg::OnSaveProfile);
    file->addSeparator();
    // Ends the tool as the close box does, saving the parameters.
    file->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "退出(&X)")), this,
                    &ConfigToolDlg::reject);

    QMenu* module = m_menuBar->addMenu(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "模块(&M)")));
    module->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "查找模块(&F)")),
                      QKeySequence(Qt::Key_F5), this, &ConfigToolDlg::OnFindModule);
    module->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "读取模块(&R)")), this,
                      &ConfigToolDlg::OnReadModule);
    module->addSeparator();
    m_factoryResetAction =
        module->addAction(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "恢复出厂(&T)")), this,
                          &ConfigToolDlg::OnFactoryReset);
    // Enabled with its button, once a module has been opened.
    m_factoryResetAction->setEnabled(m_factoryReset->isEnabled());

    QMenu* help = m_menuBar->addMenu(text(QT_TRANSLATE_NOOP("ConfigToolDlg", "帮助(&H)")));
    help->addAction(LoadResourceText(kIdsAboutBox), this, &ConfigToolDlg::OnAbout);

    m_menuBar->setFont(font());
    m_menuBar->adjustSize();
}

void ConfigToolDlg::FitPagesInTabHost() {
    // What the pages' controls cover, with the frame margin a text keeps.
    int pageWidth = 0;
    int pageHeight = 0;
    for (int index = 0; index < m_tab->PageCount(); ++index) {
        QRect covered;
        for (const QWidget* control : ControlsOf(*m_tab->Page(index))) {
            covered |= control->geometry();
        }
        pageWidth = std::max(pageWidth, covered.right() + 1 + kPageContentMargin);
        pageHeight = std::max(pageHeight, covered.bottom() + 1 + kPageContentMargin);
    }
    QRect area = m_tab->PageArea();
    if (pageWidth > area.width()) {
        // A page whose texts made it wider than the host widens the window.
        StretchHorizontally(
            *m_body,
            static_cast<double>(m_tab->width() + pageWidth - area.width()) / m_tab->width());
        area = m_tab->PageArea();
    }
    if (pageHeight > area.height()) {
        // The band opens inside the tab control's bottom line, so it grows.
        InsertBand(*m_body, m_tab->y() + m_tab->height() - 1, pageHeight - area.height());
        area = m_tab->PageArea();
    }
    for (int index = 0; index < m_tab->PageCount(); ++index) {
        // A page narrower than the host widens with it, as its controls do.
        SettingPage& page = *m_tab->Page(index);
        if (page.width() < area.width()) {
            StretchHorizontally(page, static_cast<double>(area.width()) / page.width());
        }
    }
    m_tab->LayoutPages();
}

void ConfigToolDlg::UpdateWindowSize() {
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, m_body->width(), menuHeight);
    m_body->move(0, menuHeight);
    setFixedSize(m_body->width(), menuHeight + m_body->height());
}

void ConfigToolDlg::FitWorkArea(const QRect& workArea, const QMargins& frame) {
    const int menuHeight = m_menuBar->sizeHint().height();
    const int room = workArea.height() - frame.top() - frame.bottom() - menuHeight;
    // Each round scales the layout down to the room; the texts then take
    // back what they need, so a few rounds may be needed, each pushing a
    // little harder when the last gained nothing.
    double push = 2.0;
    for (int round = 0; round < 16 && m_body->height() > room && room > 0; ++round) {
        const int before = m_body->height();
        const double factor =
            std::max(kSmallestScale, (room - (before - room) / 2.0 - push) / before);
        for (int index = 0; index < m_tab->PageCount(); ++index) {
            SettingPage& page = *m_tab->Page(index);
            StretchVertically(page, factor);
            MakeRoomForTextHeights(page, ControlsOf(page));
        }
        StretchVertically(*m_body, factor);
        MakeRoomForTextHeights(*m_body, ControlsOf(*m_body));
        FitPagesInTabHost();
        if (m_body->height() >= before) {
            if (factor <= kSmallestScale) {
                break;  // the texts need all there is
            }
            push *= 2;
        }
    }
    m_body->setFixedSize(m_body->size());
    UpdateWindowSize();
}

void ConfigToolDlg::PlaceOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // Where the platform knows the window's frame before it is shown
    // (Windows), that frame; else the largest frame a desktop draws.
    create();
    QMargins frame = kAssumedFrame;
    if (QWindow* window = windowHandle(); window != nullptr && !window->frameMargins().isNull()) {
        frame = window->frameMargins();
    }
    const QRect area = screen->availableGeometry();
    FitWorkArea(area, frame);
    const QSize outer(width() + frame.left() + frame.right(),
                      height() + frame.top() + frame.bottom());
    const int x = area.left() + std::max(0, (area.width() - outer.width()) / 2);
    const int y = area.top() + std::max(0, (area.height() - outer.height()) / 2);
    // The client area's place, with the frame around it: a platform that
    // does not know the frame yet (X11) would take a frame position for the
    // client's and put the title bar above the screen.
    setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), size()));
}

void ConfigToolDlg::LoadToolConfig() {
    const std::optional<std::filesystem::path> file =
        FindConfigFile(m_services.configOption, m_services.configLocations);
    // A missing configuration is told with the files looked for.
    const std::vector<std::filesystem::path> lookedFor =
        ConfigFileCandidates(m_services.configOption, m_services.configLocations);
    LoadedToolConfig loaded =
        vantrel::LoadToolConfig(m_services.iniFile, file, m_services.reporter, lookedFor);
    m_services.config = loaded.config;
    m_configPresent = loaded.configPresent;
    m_vendorName = std::move(loaded.vendorName);
    m_contact = std::move(loaded.contact);
    m_website = std::move(loaded.website);
    UpdateLabels();
}

void ConfigToolDlg::SaveToolConfig() {
    ToolConfigControls controls;
    controls.uartBaudIndex = m_baud->currentIndex();
    controls.workModeIndex = m_workMode->currentIndex();
    controls.pinTringIndex = m_triggerLevel->currentIndex();
    controls.keyHoldIndex = m_longPress->currentIndex();
    controls.keyDelayText = m_debounce->text().toStdString();
    const FileOutcome saved =
        vantrel::SaveToolConfig(m_services.iniFile, m_configPresent, controls);
    if (!saved) {
        m_services.reporter.ShowPatternMessage(kConfigNotSavedText, {saved.Error()});
    }
}

void ConfigToolDlg::UpdateLabels() {
    m_vendorNameLabel->setText(QString::fromStdString(m_vendorName));
    m_contactLabel->setText(QString::fromStdString(m_contact));
    m_websiteLabel->setText(QString::fromStdString(m_website));
}

void ConfigToolDlg::ApplyToolConfig() {
    const ToolConfig& config = m_services.config;
    SelectIndex(*m_baud, config.UartBaud);
    SelectIndex(*m_workMode, config.WorkMode);
    SelectIndex(*m_triggerLevel, config.PinTring);
    SelectIndex(*m_longPress, config.KeyHold);
    m_debounce->setText(QString::number(config.KeyDelay));
}

void ConfigToolDlg::SetWriteButtonsEnabled(bool enabled) {
    m_writeKey->setEnabled(enabled);
    m_factoryReset->setEnabled(enabled);
    m_factoryResetAction->setEnabled(enabled);
    m_writeParameters->setEnabled(enabled);
}

void ConfigToolDlg::OnFindModule() {
    // "模块不在线" carries the reason, as `vantrel-cli list` explains it.
    if (!m_services.link.OpenModule(m_services.language)) {
        SetWriteButtonsEnabled(false);
        return;
    }
    SetWriteButtonsEnabled(true);

    ModuleLink::IdentityBuffer identity{};
    if (!m_services.link.ReadIdentity(identity)) {
        return;
    }
    m_module->clear();
    m_module->addItem(QString::fromUtf8(kModuleName.data(), kModuleName.size()));
    SelectIndex(*m_module, 0);
    SelectIndex(*m_workMode, identity[kWorkModeAddress]);
    m_keySlot->clear();
    m_keySlotCount = 0;
    SelectIndex(*m_baud, 0);
    m_baud->setEnabled(false);
    // Without a configuration file there is no KeyNum: every slot a key
    // record can name is offered (the module does not tell how many keys it
    // has), as vantrel-cli writes any of them then. The start-up message has
    // said that the configuration is missing.
    const int keyCount = m_configPresent ? m_services.config.KeyNum : kMaxSlots;
    for (int key = 1; key <= keyCount; ++key) {
        m_keySlot->addItem(QStringLiteral("KEY-%1").arg(key));
    }
    m_keySlotCount = m_keySlot->count();
    SelectIndex(*m_keySlot, 0);
    SelectIndex(*m_triggerLevel, identity[kTriggerLevelAddress]);
    // The selectors now hold the module's name and its key slots.
    MakeRoomForTexts(*m_body, {m_module, m_keySlot});
}

void ConfigToolDlg::OnWriteParameters() {
    const int debounce = ParseLeadingInteger(m_debounce->text().toStdString());
    // Refused here, before the write, so that no outcome message follows.
    if (const std::string_view problem = DebounceProblem(debounce); !problem.empty()) {
        m_services.reporter.ShowMessage(problem);
        return;
    }
    if (!RecordHasRoomForModule()) {
        return;
    }
    const int result = m_services.link.WriteParameters(
        m_baud->currentIndex(), m_workMode->currentIndex(), m_longPress->currentIndex(), debounce);
    if (result <= 0) {
        m_services.reporter.ShowMessage(kParametersFailedText);
    } else {
        if (const std::optional<std::string> id = ModuleId()) {
            RecordParameterWrite(*id,
                                 {m_baud->currentIndex(), m_workMode->currentIndex(),
                                  m_longPress->currentIndex(), debounce},
                                 m_services.language, m_services.reporter);
        }
        m_services.reporter.ShowMessage(kParametersDoneText);
    }
}

void ConfigToolDlg::OnFactoryReset() {
    if (!RecordHasRoomForModule()) {
        return;
    }
    const ModuleLink::FactoryResetResult result = m_services.link.FactoryReset();
    if (result.first > 0) {
        ShowFactoryParameters();
    }
    if (const std::optional<std::string> id = ModuleId()) {
        RecordFactoryReset(*id, result.first > 0, result.second > 0, m_services.language,
                           m_services.reporter);
    }
    if (result.second <= 0) {
        m_services.reporter.ShowMessage(kFactoryResetFailedText);
        return;
    }
    m_services.reporter.ShowMessage(kFactoryResetDoneText);
    OnFindModule();
}

void ConfigToolDlg::ShowFactoryParameters() {
    SelectIndex(*m_baud, 0);
    SelectIndex(*m_workMode, 2);
    SelectIndex(*m_triggerLevel, 0);
    SelectIndex(*m_longPress, 1);
    m_debounce->setText(QStringLiteral("40"));
}

void ConfigToolDlg::OnWriteKey() {
    const int selection = m_keySlot->currentIndex();
    // Before a module has been identified the selector holds no key slot.
    if (selection < 0 || selection >= m_keySlotCount) {
        m_services.reporter.ShowMessage(kNoKeySlotText);
        return;
    }
    const int slot = selection & 0xFF;

    // The selected tab is the action type; each page is reached through the
    // pointer it recorded when its window was initialised.
    SettingPage* page = nullptr;
    ActionType actionType = ActionType::Keyboard;
    switch (m_tab->ActiveIndex()) {
        case 0:
            page = KeyboardSettingDlg::Instance();
            actionType = ActionType::Keyboard;
            break;
        case 1:
            page = MouseSettingDlg::Instance();
            actionType = ActionType::Mouse;
            break;
        case 2:
            page = GamePadSettingDig::Instance();
            actionType = ActionType::Gamepad;
            break;
        default:
            break;
    }
    if (page == nullptr) {
        return;
    }

    CodeBytes code{0, 0};
    const ActionResult action = page->GetAction(code, m_services.reporter);
    if (action.refused || !RecordHasRoomForModule()) {
        return;
    }
    const int result = m_services.link.WriteKeyRecord(slot, actionType, code);
    if (result <= 0) {
        m_services.reporter.ShowMessage(kKeyWriteFailedText);
        return;
    }
    AddLogLine(QStringLiteral("KEY-%1 = %2")
                   .arg(slot + 1)
                   .arg(QString::fromStdString(action.description)));
    if (const std::optional<std::string> id = ModuleId()) {
        RecordKeyWrite(*id, slot, actionType, code, action.description, std::nullopt,
                       m_services.language, m_services.reporter);
    }
}

void ConfigToolDlg::OnClearLog() {
    ClearLog();
}

void ConfigToolDlg::AddLogLine(const QString& text) {
    // An insertion at a position: the list's sorting must not move the line.
    const bool sorting = m_log->isSortingEnabled();
    m_log->setSortingEnabled(false);
    m_log->insertItem(m_logCount, text);
    // Where sorting puts it, the line stays this item.
    QListWidgetItem* added = m_log->item(m_logCount);
    m_log->setSortingEnabled(sorting);
    ++m_logCount;
    // The newest line is always in view (the list of the template would not
    // scroll by itself).
    m_log->scrollToItem(added);
}

void ConfigToolDlg::ClearLog() {
    const int count = m_log->count();
    if (count <= 0) {
        return;
    }
    m_logCount = 0;
    for (int row = count - 1; row >= 0; --row) {
        std::unique_ptr<QListWidgetItem> line(m_log->takeItem(row));
    }
}

std::optional<std::string> ConfigToolDlg::ModuleId() const {
    return m_services.moduleId ? m_services.moduleId() : std::nullopt;
}

bool ConfigToolDlg::RecordHasRoomForModule() const {
    const std::optional<std::string> id = ModuleId();
    return !id || RecordHasRoom(*id, m_services.language, m_services.reporter);
}

void ConfigToolDlg::AddProfileItems() {
    auto* load =
        MakeChild<QAction>(this, QCoreApplication::translate("ConfigToolDlg", "载入方案(&L)..."));
    connect(load, &QAction::triggered, this, &ConfigToolDlg::OnLoadProfile);
    auto* save =
        MakeChild<QAction>(this, QCoreApplication::translate("ConfigToolDlg", "保存方案(&S)..."));
    connect(save, &QAction::triggered, this, &ConfigToolDlg::OnSaveProfile);
    auto* read = MakeChild<QAction>(this, QCoreApplication::translate("ConfigToolDlg", "读取模块"));
    connect(read, &QAction::triggered, this, &ConfigToolDlg::OnReadModule);
    addAction(load);
    addAction(save);
    addAction(read);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ConfigToolDlg::OnReadModule() {
    Reporter& reporter = m_services.reporter;
    if (!m_services.link.IsOpen()) {
        reporter.ShowMessage(kModuleOfflineText);
        return;
    }
    const int slotCount = std::clamp(m_services.config.KeyNum, 0, kMaxSlots);
    const ModuleMemoryRead memory = ReadModuleMemory(m_services.link, KeyTableEnd(slotCount));
    if (!memory.Valid()) {
        return;  // the read has said why
    }
    for (const std::string& line : DescribeModuleMemory(memory, slotCount, m_services.language)) {
        AddLogLine(QString::fromStdString(line));
    }
    if (const std::string unread = DescribeUnreadSlots(memory, slotCount, m_services.language);
        !unread.empty()) {
        reporter.ShowMessage(unread);
    }
}

void ConfigToolDlg::OnLoadProfile() {
    const QString file = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("ConfigToolDlg", "载入方案"), QString(),
        QCoreApplication::translate("ConfigToolDlg", "方案 (*.yaml *.yml);;所有文件 (*)"));
    if (!file.isEmpty()) {
        LoadProfile(std::filesystem::path(file.toStdU16String()));
    }
}

void ConfigToolDlg::OnSaveProfile() {
    const QString file = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("ConfigToolDlg", "保存方案"), QString(),
        QCoreApplication::translate("ConfigToolDlg", "方案 (*.yaml *.yml)"));
    if (!file.isEmpty()) {
        SaveProfile(std::filesystem::path(file.toStdU16String()));
    }
}

void ConfigToolDlg::LoadProfile(const std::filesystem::path& file) {
    Reporter& reporter = m_services.reporter;
    if (!m_services.link.IsOpen()) {
        reporter.ShowMessage(kModuleOfflineText);
        return;
    }
    const CheckedProfileFile checked = CheckProfileFile(file, m_services.language);
    if (!checked.plan) {
        std::string text;
        for (const std::string& problem : checked.problems) {
            text += problem + "\n";
        }
        reporter.ShowMessage(
            text + std::string(Translate(m_services.language, "Messages", kNothingWrittenText)));
        return;
    }
    if (m_configPresent) {
        const int keyNum = m_services.config.KeyNum;
        if (const std::string beyond = SlotsBeyondKeyNum(PathToUtf8(file), *checked.plan, keyNum);
            !beyond.empty()) {
            reporter.ShowPatternMessage(kSlotsBeyondKeyNumText, {beyond, std::to_string(keyNum)});
        }
    }
    if (!RecordHasRoomForModule()) {
        return;
    }
    // What is written shows in the controls and the log, as after the
    // buttons' own writes.
    ApplyObserver show;
    show.factoryReset = [this](bool parameters, bool) {
        if (parameters) {
            ShowFactoryParameters();
        }
    };
    show.parametersWritten = [this](const ProfileParameters& parameters) {
        SelectIndex(*m_baud, parameters.baud);
        SelectIndex(*m_workMode, parameters.workMode);
        SelectIndex(*m_longPress, parameters.LongPressIndex());
        m_debounce->setText(QString::number(parameters.debounceMs));
    };
    show.keyWritten = [this](const KeyWrite& key) {
        AddLogLine(QString::fromStdString(KeyLogLine(key.keyNumber, key.description)));
    };
    // The image of a virtual module is saved after every data report here:
    // the record follows it once, after the last transfer or the failed one.
    RecordBatch record(ModuleId(), m_services.language, reporter);
    record.SetAside(*checked.plan);
    const ApplyOutcome outcome = ApplyProfile(m_services.link, *checked.plan, m_services.language,
                                              reporter, record.Observer(show));
    record.Save(outcome);
    if (outcome.Succeeded()) {
        reporter.ShowMessage(kProfileWrittenText);
    } else if (outcome.stop == ApplyOutcome::Stop::InvalidModule) {
        reporter.ShowMessage(DescribeStop(outcome, m_services.language));
    }
}

void ConfigToolDlg::SaveProfile(const std::filesystem::path& file) {
    Reporter& reporter = m_services.reporter;
    const std::optional<std::string> id = ModuleId();
    if (!id) {
        reporter.ShowMessage(kModuleOfflineText);
        return;
    }
    std::string error;
    const std::optional<std::string> text = ExportProfileText(*id, m_services.language, error);
    const std::vector<FileInUse> inUse =
        FilesInUse(m_services.imageFile,
                   ConfigFileCandidates(m_services.configOption, m_services.configLocations));
    if (!text || !SaveProfileText(file, *text, inUse, m_services.language, error)) {
        reporter.ShowMessage(error);
        return;
    }
    reporter.ShowMessage(kProfileSavedText);
}

void ConfigToolDlg::OnAbout() {
    AboutDlg about(this);
    about.exec();
}

void ConfigToolDlg::reject() {
    if (m_initialised) {
        SaveToolConfig();
    }
    QDialog::reject();
}

void ConfigToolDlg::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(*event)) {
        // An entry or a combo box's edit field keeps Enter for itself (it
        // commits the entry and moves on), so it never comes here. A button
        // with the focus takes Enter as its click; otherwise Enter is the OK
        // command, which ends the dialog without saving.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            if (button->isEnabled()) {
                button->click();
            }
            return;
        }
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vantrel
