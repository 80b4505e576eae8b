// The help of the windows: a window's help button and F1 open the page of
// the window's topic (its object name), "<topic>.html" in the help folder,
// with the desktop's viewer.
#pragma once

#include <QString>

#include <filesystem>

class QAbstractButton;
class QAction;
class QWidget;

namespace velquor {

// Opens the topic's page; when the page is missing or cannot be opened, one
// information box says that the help is not installed.
void ShowHelp(QWidget* parent, const std::filesystem::path& helpFolder, const QString& topic);

// The button (may be null) and F1 inside window show window's topic.
void ConnectHelp(QWidget& window, QAbstractButton* button, std::filesystem::path helpFolder);

// The action shows window's topic; it is enabled. Returns the action.
QAction* ConnectHelp(QWidget& window, QAction* action, std::filesystem::path helpFolder);

} // namespace velquor
