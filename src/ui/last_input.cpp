#include "ui/last_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include <optional>

#include "core/settings.h"

namespace velquor {

namespace {

std::optional<int> ParseInt(const std::string& text) {
    bool ok = false;
    const int v = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

TWindowPlacement PlaceWindow(QSize wanted, QSize minimum, const QRect& available,
                             const QMargins& frame, std::optional<QPoint> topLeft,
                             std::optional<bool> maximized) {
    const QRect room = available.marginsRemoved(frame);
    TWindowPlacement placement;
    placement.Maximized =
        maximized ? *maximized : wanted.width() > room.width() || wanted.height() > room.height();
    QSize size = wanted.expandedTo(minimum).boundedTo(room.size()).expandedTo(QSize(1, 1));
    QRect normal(QPoint(), size);
    normal.moveCenter(room.center());
    if (topLeft) {
        const QRect there(*topLeft, size);
        if (room.contains(there)) normal = there;
    }
    placement.Normal = normal;
    return placement;
}

TLastInput::TLastInput(TSettings& settings, QString section)
    : settings_(settings), section_(std::move(section)) {}

void TLastInput::Restore(const std::vector<QWidget*>& controls) const {
    const std::string section = section_.toStdString();
    for (QWidget* w : controls) {
        if (!w || w->objectName().isEmpty()) continue;
        const std::string key = w->objectName().toStdString();
        // A sentinel tells a missing key from any stored text.
        const std::string missing = "\x01";
        const std::string value = settings_.ReadString(section, key, missing);
        if (value == missing) continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            line->setText(QString::fromStdString(value));
            continue;
        }
        const auto n = ParseInt(value);
        if (!n) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->isCheckable()) button->setChecked(*n != 0);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            if (*n >= spin->minimum() && *n <= spin->maximum()) spin->setValue(*n);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (*n >= 0 && *n < combo->count()) combo->setCurrentIndex(*n);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            if (*n >= 0 && *n < tabs->count()) tabs->setCurrentIndex(*n);
        }
    }
}

void TLastInput::Save(const std::vector<QWidget*>& controls) const {
    const std::string section = section_.toStdString();
    for (QWidget* w : controls) {
        if (!w || w->objectName().isEmpty()) continue;
        const std::string key = w->objectName().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            settings_.WriteString(section, key, line->text().toStdString());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            settings_.WriteBool(section, key, button->isChecked());
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            settings_.WriteInteger(section, key, spin->value());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            settings_.WriteInteger(section, key, combo->currentIndex());
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            settings_.WriteInteger(section, key, tabs->currentIndex());
    }
}

void TLastInput::RestoreSize(QWidget* window) const {
    if (!window) return;
    const std::string section = section_.toStdString();
    const auto width = ParseInt(settings_.ReadString(section, "Width", ""));
    const auto height = ParseInt(settings_.ReadString(section, "Height", ""));
    if (!width || !height) return;
    QSize size(*width, *height);
    size = size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    if (const QScreen* screen = ScreenOf(*window))
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
}

void TLastInput::SaveSize(const QWidget* window) const {
    if (!window) return;
    const std::string section = section_.toStdString();
    settings_.WriteInteger(section, "Width", window->width());
    settings_.WriteInteger(section, "Height", window->height());
}

void TLastInput::RestorePlacement(QWidget* window, QSize preferred) const {
    if (!window) return;
    const std::string section = section_.toStdString();
    const auto width = ParseInt(settings_.ReadString(section, "Width", ""));
    const auto height = ParseInt(settings_.ReadString(section, "Height", ""));
    const auto left = ParseInt(settings_.ReadString(section, "Left", ""));
    const auto top = ParseInt(settings_.ReadString(section, "Top", ""));
    const auto state = ParseInt(settings_.ReadString(section, "Maximized", ""));
    QSize wanted = preferred;
    if (width && height && *width > 0 && *height > 0) wanted = QSize(*width, *height);
    std::optional<QPoint> topLeft;
    if (left && top) topLeft = QPoint(*left, *top);
    std::optional<bool> maximized;
    if (state) maximized = *state != 0;

    const QScreen* screen = ScreenOf(*window);
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), wanted);
    // Not shown yet, the window has no frame to measure.
    const QMargins frame = kFrameAllowance;
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    const TWindowPlacement placement =
        PlaceWindow(wanted, minimum, available, frame, topLeft, maximized);
    window->setGeometry(placement.Normal);
    if (placement.Maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    else
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
}

void TLastInput::SavePlacement(const QWidget* window) const {
    if (!window) return;
    const std::string section = section_.toStdString();
    const bool maximized = window->isMaximized();
    // A maximised window keeps the geometry it had before, to come back to.
    QRect normal = maximized ? window->normalGeometry() : window->geometry();
    if (!normal.isValid()) normal = window->geometry();
    settings_.WriteInteger(section, "Left", normal.x());
    settings_.WriteInteger(section, "Top", normal.y());
    settings_.WriteInteger(section, "Width", normal.width());
    settings_.WriteInteger(section, "Height", normal.height());
    settings_.WriteBool(section, "Maximized", maximized);
}

} // namespace velquor
