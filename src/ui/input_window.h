// The small dialog in which a compound bet (or another short code text) is
// typed; separators are typed with Enter, blank, "-" or "_".
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velquor {

// What the compound panel and "号码录入" put on the dialog.
extern const char* const kCompoundInputCaption;
extern const char* const kCompoundInputPrompt;

class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    // The prompt may hold "\r\n" line breaks.
    void SetPrompt(const QString& text);
    QString Prompt() const;
    void SetText(const QString& text);
    QString Text() const;
    // Number of "," after which a separator key confirms the dialog.
    void SetSeparatorLimit(int limit) { separatorLimit_ = limit; }
    int SeparatorLimit() const { return separatorLimit_; }
    // The trimmed text in bracket form.
    QString Value() const;

    // Opens the dialog for a compound bet; false when it was cancelled.
    static bool InputCompound(QWidget* parent, const QString& preset, QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblPrompt_;
    QLineEdit* edtVal_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    int separatorLimit_;
};

} // namespace velquor
