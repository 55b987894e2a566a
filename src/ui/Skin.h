#pragma once

class QApplication;
class QString;

namespace vantrel {

/// Entry of the window skinning: restyles every window of the application
/// with the style sheet "skin.qss" beside the executable when there is one,
/// and changes nothing otherwise. Called once at start-up, before the main
/// dialog's window exists. Returns 1 when a skin was applied, else 0.
int AttachSkin(QApplication& instance);

/// Applies the style sheet in `file` to the whole application; 0 (and no
/// change) when the file cannot be read, else 1.
int ApplySkinFile(QApplication& instance, const QString& file);

}  // namespace vantrel
