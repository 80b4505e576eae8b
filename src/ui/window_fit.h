// The first size of a window that can grow wider than a small screen: what
// its layout prefers, within the screen's free area less a window frame, and
// never below what its layout needs.
#pragma once

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace velquor {

// Title bar and borders a window manager puts around a window, as far as is
// known before the window is first shown.
inline constexpr QMargins kFrameAllowance(8, 32, 8, 8);

// The screen a window is on, or will be shown on.
inline const QScreen* ScreenOf(const QWidget& window) {
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

inline QSize FittedSize(const QWidget& window, QSize wanted) {
    if (const QScreen* screen = ScreenOf(window))
        wanted = wanted.boundedTo(screen->availableSize().shrunkBy(kFrameAllowance));
    return wanted.expandedTo(window.minimumSizeHint());
}

inline void FitToScreen(QWidget& window) {
    window.resize(FittedSize(window, window.sizeHint()));
}

} // namespace velquor
