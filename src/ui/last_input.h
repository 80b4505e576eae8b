// Where a window keeps its "last input" between runs: the settings section
// named after the window, one key per control, named after the control.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

#include "ui/window_fit.h"

class QWidget;

namespace velquor {

class TSettings;

// Where a main window opens: its client geometry in normal state and whether
// it opens maximised.
struct TWindowPlacement {
    QRect Normal;
    bool Maximized = false;
};

// The placement of a window that wants client size `wanted` (at least
// `minimum`) on a screen whose free area is `available`, with `frame` around
// the client area. The frame stays within the free area: the size is bounded
// and the window centred, or put at `topLeft` (client position) when it fits
// there. `maximized` is the state the user left; without one, the window opens
// maximised when the wanted size with its frame does not fit.
TWindowPlacement PlaceWindow(QSize wanted, QSize minimum, const QRect& available,
                             const QMargins& frame, std::optional<QPoint> topLeft = std::nullopt,
                             std::optional<bool> maximized = std::nullopt);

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

    // A main window: its normal geometry (keys "Left", "Top", "Width" and
    // "Height") and whether it was maximised ("Maximized"); `preferred` is
    // the client size of a first start. Call before the window is shown.
    void RestorePlacement(QWidget* window, QSize preferred) const;
    void SavePlacement(const QWidget* window) const;

private:
    TSettings& settings_;
    QString section_;
};

} // namespace velquor
