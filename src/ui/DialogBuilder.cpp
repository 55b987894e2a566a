#include "ui/DialogBuilder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include <qdrawutil.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTabWidget>

#include "ui/BandedPaint.h"
#include "ui/QtOwnership.h"
#include "ui/TextRoom.h"

namespace vantrel {

namespace {

/// MulDiv of the Windows API: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

/// The height of a line of text in dialog units: the font's character height.
constexpr int kLineHeight = 8;

/// A character every Chinese text of the tool's dialogs needs ("键").
constexpr char32_t kProbeGlyph = 0x952E;

bool HasChineseGlyphs(const QFont& font) {
    return QFontMetrics(font).inFontUcs4(kProbeGlyph);
}

/// The font of `family` at `pointSize`, when the system really has that
/// family (not a substitute) with Chinese glyphs.
std::optional<QFont> FontIfPresent(const QString& family, int pointSize) {
    if (!QFontDatabase::hasFamily(family)) {
        return std::nullopt;
    }
    QFont font(family, pointSize);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0 &&
        !QFontDatabase::hasFamily(QFontInfo(font).family())) {
        return std::nullopt;
    }
    if (!HasChineseGlyphs(font)) {
        return std::nullopt;
    }
    return font;
}

/// A group box whose frame is painted band by band (PaintInBands); its title
/// is painted once, after the frame, as the style paints the whole control.
class DialogGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QStyle::SubControls parts = option.subControls;
        if ((parts & QStyle::SC_GroupBoxFrame) != 0) {
            QStyleOptionGroupBox frame = option;
            frame.subControls = QStyle::SC_GroupBoxFrame;
            PaintInBands(painter, rect(),
                         [&]() { painter.drawComplexControl(QStyle::CC_GroupBox, frame); });
        }
        option.subControls = parts & ~QStyle::SubControls(QStyle::SC_GroupBoxFrame);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
};

/// The style of the dialogs' own controls, over the platform style: the
/// metrics of the Windows check box and radio button (a 13-pixel box and a
/// small gap before the text, so that texts fit the template's widths), and
/// group boxes as the templates place them: the frame's top line runs through
/// the middle of the title, which sits on it a little in from the left, so a
/// control the template puts just under the title is inside the frame.
class DialogStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return 13;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 3;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const QRect& rect = box->rect;
        const int textHeight = box->fontMetrics.height();
        switch (part) {
            case SC_GroupBoxFrame:
                return rect.adjusted(0, textHeight / 2, 0, 0);
            case SC_GroupBoxContents:
                return rect.adjusted(kFrameLine, textHeight, -kFrameLine, -kFrameLine);
            case SC_GroupBoxLabel: {
                if (box->text.isEmpty()) {
                    return {};
                }
                const int width = box->fontMetrics.horizontalAdvance(box->text) + 2 * kTitleGap;
                return QRect(rect.left() + kTitleIndent - kTitleGap, rect.top(),
                             std::min(width, rect.width() - 2 * (kTitleIndent - kTitleGap)),
                             textHeight);
            }
            default:
                return {};
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect label = subControlRect(control, box, SC_GroupBoxLabel, widget);
        if ((box->subControls & SC_GroupBoxFrame) != 0) {
            // An etched rectangle, broken where the title lies on it.
            painter->save();
            QRegion outside(box->rect);
            outside -= label;
            painter->setClipRegion(outside, Qt::IntersectClip);
            const QRect frame = subControlRect(control, box, SC_GroupBoxFrame, widget);
            qDrawShadeRect(painter, frame, box->palette, true, kFrameLine, 0);
            painter->restore();
        }
        if ((box->subControls & SC_GroupBoxLabel) != 0 && !label.isEmpty()) {
            drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                         (box->state & State_Enabled) != 0, box->text, QPalette::WindowText);
        }
    }

private:
    static constexpr int kFrameLine = 1;    ///< width of each of the etched lines
    static constexpr int kTitleIndent = 8;  ///< from the frame's left edge to the title
    static constexpr int kTitleGap = 2;     ///< the frame's break on each side of the title
};

/// A list box that shows where the focus is also while it holds no line: a
/// focus mark around its first, empty line, as the platform's list does.
class DialogListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        if (count() != 0 || !hasFocus()) {
            return;
        }
        QPainter painter(viewport());
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(0, 0, viewport()->width(), fontMetrics().height() + 2);
        option.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        viewport()->update();
    }
};

Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::GroupBox:
        case ControlKind::Label:
        case ControlKind::Icon:
            return Qt::NoFocus;
        default:
            return (control.styles & kTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

Qt::Alignment AlignmentOf(const ControlTemplate& control) {
    if ((control.styles & kCentered) != 0) {
        return Qt::AlignHCenter | Qt::AlignTop;
    }
    if ((control.styles & kRightAligned) != 0) {
        return Qt::AlignRight | Qt::AlignTop;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

/// A single-line entry of a dialog. Enter commits what was typed (the entry
/// says returnPressed and editingFinished, the text stays as typed) and moves
/// the focus on to the next control of the tab order, as Tab does; it never
/// goes on to the dialog, where it would be the OK command.
class DialogEntry : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        if (IsPlainEnter(*event)) {
            event->accept();
            focusNextChild();
        }
    }
};

/// A combo box whose edit field takes Enter as DialogEntry does; the typed
/// text stays in the field and adds no item.
class DialogComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QComboBox::keyPressEvent(event);
        if (isEditable() && IsPlainEnter(*event)) {
            event->accept();
            focusNextChild();
        }
    }
};

/// A drop-down combo box with an edit field: typing into the field while the
/// list is closed leaves no item selected, as the Windows control does.
QComboBox* MakeDropDownCombo(QWidget* parent, const DialogTemplate& dialogTemplate,
                             const ControlTemplate& control) {
    auto* combo = MakeChild<DialogComboBox>(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    for (const std::string& item : control.items) {
        combo->addItem(TemplateText(dialogTemplate, item));
    }
    if ((control.styles & kSort) != 0) {
        combo->model()->sort(0);
    }
    combo->setCurrentIndex(-1);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [combo](const QString& text) {
                         if (combo->currentIndex() == -1) {
                             return;
                         }
                         QLineEdit* edit = combo->lineEdit();
                         const int cursor = edit->cursorPosition();
                         combo->setCurrentIndex(-1);
                         edit->setText(text);
                         edit->setCursorPosition(cursor);
                     });
    return combo;
}

QWidget* MakeDefaultControl(const DialogTemplate& dialogTemplate, const ControlTemplate& control,
                            QWidget* parent) {
    const QString text = TemplateText(dialogTemplate, control.text);
    switch (control.kind) {
        case ControlKind::GroupBox: {
            auto* box = MakeChild<DialogGroupBox>(parent, text);
            // Like a Windows group box: drawn behind the controls it frames,
            // and clicks pass through it.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            return box;
        }
        case ControlKind::Label:
        case ControlKind::Icon: {
            auto* label = MakeChild<QLabel>(parent, text);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(AlignmentOf(control));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            return label;
        }
        case ControlKind::PushButton:
            return MakeChild<QPushButton>(parent, text);
        case ControlKind::CheckBox:
            return MakeChild<QCheckBox>(parent, text);
        case ControlKind::RadioButton:
            return MakeChild<AutoRadioButton>(parent, text);
        case ControlKind::Edit: {
            auto* edit = MakeChild<DialogEntry>(parent, text);
            edit->setFrame((control.styles & kBorder) != 0);
            if ((control.styles & kRightAligned) != 0) {
                edit->setAlignment(Qt::AlignRight);
            } else if ((control.styles & kCentered) != 0) {
                edit->setAlignment(Qt::AlignHCenter);
            }
            return edit;
        }
        case ControlKind::ComboBox:
            return MakeDropDownCombo(parent, dialogTemplate, control);
        case ControlKind::ListBox: {
            auto* list = MakeChild<DialogListBox>(parent);
            for (const std::string& item : control.items) {
                list->addItem(TemplateText(dialogTemplate, item));
            }
            list->setSortingEnabled((control.styles & kSort) != 0);
            list->setFrameShape((control.styles & kBorder) != 0 ? QFrame::StyledPanel
                                                                : QFrame::NoFrame);
            return list;
        }
        case ControlKind::TabControl:
            return MakeChild<QTabWidget>(parent);
    }
    return MakeChild<QWidget>(parent);
}

/// The search behind ChooseDialogFont. Each family looked up goes through
/// fontconfig's substitution rules, so the result is kept (DialogFontCache).
QFont SearchDialogFont(const std::string& family, int pointSize, const QString& preferred = {}) {
    const QString wanted = QString::fromStdString(family);
    QStringList candidates;
    if (!preferred.isEmpty()) {
        candidates << preferred;
    }
    candidates << wanted;
    if (wanted == QStringLiteral("宋体")) {
        candidates << QStringLiteral("SimSun") << QStringLiteral("NSimSun");
    }
    candidates << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("Noto Sans CJK SC")
               << QStringLiteral("Source Han Sans SC") << QStringLiteral("Microsoft YaHei");
    for (const QString& candidate : candidates) {
        if (std::optional<QFont> font = FontIfPresent(candidate, pointSize)) {
            return *font;
        }
    }
    for (const QString& candidate : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        if (std::optional<QFont> font = FontIfPresent(candidate, pointSize)) {
            return *font;
        }
    }
    // No Chinese font at all: the template's face as the system resolves it.
    return QFont(wanted, pointSize);
}

/// The dialog fonts chosen so far, with their base units, kept by the
/// application object: every dialog and page asks for the same face, and the
/// font database does not change while the tool runs. A change of the
/// application's font database empties it.
class DialogFontCache : public QObject {
    Q_OBJECT
public:
    struct Choice {
        QFont font;
        DialogBaseUnits units;
    };

    explicit DialogFontCache(QGuiApplication& application) {
        connect(&application, &QGuiApplication::fontDatabaseChanged, this,
                [this]() { m_choices.clear(); });
    }

    /// The cache of the running application; null without one.
    static DialogFontCache* OfApplication() {
        auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (application == nullptr) {
            return nullptr;
        }
        auto* cache =
            application->findChild<DialogFontCache*>(QString(), Qt::FindDirectChildrenOnly);
        if (cache == nullptr) {
            cache = MakeChild<DialogFontCache>(application, *application);
        }
        return cache;
    }

    const Choice& Get(const std::string& family, int pointSize) {
        auto key = std::make_pair(family, pointSize);
        auto it = m_choices.find(key);
        if (it == m_choices.end()) {
            QFont font = SearchDialogFont(family, pointSize, m_preferred);
            const DialogBaseUnits units = BaseUnitsOf(font);
            it = m_choices.emplace(std::move(key), Choice{std::move(font), units}).first;
        }
        return it->second;
    }

    void Prefer(const QString& family) {
        m_preferred = family;
        m_choices.clear();
    }

private:
    std::map<std::pair<std::string, int>, Choice> m_choices;
    QString m_preferred;
};

/// The dialog font for a template and its base units.
DialogFontCache::Choice DialogFontOf(const DialogTemplate& dialogTemplate) {
    if (DialogFontCache* cache = DialogFontCache::OfApplication()) {
        return cache->Get(dialogTemplate.fontName, dialogTemplate.fontPointSize);
    }
    QFont font = SearchDialogFont(dialogTemplate.fontName, dialogTemplate.fontPointSize);
    const DialogBaseUnits units = BaseUnitsOf(font);
    return DialogFontCache::Choice{std::move(font), units};
}

}  // namespace

QFont ChooseDialogFont(const std::string& family, int pointSize) {
    if (DialogFontCache* cache = DialogFontCache::OfApplication()) {
        return cache->Get(family, pointSize).font;
    }
    return SearchDialogFont(family, pointSize);
}

void PreferDialogFontFamily(const QString& family) {
    if (DialogFontCache* cache = DialogFontCache::OfApplication()) {
        cache->Prefer(family);
    }
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The character height at the font's size, without the room above and
    // below its characters that many fonts add to their lines: for the
    // template's own face the two are the same (12 pixels for 9-point 宋体 at
    // 96 dpi), and a Chinese font with tall lines would otherwise make every
    // dialog a third taller. Texts get the height their lines need from
    // MakeRoomForTextHeights.
    return DialogBaseUnits{(letters / 26 + 1) / 2, QFontInfo(font).pixelSize()};
}

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height) {
    const int left = MulDiv(x, units.x, 4);
    const int top = MulDiv(y, units.y, 8);
    const int right = MulDiv(x + width, units.x, 4);
    const int bottom = MulDiv(y + height, units.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QWidget& dialog,
                           const ControlFactory& factory) {
    DialogControls controls;
    const DialogFontCache::Choice choice = DialogFontOf(dialogTemplate);
    controls.font = choice.font;
    const DialogBaseUnits units = choice.units;
    controls.unitX = units.x / 4.0;
    controls.unitY = units.y / 8.0;

    dialog.setFont(controls.font);
    if (!dialogTemplate.caption.empty()) {
        dialog.setWindowTitle(TemplateText(dialogTemplate, dialogTemplate.caption));
    }
    dialog.resize(MapDialogRect(units, 0, 0, dialogTemplate.width, dialogTemplate.height).size());

    // Radio groups run from one control that opens a group to the next one,
    // whatever their kinds; radios before the first opener form a group too.
    std::vector<std::vector<QPointer<AutoRadioButton>>> groups(1);
    QWidget* previousFocusable = nullptr;
    // Owned by the dialog; a widget whose style is gone falls back to the
    // application's.
    auto* dialogStyle = MakeChild<DialogStyle>(&dialog);
    // The controls in template order, given room for their texts at the end.
    std::vector<QWidget*> built;

    for (const ControlTemplate& control : dialogTemplate.controls) {
        if ((control.styles & kOpensGroup) != 0 && !groups.back().empty()) {
            groups.emplace_back();
        }
        QWidget* widget = factory ? factory(control, &dialog) : nullptr;
        if (widget == nullptr) {
            widget = MakeDefaultControl(dialogTemplate, control, &dialog);
        } else if (widget->parentWidget() != &dialog) {
            widget->setParent(&dialog);
        }

        QRect geometry = MapDialogRect(units, control.x, control.y, control.width, control.height);
        if (control.kind == ControlKind::ComboBox) {
            // The template's height is that of the dropped list; the closed
            // box is as high as its text and frame need, with a pixel of air
            // above and below the text.
            geometry.setHeight(std::min(geometry.height(), HeightForText(*widget) + 2));
        }
        widget->setGeometry(geometry);
        controls.templateRects.emplace_back(widget, geometry);

        if (control.kind == ControlKind::GroupBox) {
            widget->lower();
        }
        if (control.id != -1) {
            widget->setObjectName(QString::number(control.id));
            widget->setProperty("controlId", control.id);
            controls.byId[control.id] = widget;
        }
        widget->setFocusPolicy(FocusPolicyOf(control));
        if ((control.styles & kDisabled) != 0) {
            widget->setEnabled(false);
        }
        if ((control.styles & kHidden) != 0) {
            widget->setVisible(false);
        }
        if (auto* radio = qobject_cast<AutoRadioButton*>(widget)) {
            groups.back().emplace_back(radio);
        }
        if (qobject_cast<QCheckBox*>(widget) != nullptr ||
            qobject_cast<QRadioButton*>(widget) != nullptr ||
            qobject_cast<QGroupBox*>(widget) != nullptr) {
            widget->setStyle(dialogStyle);
        }
        if (auto* label = qobject_cast<QLabel*>(widget);
            label != nullptr && label->pixmap().isNull() && control.height >= 2 * kLineHeight) {
            // A label of two lines or more wraps its words, as static text does.
            label->setWordWrap(true);
        }
        built.push_back(widget);
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previousFocusable != nullptr) {
                QWidget::setTabOrder(previousFocusable, widget);
            }
            previousFocusable = widget;
        }
    }

    for (const auto& group : groups) {
        for (const QPointer<AutoRadioButton>& radio : group) {
            radio->SetGroup(group);
        }
    }
    FitTexts(dialog, built);
    AlignTemplateEdges(dialog, controls.templateRects);
    return controls;
}

QByteArray TemplateContext(int templateId) {
    return QByteArrayLiteral("Dialog") + QByteArray::number(templateId);
}

QString TemplateText(const DialogTemplate& dialogTemplate, const std::string& text) {
    if (text.empty()) {
        return {};
    }
    return QCoreApplication::translate(TemplateContext(dialogTemplate.id).constData(),
                                       text.c_str());
}

bool IsPlainEnter(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) {
        return false;
    }
    return (event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

AutoRadioButton::AutoRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    // Exclusivity is kept by the template's groups, not by the parent.
    setAutoExclusive(false);
    // The checked radio is where Tab enters the group.
    connect(this, &QAbstractButton::toggled, this, [this]() { UpdateGroupTabStop(); });
}

void AutoRadioButton::SetGroup(std::vector<QPointer<AutoRadioButton>> group) {
    m_group = std::move(group);
    UpdateGroupTabStop();
}

bool AutoRadioButton::Available() const {
    return !isHidden() && isEnabledTo(parentWidget());
}

AutoRadioButton* AutoRadioButton::GroupTabStop() const {
    AutoRadioButton* first = nullptr;
    for (const QPointer<AutoRadioButton>& radio : m_group) {
        if (radio == nullptr || !radio->Available()) {
            continue;
        }
        if (radio->isChecked()) {
            return radio;
        }
        if (first == nullptr) {
            first = radio;
        }
    }
    return first;
}

void AutoRadioButton::UpdateGroupTabStop() {
    const AutoRadioButton* stop = GroupTabStop();
    for (const QPointer<AutoRadioButton>& radio : m_group) {
        if (radio != nullptr) {
            radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

bool AutoRadioButton::focusNextPrevChild(bool next) {
    // The group's other radios are passed over, whichever of them is its tab
    // stop, so that Tab leaves the group also from a radio that is not.
    for (const QPointer<AutoRadioButton>& radio : m_group) {
        if (radio != nullptr && radio != this) {
            radio->setFocusPolicy(Qt::ClickFocus);
        }
    }
    const bool moved = QRadioButton::focusNextPrevChild(next);
    UpdateGroupTabStop();
    return moved;
}

void AutoRadioButton::changeEvent(QEvent* event) {
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateGroupTabStop();
    }
}

bool AutoRadioButton::event(QEvent* event) {
    const bool handled = QRadioButton::event(event);
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        UpdateGroupTabStop();
    }
    return handled;
}

void AutoRadioButton::nextCheckState() {
    setChecked(true);
    for (const QPointer<AutoRadioButton>& other : m_group) {
        if (other == nullptr || other == this) {
            continue;
        }
        // Like the Windows dialog manager, only visible, enabled radios of the
        // group are unchecked.
        if (other->Available()) {
            other->setChecked(false);
        }
    }
}

void AutoRadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
    }
    const auto count = static_cast<int>(m_group.size());
    int index = 0;
    while (index < count && m_group[static_cast<std::size_t>(index)] != this) {
        ++index;
    }
    for (int i = 1; i < count; ++i) {
        const int next = ((index + step * i) % count + count) % count;
        AutoRadioButton* candidate = m_group[static_cast<std::size_t>(next)];
        if (candidate != nullptr && candidate->Available()) {
            candidate->setFocus(Qt::TabFocusReason);
            candidate->click();
            return;
        }
    }
    event->accept();
}

}  // namespace vantrel

#include "DialogBuilder.moc"
