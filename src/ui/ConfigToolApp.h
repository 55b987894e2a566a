#pragma once

#include <QApplication>
#include <QString>

namespace vantrel {

class IniFile;
class ModulePath;

/// The application object. Its start-up runs the main dialog modally and then
/// lets the process end; it has no window and no event loop of its own.
///
///   vantrel [--simulate FILE] [--config FILE] [--lang LANGUAGE]
///
/// --simulate runs the tool against the virtual module whose memory is kept in
/// FILE (created when missing); --config names the configuration file; --lang
/// en (or the environment variable VANTREL_LANG=en, which --lang overrides)
/// shows the interface in English, zh or nothing in Chinese.
class ConfigToolApp : public QApplication {
    Q_OBJECT
public:
    ConfigToolApp(int& argc, char** argv);
    ~ConfigToolApp() override;

    /// Start-up: creates the main dialog, attaches the skin, runs the dialog
    /// and returns the process's exit status once it has ended.
    int InitInstance(ModulePath& modulePath, IniFile& iniFile);

    /// The executable's file name without extension: the caption of every
    /// message box.
    static QString ApplicationTitle();

    /// Delivers events; an exception that escapes a handler is shown as a
    /// message instead of ending the process.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vantrel
