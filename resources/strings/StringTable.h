#pragma once

#include <string>

#include <QIcon>
#include <QString>

namespace vantrel {

/// String resource 101: the About item of the window's system menu.
constexpr int kIdsAboutBox = 101;

/// Icon resource 128: the application icon.
constexpr int kIdrMainFrame = 128;

/// The text of a numbered string resource (UTF-8), empty when there is none.
std::string LoadResourceString(int id);

/// A numbered string resource as the operator sees it: its translation in
/// the context "StringTable" by the installed translators, else the text.
QString LoadResourceText(int id);

/// A numbered icon resource, null when there is none.
QIcon LoadResourceIcon(int id);

}  // namespace vantrel
