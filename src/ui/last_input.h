// Where a window keeps its "last input" between runs: the settings section
// named after the window, one key per control, named after the control.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace velquor {

class TSettings;

class TLastInput {
public:
    // section: the window's name.
    TLastInput(TSettings& settings, QString section);

    // Check boxes and radio buttons (checked), spin boxes (value), line edits
    // (text), combo boxes and page controls (index). A control without a name
    // or of another kind is skipped; a missing or unreadable value leaves the
    // control as it is.
    void Restore(const std::vector<QWidget*>& controls) const;
    void Save(const std::vector<QWidget*>& controls) const;

    // The window's size (keys "Width" and "Height"); a stored size is kept
    // within the screen and above the window's minimum.
    void RestoreSize(QWidget* window) const;
    void SaveSize(const QWidget* window) const;

private:
    TSettings& settings_;
    QString section_;
};

} // namespace velquor
