// Small helpers every window uses to build its controls.
#pragma once

#include <QPushButton>
#include <QString>

#include <string>
#include <string_view>

namespace velquor {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// A named push button; dialogs whose Enter belongs to a text box pass
// autoDefault false.
inline QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption,
                              bool autoDefault = true) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (!autoDefault) button->setAutoDefault(false);
    return button;
}

} // namespace velquor
