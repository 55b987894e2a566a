#include <exception>
#include <iostream>

#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "ui/ConfigToolApp.h"

// The process-wide objects, constructed in this order and destroyed in the
// reverse order: the executable's path, the one configuration store, the
// application.
int main(int argc, char** argv) {
    try {
        vantrel::ModulePath modulePath;
        vantrel::IniFile iniFile;
        vantrel::ConfigToolApp app(argc, argv);
        return app.InitInstance(modulePath, iniFile);
    } catch (const std::exception& error) {
        std::cerr << "vantrel: " << error.what() << '\n';
        return 1;
    }
}
