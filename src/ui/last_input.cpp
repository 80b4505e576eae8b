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
    if (const QScreen* screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
}

void TLastInput::SaveSize(const QWidget* window) const {
    if (!window) return;
    const std::string section = section_.toStdString();
    settings_.WriteInteger(section, "Width", window->width());
    settings_.WriteInteger(section, "Height", window->height());
}

} // namespace velquor
