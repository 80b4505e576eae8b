// The first size of a window that can grow wider than a small screen: what
// its layout prefers, within the screen's free area less a window frame, and
// never below what its layout needs.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velquor {

// Room a window manager's frame and title bar take.
inline constexpr int kFrameAllowanceWidth = 8;
inline constexpr int kFrameAllowanceHeight = 38;

inline QSize FittedSize(const QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        wanted = wanted.boundedTo(screen->availableSize() -
                                  QSize(kFrameAllowanceWidth, kFrameAllowanceHeight));
    return wanted.expandedTo(window.minimumSizeHint());
}

inline void FitToScreen(QWidget& window) {
    window.resize(FittedSize(window, window.sizeHint()));
}

} // namespace velquor
