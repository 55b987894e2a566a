#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include "ui/DialogTemplate.h"

class QKeyEvent;

namespace vantrel {

/// The controls a template produced, addressable by id.
struct DialogControls {
    std::map<int, QWidget*> byId;  ///< controls with an id (owned by the dialog widget)
    QFont font;                    ///< the dialog font
    double unitX = 0;              ///< pixels per horizontal dialog unit
    double unitY = 0;              ///< pixels per vertical dialog unit
    /// Each control's rectangle as the template puts it, before texts were
    /// given room (AlignTemplateEdges).
    std::vector<std::pair<QWidget*, QRect>> templateRects;

    template <class T>
    T* Get(int id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : qobject_cast<T*>(it->second);
    }
};

/// The translation context of the texts of template `templateId`:
/// "Dialog102" for template 102. Each template file marks its texts with it.
QByteArray TemplateContext(int templateId);

/// A text of `dialogTemplate` (its caption, a control's text or item) as the
/// operator sees it: the translation that the installed translators give in
/// the template's context, else the text itself.
QString TemplateText(const DialogTemplate& dialogTemplate, const std::string& text);

/// Creates a control of its own for a template entry (the main dialog's tab
/// control, for instance); returning null lets the builder create its default.
using ControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

/// Turns a dialog template into child widgets of `dialog`: sizes the dialog
/// and places every control by converting dialog units to pixels from the
/// dialog font's metrics, gives the dialog and its controls their texts
/// through TemplateText, applies styles, and forms the radio groups by
/// template order as automatic radio buttons do.
///
/// Every control with an id gets the id as its object name ("1022") and as
/// the property "controlId". The tab order follows the template; controls
/// without the tab-stop style take the focus only when clicked, except the
/// radios: each radio group is one tab stop (AutoRadioButton). Enter in an
/// entry or in a combo box's edit field commits it and moves the focus on.
DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QWidget& dialog,
                           const ControlFactory& factory = {});

/// The dialog font: the template's face at its point size where the system
/// has it ("宋体" is also looked for as "SimSun"), else a font with Chinese
/// glyphs ("WenQuanYi Zen Hei", "Noto Sans CJK SC", or any other).
QFont ChooseDialogFont(const std::string& family, int pointSize);

/// Makes `family` the first choice of ChooseDialogFont in the running
/// application, where the system has it (the windows can so be tried with
/// each font the search may pick); an empty name restores the usual order.
/// Windows built before keep their font.
void PreferDialogFontFamily(const QString& family);

/// The dialog base units of a font as the Windows dialog manager measures
/// them: x is the average width of the 52 letters A-Z a-z (rounded), y the
/// font's character height (its pixel size, without extra leading). A dialog
/// unit is x / 4 pixels across and y / 8 pixels down.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

/// A rectangle in dialog units mapped to pixels (MapDialogRect).
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height);

/// Whether `event` is the Enter key as the dialogs take it: Return, or the
/// keypad's Enter, without Ctrl, Alt or Shift.
bool IsPlainEnter(const QKeyEvent& event);

/// An automatic radio button whose group is given by template order, not by
/// its parent: a click checks it and unchecks the other automatic radios of
/// its group that are visible and enabled; setChecked from code touches
/// nothing else; a click on a checked one leaves it checked; the arrow keys
/// move to the previous or next radio of the group and click it.
///
/// The group is one stop of the tab order, as the dialog manager makes it:
/// only its tab-stop radio (GroupTabStop) takes the focus by Tab, the others
/// by a click or the arrow keys; Tab from any radio of the group goes on to
/// the next control that is not of the group.
class AutoRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit AutoRadioButton(const QString& text, QWidget* parent = nullptr);

    /// The radios of this button's group, in template order (this one included).
    void SetGroup(std::vector<QPointer<AutoRadioButton>> group);
    const std::vector<QPointer<AutoRadioButton>>& Group() const { return m_group; }

    /// The radio of the group that Tab stops at: the first checked one that
    /// is shown and enabled, else the first one shown and enabled; null when
    /// no radio of the group is.
    AutoRadioButton* GroupTabStop() const;

protected:
    void nextCheckState() override;
    /// The whole control reacts to the mouse, not only its box and text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Whether the dialog manager counts this radio: shown and enabled
    /// within its dialog.
    bool Available() const;
    /// Gives the tab focus to the group's tab stop alone.
    void UpdateGroupTabStop();

    std::vector<QPointer<AutoRadioButton>> m_group;
};

}  // namespace vantrel
