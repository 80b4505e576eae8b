// The odds editor "赔率编辑" and what it shares with the back-fill window:
// the odds grid with an odds type and a bookmaker, loaded from and saved to
// odds files (".pl") of the INI form in the program folder's "Data/PL/".
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

namespace velquor {

class TOddsGrid;
class TWorkbench;

// Chooses a ".pl" file to load (empty when cancelled).
QString ChooseOddsFileToLoad(TWorkbench& workbench, QWidget* parent);
// Checks the bookmaker and the odds, asks for a file and saves the odds as
// the bookmaker's entry of the type; the file's name, empty when refused or
// cancelled (the reason shown).
QString SaveOddsEntry(TWorkbench& workbench, QWidget* parent, const QString& file,
                      const QString& type, const QString& bookmaker, const std::string& odds);

class TfrmPLEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPLEdit(TWorkbench& workbench, QWidget* parent = nullptr);

    void SetOdds(const QString& bookmaker, const std::string& odds);
    std::string Odds() const;
    QString Bookmaker() const;
    TOddsGrid* Grid() const { return grid_; }

    // "调出": loads a file; false (the reason shown) when refused.
    bool LoadFile(const QString& file);
    // "保存" and "另存为".
    void Save();
    void SaveAs();

private:
    TWorkbench& workbench_;
    QComboBox* cbxType_;
    QLineEdit* edtCompany_;
    TOddsGrid* grid_;
    QString file_;
};

} // namespace velquor
