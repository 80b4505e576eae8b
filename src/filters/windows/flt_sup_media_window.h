// The dialog of "超级媒体过滤": the media rows (from the database, from
// files, from past draws, from templates), their validation and bulk
// tuning, and the page that runs several super media files at once.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filters/families/media_filter_view.h"
#include "filters/windows/flt_base_window.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QSpinBox;

namespace velquor {

class TfraLotCodeChip;
class TFilterFactory;

// The template chooser: the name of a template of the file, empty when
// cancelled (or when the file has none, after saying so).
QString SelectMod(QWidget* parent, const std::filesystem::path& templateFile);

class TfrmFltSupMedia : public TfrmSupFltBase2 {
    Q_OBJECT
public:
    explicit TfrmFltSupMedia(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmFltSupMedia() override;

    std::unique_ptr<TFilter> CreateFilter() const override;
    void ShowLine(const QString& line) override;
    QString BuildLine() override;
    void SetConditionText(const QString& text) override;

    // The rows and the ranges and action of new rows.
    std::vector<std::string> Rows() const { return Lines().Lines(); }
    TRowDefaults Defaults() const;
    void SetRows(std::vector<std::string> rows, const std::set<int>& chosen = {});

    // The operations of the buttons and menus, callable by tests.
    // Whether the rows there are go before a file is imported: the setting
    // "ClearFlt4Load" says so, or asks.
    bool ClearBeforeImport();
    void ImportFile(const QString& file);
    void ImportDatabase();
    void ImportDraws();
    void SaveFile(const QString& file);
    void SaveDatabase();
    void ApplyTemplate(const QString& name);
    void ImportTemplate(const QString& name);
    void ExportTemplate(const QString& name);
    void Validate();
    void MediaStatistics();
    void BulkBySize();
    void BulkByAccuracy();
    void Step(bool tolerance, bool upper, int step);
    void SetChecks(int mode);
    void SortRows(bool bySize);
    void ToggleRow(int row);

    // The batch page.
    void AddBatchFiles(const QStringList& files);
    QStringList BatchFiles() const;
    void RunBatch();
    void ValidateBatch();
    void SaveBatchList(const QString& file);
    void LoadBatchList(const QString& file);
    // Bounds of the total tolerance of the batch page; on only while ticked.
    void SetBatchTolerance(bool on, int min, int max);

    // Where the template file is (the program folder's Data\ZCMTSet.mtm).
    std::filesystem::path TemplateFile() const;

protected:
    QList<QStandardItem*> LineItems(const std::string& line) const override;
    QStringList Columns() const override;
    void done(int result) override;

private:
    void BuildRowControls(QWidget* area);
    void BuildBatchPage(QWidget* page);
    void ListMenu(const QPoint& at);
    void PartChanged(int part);
    void ChooseTemplate(bool apply);
    void ShowFileCount();
    void BuildBatchScheme(TFilterFactory& scheme) const;
    bool BulkMode() const;

    QString openCaption_;
    bool filling_ = false;
    QComboBox* cbxMTName_;
    TfraLotCodeChip* fraChip_;
    QComboBox* cbxZJNumMin_;
    QComboBox* cbxZJNumMax_;
    QComboBox* cbxZJErrorMin_;
    QComboBox* cbxZJErrorMax_;
    QRadioButton* rdbKeep_;
    QRadioButton* rdbDelete_;
    QRadioButton* rdbEditMod_;
    QRadioButton* rdbModifyMod_;
    QListWidget* lstFltFiles_;
    QLabel* lblFileCount_;
    QCheckBox* chkPLMT_;
    QSpinBox* edtPLMTMin_;
    QSpinBox* edtPLMTMax_;
};

} // namespace velquor
