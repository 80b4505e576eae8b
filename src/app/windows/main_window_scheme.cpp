// The main window's scheme files, filter panel, closing and result windows.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "analysis/windows/shot_query_window.h"
#include "app/windows/chip_mode_panel.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/windows/all_in_one_window.h"
#include "bets/windows/chip_edit_window.h"
#include "bets/windows/flt_callback_window.h"
#include "bets/windows/rand_select_window.h"
#include "bets/windows/result_adjust_window.h"
#include "bets/windows/validate26_window.h"
#include "core/a_chip_func.h"
#include "core/ext_ini_file.h"
#include "core/lottery.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/filter_factory.h"
#include "filters/windows/comm_flt_page.h"
#include "filters/windows/flt_assistant_window.h"
#include "filters/windows/sup_flt_rows.h"
#include "ui/file_dialog.h"
#include "ui/last_input.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/widget_util.h"

namespace fs = std::filesystem;

namespace velquor {

namespace {

// Converts through QFile::encodeName, the local 8-bit file-name encoding Qt itself uses, so
// std::filesystem opens the same file a Qt dialog returned.
fs::path LocalPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The overwrite question SaveDialog hands to every save dialog of this file.
const QString kOverwriteQuestion = QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n");
// The two types offered when saving a result; the store's SaveToResultFile receives whatever path
// the user picks.
const QString kResultFilters[] = {QStringLiteral("投注结果文件(*.txt)"),
                                  QStringLiteral("投注结果文件(*.zsf)")};
// The configuration section holding one key per registered plug-in filter.
constexpr std::string_view kPluginSection = "过滤插件";

// The filter of the scheme with that name, if any.
TFilter* FindFilter(const TFilterFactory& scheme, std::string_view name) {
    // Names are compared through NameKey, so any two names giving the same key count as the same
    // filter; the first match in scheme order is returned.
    const std::string key = TFilterFactoryBase::NameKey(name);
    for (int i = 0; i < scheme.Count(); ++i)
        if (TFilterFactoryBase::NameKey(scheme.Items(i)->Name) == key) return scheme.Items(i);
    return nullptr;
}

// The box keeps its current entry when the number is not in its list, e.g. value 5 changes nothing
// when the items only go up to 4.
void SelectNumber(QComboBox* box, int32_t value) {
    const int index = box->findText(QString::number(value));
    if (index >= 0) box->setCurrentIndex(index);
}

// The enable and tolerance boxes of a page by row number, from the names.
std::map<int, std::pair<QCheckBox*, QCheckBox*>> PageBoxes(QWidget* page) {
    std::map<int, std::pair<QCheckBox*, QCheckBox*>> boxes;
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        const QString name = box->objectName();
        // The tolerance prefixes come first: they begin like the enable ones.
        for (const auto& [prefix, tolerance] : {std::pair{QStringLiteral("chkSupFltErr"), true},
                                                std::pair{QStringLiteral("chkDllError"), true},
                                                std::pair{QStringLiteral("chkSupFlt"), false},
                                                std::pair{QStringLiteral("chkDllFlt"), false}}) {
            // The first matching prefix ends the search even when no number follows, so a name
            // like "chkSupFltX" leaves no entry; a later box with the same number replaces an
            // earlier one.
            if (!name.startsWith(prefix)) continue;
            bool ok = false;
            const int number = name.mid(prefix.size()).toInt(&ok);
            if (ok) (tolerance ? boxes[number].second : boxes[number].first) = box;
            break;
        }
    }
    return boxes;
}

} // namespace

// ---- the filter panel ---------------------------------------------------------

QWidget* TfrmMain::BuildPluginPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("tabDllFlt"));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    std::vector<std::string> keys;
    // Sections can only be listed through TExtIniFile; any other configuration yields no keys, and
    // the page then shows only the "no plug-ins" note.
    if (const auto* ini = dynamic_cast<const TExtIniFile*>(workbench_.Config.get()))
        ini->ReadSection(kPluginSection, keys);
    for (const std::string& key : keys) {
        std::string lines = workbench_.Config->ReadString(kPluginSection, key, "");
        // Each "&_&" becomes a line break, so "a&_&b&_&c" splits into three lines; the search
        // restarts one past the replacement.
        for (size_t p = lines.find("&_&"); p != std::string::npos; p = lines.find("&_&", p + 1))
            lines.replace(p, 3, "\n");
        const auto parts = SplitLines(lines);
        // A registration with fewer than three lines ends the reading: keys after it get no row.
        if (parts.size() < 3) break;
        std::string file = Trim(parts[2]);
        // A registration names its file relative to the program folder.
        const bool absolute = (file.size() > 1 && file[1] == ':') || fs::path(file).is_absolute();
        if (!absolute && !workbench_.Folder.Root().empty()) {
            std::replace(file.begin(), file.end(), '\\', '/');
            file = workbench_.Folder.ProgramPath(file).string();
        }
        // The row's position becomes its number; it must equal the index in dllRows_ because
        // EditPlugin looks the row up by it.
        const size_t index = dllRows_.size();
        TDllRow row;
        row.Name = QString::fromStdString(Trim(key));
        row.Path = QString::fromStdString(file);
        row.Enable = new QCheckBox(row.Name, page);
        // The name prefixes "chkDllFlt" and "chkDllError" are what PageBoxes parses, so "选择" and
        // "容错" find these boxes by the trailing index.
        row.Enable->setObjectName(QStringLiteral("chkDllFlt%1").arg(index));
        row.Enable->setToolTip(row.Name);
        row.Conditions = new QLineEdit(page);
        row.Conditions->setObjectName(QStringLiteral("edtDllFlt%1").arg(index));
        // Conditions are only shown here; they change through the edit button, and
        // RefreshTolerance enables the field while the row is checked.
        row.Conditions->setReadOnly(true);
        row.Conditions->setEnabled(false);
        row.Conditions->setToolTip(row.Name);
        row.EditButton = new QPushButton(QStringLiteral("…"), page);
        row.EditButton->setObjectName(QStringLiteral("btnDllFlt%1").arg(index));
        row.EditButton->setAutoDefault(false);
        // Wide enough for two ellipsis characters plus 12 pixels of padding.
        row.EditButton->setFixedWidth(
            row.EditButton->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 12);
        row.EditButton->setToolTip(row.Name + QStringLiteral("&_&") + row.Path);
        row.InTotal = new QCheckBox(page);
        row.InTotal->setObjectName(QStringLiteral("chkDllError%1").arg(index));
        // Stays disabled until both the row and the total tolerance box are checked (see
        // RefreshTolerance).
        row.InTotal->setEnabled(false);
        row.InTotal->setToolTip(QStringLiteral("参与总容错：") + row.Name);
        connect(row.Enable, &QCheckBox::toggled, this, [this] {
            RefreshTolerance();
            schemeModified_ = true;
        });
        connect(row.InTotal, &QCheckBox::toggled, this, [this] { schemeModified_ = true; });
        // The lambda captures the index rather than the row, since dllRows_ keeps growing in this
        // loop and may move its elements.
        connect(row.EditButton, &QPushButton::clicked, this, [this, index] { EditPlugin(index); });
        const int line = static_cast<int>(index);
        grid->addWidget(row.Enable, line, 0);
        grid->addWidget(row.Conditions, line, 1);
        grid->addWidget(row.EditButton, line, 2);
        grid->addWidget(row.InTotal, line, 3);
        dllRows_.push_back(std::move(row));
    }
    auto* layout = new QVBoxLayout(page);
    // The note is only added when the section gave no usable rows; the grid is still added, empty.
    if (dllRows_.empty()) {
        auto* note = new QLabel(QStringLiteral("没有登记的过滤插件。"), page);
        note->setObjectName(QStringLiteral("lblNoDllFlt"));
        note->setAlignment(Qt::AlignCenter);
        note->setEnabled(false);
        layout->addWidget(note);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmMain::WithPageButtons(QWidget* page) {
    // The holder takes the page's parent; adding the page to the holder's layout below reparents
    // the page into it.
    auto* holder = new QWidget(page->parentWidget());
    auto* select = new QPushButton(QStringLiteral("选择"), holder);
    auto* tolerance = new QPushButton(QStringLiteral("容错"), holder);
    // Dropping the "tab" prefix gives button names such as "btnSelectDllFlt" and
    // "btnCanErrDllFlt".
    const QString suffix = page->objectName().mid(3); // "SupFltA", "DllFlt"
    select->setObjectName(QStringLiteral("btnSelect") + suffix);
    tolerance->setObjectName(QStringLiteral("btnCanErr") + suffix);
    for (QPushButton* b : {select, tolerance}) b->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, [this, page] { TogglePage(page, false); });
    connect(tolerance, &QPushButton::clicked, this, [this, page] { TogglePage(page, true); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(tolerance);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);
    return holder;
}

// Each click flips a whole column of the page to one state.
void TfrmMain::TogglePage(QWidget* page, bool tolerance) {
    std::vector<QCheckBox*> boxes;
    // Rows whose filter is not there yet stay as they are.
    for (const auto& [number, pair] : PageBoxes(page))
        if (pair.first && pair.second && pair.first->isEnabled())
            boxes.push_back(tolerance ? pair.second : pair.first);
    if (boxes.empty()) return;
    // The new state is the opposite of the first box's, so a mixed column becomes uniform: boxes
    // checked, unchecked, checked turn all off.
    const bool on = !boxes.front()->isChecked();
    for (QCheckBox* box : boxes) box->setChecked(on);
    // Called explicitly because the tolerance fields' enabled state depends on the boxes just
    // changed.
    RefreshTolerance();
}

// Keeps the enabled state of the tolerance controls in step with the total box and each row's
// enable box; it changes no checked state.
void TfrmMain::RefreshTolerance() {
    const bool total = chkTotalErr_->isChecked();
    cbxTotalErr1_->setEnabled(total);
    cbxTotalErr2_->setEnabled(total);
    frmCommFlt_->SetErrAllowed(total);
    supFltRows_->SetTotalErr(total);
    for (TDllRow& row : dllRows_) {
        row.Conditions->setEnabled(row.Enable->isChecked());
        // A plug-in row may join the total tolerance only while it is enabled and the total box is
        // on.
        row.InTotal->setEnabled(row.Enable->isChecked() && total);
    }
}

void TfrmMain::ShowPluginText(TDllRow& row) {
    row.Conditions->setText(
        QString::fromStdString(TFilter::EncodeText(row.Text)).replace(QChar(7), QString()));
    row.Conditions->setCursorPosition(0);
}

// The plug-in file must exist before the scheme is asked for its filter; on any failure the row
// keeps its text.
void TfrmMain::EditPlugin(size_t index) {
    TDllRow& row = dllRows_[index];
    std::error_code ec;
    if (!fs::exists(LocalPath(row.Path), ec)) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，【%1】过滤插件还未安装：\r\n%2")
                                           .arg(row.Name, QDir::toNativeSeparators(row.Path)));
        return;
    }
    TFilter* filter = scheme_->AddDllFilter(row.Name.toStdString(), LocalPath(row.Path));
    if (!filter) {
        TMessageBox::ShowWarning(this, FromUtf8(scheme_->LastError()));
        return;
    }
    // The row stores the text in its stored form; the filter edits the expanded form, and only an
    // accepted edit is converted back with StoreModText.
    filter->Text = scheme_->ExpandModText(row.Text);
    if (!filter->Edit(nullptr)) return;
    row.Text = scheme_->StoreModText(filter->Text, filter->Name);
    ShowPluginText(row);
    schemeModified_ = true;
}

// Resets the controls only; it leaves schemeModified_ to the caller, though unchecking rows fires
// their toggled handlers, which set it.
void TfrmMain::ClearFilterPanel() {
    frmCommFlt_->ClearRows();
    frmCommFlt_->SetErrText({});
    // Advanced rows are numbered from 1 to the number of AdvancedRows.
    for (int n = 1; n <= static_cast<int>(TFilterFactory::AdvancedRows().size()); ++n)
        supFltRows_->SetRow(n, false, {}, false);
    for (TDllRow& row : dllRows_) {
        row.Text.clear();
        ShowPluginText(row);
        row.Enable->setChecked(false);
        row.InTotal->setChecked(false);
    }
    chkTotalErr_->setChecked(false);
    // Run last so the enabled states follow the boxes just cleared.
    RefreshTolerance();
}

void TfrmMain::ClearFilterConditions() {
    if (!TMessageBox::YesNo(this, QStringLiteral("确实要清空当前全部过滤条件吗？"))) return;
    ClearFilterPanel();
    schemeModified_ = true;
}

void TfrmMain::TotalErrAssistant() {
    // The scheme is rebuilt from the controls first, so the assistant sees what is on screen, not
    // the last loaded file.
    if (!GatherScheme()) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，生成过滤对象时发生错误！"));
        return;
    }
    for (int i = 0; i < scheme_->Count(); ++i) {
        TFilter* filter = scheme_->Items(i);
        // A filter whose Init fails asks whether to go on; answering No leaves the assistant
        // unopened.
        if (filter->Init()) continue;
        if (!TMessageBox::YesNo(this, FromUtf8(filter->Name) +
                                          QStringLiteral(" 过滤条件设置错误，忽略并继续吗？")))
            return;
    }
    const QString range = ShowTotalErrAssistant(workbench_, *scheme_, this);
    const qsizetype tilde = range.indexOf(QLatin1Char('~'));
    // The assistant's answer is read as "min~max": "3~7" has the tilde at 1, giving 3 and 7. An
    // empty answer (-1) or a leading tilde (0) changes nothing.
    if (tilde < 1) return;
    chkTotalErr_->setChecked(true);
    SelectNumber(cbxTotalErr1_, range.left(tilde).trimmed().toInt());
    // At most 100 characters after the tilde are read; a number missing from the box's list leaves
    // that box as it was.
    SelectNumber(cbxTotalErr2_, range.mid(tilde + 1, 100).trimmed().toInt());
}

// ---- scheme files ---------------------------------------------------------------

QString TfrmMain::UserFolder() const {
    // Every scheme and result dialog of this file starts in this folder.
    return QString::fromStdString(workbench_.Options.DefaultChipDir.string());
}

QString TfrmMain::SaveDialog(const QString& caption, const QString& folder,
                             const QString& defaultName, const QStringList& filters) {
    return TFileDialog::Save(this, caption, folder, defaultName, filters, kOverwriteQuestion);
}

// The only return is true, so callers' failure checks rest on the chip's LoadSettings.
bool TfrmMain::ApplyBetSettings(const TChipBase& chip) {
    fraChip_->SetFromText(QString::fromStdString(chip.Compound));
    const int index = cbxIssue_->findText(QString::fromStdString(chip.Issue), Qt::MatchExactly);
    // An issue that is not in the box gives -1, which clears the selection; IssueChosen runs
    // either way.
    cbxIssue_->setCurrentIndex(index);
    IssueChosen();
    std::string setting = chip.Setting;
    // A validated "加胆缩水" keeps its mask apart.
    if (chip.Mode == kModeBankerShrink && setting.find(':') == std::string::npos &&
        !chip.KeepMask.empty())
        setting += ":" + chip.KeepMask;
    fraChipMode_->ApplySettings(chip.Mode, setting);
    ShowChipSummary();
    return true;
}

// Mirrors scheme_ into the controls: what the loaded scheme has is checked and filled, what it
// lacks is unchecked.
void TfrmMain::ApplyFilterSettings() {
    bool on = false;
    int32_t min = 0, max = 0;
    scheme_->GetTotalErr(on, min, max);
    chkTotalErr_->setChecked(on);
    SelectNumber(cbxTotalErr1_, min);
    SelectNumber(cbxTotalErr2_, max);
    if (const TFilter* common = FindFilter(*scheme_, kCommonFilterName)) {
        frmCommFlt_->ClearRows();
        frmCommFlt_->SetFilterText(common->Text);
        frmCommFlt_->SetErrText(common->OwnToleranceText());
    } else {
        frmCommFlt_->ClearRows();
        frmCommFlt_->SetErrText({});
    }
    const auto& rows = TFilterFactory::AdvancedRows();
    for (const TAdvancedRow& def : rows) {
        const TFilter* filter = FindFilter(*scheme_, def.Name);
        if (filter)
            supFltRows_->SetRow(def.Number, true, scheme_->StoreModText(filter->Text, filter->Name),
                                filter->InTotalErr);
        else
            supFltRows_->SetRow(def.Number, false, supFltRows_->RowText(def.Number), false);
    }
    // Plug-in rows are matched by their registered name; a row without a filter keeps its text and
    // is only unchecked.
    for (TDllRow& row : dllRows_) {
        const TFilter* filter = FindFilter(*scheme_, row.Name.toStdString());
        if (filter) {
            row.Text = scheme_->StoreModText(filter->Text, filter->Name);
            ShowPluginText(row);
        }
        row.Enable->setChecked(filter != nullptr);
        row.InTotal->setChecked(filter && filter->InTotalErr);
    }
    RefreshTolerance();
}

bool TfrmMain::LoadFilterPart(const QString& path) {
    // On a failed load the controls stay as they were.
    if (!scheme_->LoadFromFile(LocalPath(path))) return false;
    ApplyFilterSettings();
    return true;
}

bool TfrmMain::LoadSchemeFile(const QString& path) {
    std::error_code ec;
    // Only a regular file is tried; folders and missing paths give false at once.
    if (!fs::is_regular_file(LocalPath(path), ec)) return false;
    const bool wasModified = schemeModified_;
    TChip chip(*workbench_.CurrentStore);
    // Bet and filter settings are both read from the same file, so one scheme file holds both
    // parts.
    if (!chip.LoadSettings(LocalPath(path)) || !ApplyBetSettings(chip)) return false;
    if (!LoadFilterPart(path)) {
        // The bet part is already applied here; only the modified flag goes back to its state
        // before the call.
        schemeModified_ = wasModified;
        return false;
    }
    // Cleared last, because applying the settings toggles boxes whose handlers mark the scheme
    // modified.
    schemeModified_ = false;
    return true;
}

bool TfrmMain::SaveBetPart(const QString& path) {
    TChip chip(*workbench_.CurrentStore);
    // Saved as the controls show it; the checks come with generation.
    FillBetSettings(chip);
    return chip.SaveSettings(LocalPath(path));
}

bool TfrmMain::SaveFilterPart(const QString& path) {
    // GatherScheme replaces scheme_ from the controls; false when a filter cannot be made.
    if (!GatherScheme()) return false;
    // The bounds shown are kept even while the total box is off.
    scheme_->SetTotalErr(chkTotalErr_->isChecked(), cbxTotalErr1_->currentText().toInt(),
                         cbxTotalErr2_->currentText().toInt());
    return scheme_->SaveToFile(LocalPath(path));
}

bool TfrmMain::WriteSchemeParts(const QString& path, bool withBetSettings,
                                bool withFilterSettings) {
    // The parts meet in a scratch file; the scheme is then replaced whole, so
    // a part that cannot be written leaves the old one as it was.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString draft = scratch.filePath(QStringLiteral("scheme.zcp"));
    // The bet part is written before the filter part, into the same draft, the order the scheme
    // file keeps them in.
    if ((withBetSettings && !SaveBetPart(draft)) || (withFilterSettings && !SaveFilterPart(draft)))
        return false;
    const std::optional<std::string> bytes = ReadFileBytes(LocalPath(draft));
    // The draft's bytes go to the target in one SaveFileAtomic call; the scratch folder and draft
    // are removed when `scratch` goes out of scope.
    return bytes && SaveFileAtomic(LocalPath(path), *bytes);
}

bool TfrmMain::SaveSchemeFile(const QString& path) {
    return WriteSchemeParts(path, true, true);
}

// Asks only when the scheme is modified; an unmodified scheme lets the caller go on at once.
bool TfrmMain::AskSaveScheme() {
    if (!schemeModified_) return true;
    switch (TMessageBox::YesNoCancel(this, FromUtf8(kMsgSchemeChanged))) {
    case TPromptAnswer::Yes:
        // The caller goes on after the save dialog whatever it returned; only Cancel, or closing
        // the question, stops the caller.
        ChooseSaveScheme();
        return true;
    case TPromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void TfrmMain::ChooseLoadScheme() {
    // The question comes before the dialog, so cancelling it leaves the current scheme untouched.
    if (!AskSaveScheme()) return;
    const QString path =
        TFileDialog::Open(this, QStringLiteral("调出投注方案"), UserFolder(), {kSchemeFilter});
    if (path.isEmpty()) return;
    if (!LoadSchemeFile(path))
        TMessageBox::ShowWarning(this, QStringLiteral("投注方案调出失败，请检查文件是否正确！"));
}

bool TfrmMain::ChooseSaveScheme() {
    // The default name joins the current issue, the lottery name and "投注方案".
    const QString name = QString::fromStdString(workbench_.CurrentIssue) +
                         FromUtf8(LotteryInfo.LotteryName) + QStringLiteral("投注方案");
    const QString path =
        SaveDialog(QStringLiteral("保存投注方案"), UserFolder(), name, {kSchemeFilter});
    if (path.isEmpty()) return false;
    if (!SaveSchemeFile(path)) {
        TMessageBox::ShowWarning(this,
                                 QStringLiteral("保存投注方案失败，请检查设置条件是否正确！"));
        return false;
    }
    // Only saving the whole scheme clears the modified flag; the part saves below leave it as it
    // is.
    schemeModified_ = false;
    TMessageBox::ShowInformation(this, QStringLiteral("保存投注方案成功！"));
    return true;
}

void TfrmMain::ChooseLoadFilterSettings() {
    const QString path =
        TFileDialog::Open(this, QStringLiteral("调出过滤设置"), UserFolder(), {kSchemeFilter});
    // An empty path means the dialog was cancelled; the warning prefers the scheme's own LastError
    // text when it has one.
    if (path.isEmpty() || LoadFilterPart(path)) return;
    TMessageBox::ShowWarning(this, scheme_->LastError().empty()
                                       ? QStringLiteral("投注方案调出失败，请检查文件是否正确！")
                                       : FromUtf8(scheme_->LastError()));
}

void TfrmMain::ChooseSaveFilterSettings() {
    ChooseSaveSchemePart(QStringLiteral("保存过滤设置"), QStringLiteral("过滤方案"), false, true);
}

void TfrmMain::ChooseLoadBetSettings() {
    const QString path =
        TFileDialog::Open(this, QStringLiteral("调出投注设置"), UserFolder(), {kSchemeFilter});
    if (path.isEmpty()) return;
    TChip chip(*workbench_.CurrentStore);
    // A refused file is reported with the chip's own Message; the controls are only touched after
    // a successful read.
    if (!chip.LoadSettings(LocalPath(path))) {
        TMessageBox::ShowWarning(this, FromUtf8(chip.Message));
        return;
    }
    ApplyBetSettings(chip);
}

void TfrmMain::ChooseSaveBetSettings() {
    ChooseSaveSchemePart(QStringLiteral("保存投注设置"), QStringLiteral("投注方案"), true, false);
}

// Writes only the parts asked for into a fresh file, named after the current issue plus
// nameSuffix.
void TfrmMain::ChooseSaveSchemePart(const QString& caption, const QString& nameSuffix, bool withBet,
                                    bool withFilter) {
    const QString path =
        SaveDialog(caption, UserFolder(),
                   QString::fromStdString(workbench_.CurrentIssue) + nameSuffix, {kSchemeFilter});
    if (!path.isEmpty() && !WriteSchemeParts(path, withBet, withFilter))
        TMessageBox::ShowWarning(this,
                                 QStringLiteral("保存投注方案失败，请检查设置条件是否正确！"));
}

void TfrmMain::NewScheme() {
    if (!AskSaveScheme()) return;
    // The store keeps its bets; only the list and its counters are reset below.
    fraChip_->ClearAll();
    ClearFilterPanel();
    // The store keeps its bets; the list and the counts start again.
    lstResult_->clear();
    lblResultCount_->setText(QStringLiteral("0"));
    lblTotalPage_->setText(QStringLiteral("0"));
    edtCurPage_->setText(QStringLiteral("0"));
    // Set last, because ClearFilterPanel's unchecking may already have marked the scheme modified.
    schemeModified_ = false;
}

void TfrmMain::LoadStartupScheme() {
    QString path = startupScheme_;
    const bool given = !path.isEmpty();
    // A path given at start is used even with "AutoLoadProj" off; a missing key counts as on.
    if (!given && workbench_.Config->ReadBool("SYSTEM", "AutoLoadProj", true) &&
        !workbench_.Names.LastProj.empty())
        path = QString::fromStdString(workbench_.Names.LastProj.string());
    std::error_code ec;
    // A file that is not there is skipped silently, whether it was given or is the last scheme.
    if (path.isEmpty() || !fs::exists(LocalPath(path), ec)) return;
    // A scheme named at start says when it cannot be read; the last one is quietly passed over.
    if (!LoadSchemeFile(path) && given)
        TMessageBox::ShowWarning(this, QStringLiteral("投注方案调出失败，请检查文件是否正确！"));
}

// Writes the whole scheme to LastProj for the next start; a failure is not reported.
void TfrmMain::SaveLastScheme() {
    if (!workbench_.Config->ReadBool("SYSTEM", "AutoLoadProj", true) ||
        workbench_.Names.LastProj.empty())
        return;
    WriteSchemeParts(QString::fromStdString(workbench_.Names.LastProj.string()), true, true);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // closing_ stops a second close event from asking again once the first one has been accepted.
    if (!closing_ && !AskSaveScheme()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // The window is hidden before the placement and the last scheme are written.
    hide();
    // Placement is only stored when the workbench has a program folder.
    if (!workbench_.Folder.Root().empty())
        TLastInput(*workbench_.Config, objectName()).SavePlacement(this);
    SaveLastScheme();
    event->accept();
}

// Only the top level of the program folder is searched.
void TfrmMain::RemoveTempFiles() const {
    const fs::path root = workbench_.Folder.Root();
    if (root.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names starting with '~' that have a '.' after the first character are removed, e.g.
        // "~ab.tmp"; "~abc" and "~" stay, and so do folders.
        if (name.size() < 2 || name[0] != '~' || name.find('.', 1) == std::string::npos) continue;
        std::error_code ignored;
        // Removal errors are ignored; an error while iterating ends the loop.
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

void TfrmMain::RestoreGeometry() {
    // Without a stored placement: the preferred size, or maximised on a small screen.
    TLastInput(*workbench_.Config, objectName()).RestorePlacement(this, QSize(1280, 800));
}

void TfrmMain::BringToFront() {
    // A second start: a minimised window comes back as it was, maximised or not.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// ---- result files and result windows ---------------------------------------------

void TfrmMain::SaveResult() {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() == 0) {
        TMessageBox::ShowWarning(this, FromUtf8(kMsgResultEmpty));
        return;
    }
    const QString name = FromUtf8(LotteryInfo.LotteryName) +
                         QString::fromStdString(workbench_.CurrentIssue) +
                         QStringLiteral("投注结果");
    const QString path = SaveDialog(QStringLiteral("保存投注结果"), UserFolder(), name,
                                    {std::begin(kResultFilters), std::end(kResultFilters)});
    if (path.isEmpty()) return;
    // The wait cursor is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = store.SaveToResultFile(LocalPath(path));
    QApplication::restoreOverrideCursor();
    if (saved)
        TMessageBox::ShowInformation(this, QStringLiteral("投注结果保存成功！"));
    else
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，投注结果保存失败！"));
}

bool TfrmMain::SplitCompoundsAsked() {
    TChipStream& store = *workbench_.CurrentStore;
    // Without compounds nothing is asked and the caller goes on.
    if (store.CompoundCount() == 0) return true;
    if (!TMessageBox::YesNo(this, QStringLiteral("执行该操作前需要执行分解复式操作，继续吗？")))
        return false;
    // RunTask's result is not checked; page 1 is shown afterwards in any case, with fresh counts.
    TfrmProgress::RunTask(this, {}, {}, {},
                          [&](TProgress& progress) { return store.ExpandCompounds(&progress); });
    ShowResultPage(1, true);
    return true;
}

namespace {

// The selected rows of the result list as record numbers from 1.
std::pair<int32_t, int32_t> SelectedRecords(const QTreeWidget* list) {
    // Column 0 holds record numbers from 1; rows without one (0 or text) are skipped.
    int32_t first = 0, last = 0;
    for (const QTreeWidgetItem* item : list->selectedItems()) {
        const int32_t n = item->text(0).trimmed().toInt();
        if (n <= 0) continue;
        // Only the smallest and largest numbers are kept: selected rows 3, 7 and 5 give (3, 7); no
        // selection gives (0, 0).
        first = first == 0 ? n : std::min(first, n);
        last = std::max(last, n);
    }
    return {first, last};
}

} // namespace

void TfrmMain::OpenResultAdjust() {
    // Compounds must be split first; declining leaves the result and history untouched.
    if (!SplitCompoundsAsked()) return;
    // The snapshot comes before the window opens, so undo returns to the result as it was before
    // the adjustment.
    workbench_.UndoList->SaveSnapshot(nullptr);
    UpdateHistoryActions();
    TfrmResultAdjust window(workbench_, this);
    const auto [first, last] = SelectedRecords(lstResult_);
    window.SetSelection(first, last);
    // The window runs modally; each resultChanged it sends shows page 1 again with fresh counts.
    connect(&window, &TfrmResultOpBase::resultChanged, this, [this] { ShowResultPage(1, true); });
    window.exec();
}

// Unlike the adjust window, no split is asked for and no undo snapshot is taken here.
void TfrmMain::OpenRandSelect() {
    TfrmRandSelect window(workbench_, this);
    const auto [first, last] = SelectedRecords(lstResult_);
    window.SetSelection(first, last);
    connect(&window, &TfrmResultOpBase::resultChanged, this, [this] { ShowResultPage(1, true); });
    window.exec();
}

void TfrmMain::OpenAllInOne() {
    TfrmAllInOne window(workbench_, this);
    connect(&window, &TfrmResultOpBase::resultChanged, this, [this] { ShowResultPage(1, true); });
    // An accepted window shows page 1 once more after its own resultChanged updates.
    if (window.exec() == QDialog::Accepted) ShowResultPage(1, true);
}

void TfrmMain::OpenFltCallback() {
    TfrmFltCallback window(workbench_, this);
    connect(&window, &TfrmResultOpBase::resultChanged, this, [this] { ShowResultPage(1, true); });
    window.exec();
}

void TfrmMain::OpenValidate26() {
    TChipStream& store = *workbench_.CurrentStore;
    // The undo snapshot and the compound split run in one progress task without asking; the
    // callback given to RunTask refreshes the undo and redo actions.
    TfrmProgress::RunTask(
        this, {}, {}, [this] { UpdateHistoryActions(); },
        [&](TProgress& progress) {
            workbench_.UndoList->SaveSnapshot(&progress);
            return store.ExpandCompounds(&progress);
        });
    ShowResultPage(1, true);
    TfrmValidate26 window(workbench_, this);
    connect(&window, &TfrmResultOpBase::resultChanged, this, [this] { ShowResultPage(1, true); });
    window.exec();
}

void TfrmMain::OpenShotQuery() {
    TfrmShotQuery window(workbench_, this);
    window.exec();
}

void TfrmMain::EditResultRow() {
    QTreeWidgetItem* item = lstResult_->currentItem();
    if (!item) return;
    const QString old = item->text(1).trimmed();
    // Column 0 holds the record number from 1; the store is indexed from 0.
    const int32_t index = item->text(0).trimmed().toInt() - 1;
    TChipStream& store = *workbench_.CurrentStore;
    // Texts of three characters or fewer are not edited, matching the rule that enables the menu
    // entry.
    if (old.size() <= 3 || index < 0 || index >= store.RecordCount()) return;
    QString text;
    if (!TfrmChipEdit::Edit(workbench_, this, old, text)) return;
    // Totals are adjusted by difference instead of recounting the store.
    const int64_t before = TAChipFunc::TextCount(old.toStdString());
    const int64_t after = TAChipFunc::TextCount(text.toStdString());
    store.ReplaceText(index, text.toStdString());
    // A text with more than one bet counts as one compound: one bet edited into four raises the
    // total by 3 and the compounds by 1.
    store.SetTotals(static_cast<int32_t>(store.TotalBets() - before + after),
                    store.CompoundCount() - (before > 1 ? 1 : 0) + (after > 1 ? 1 : 0));
    // The header is written after the totals so the file carries the new counts; only this list
    // row is redrawn.
    store.WriteHeader();
    item->setText(1, text);
    lblResultCount_->setText(QString::number(store.TotalBets()));
}

void TfrmMain::DeleteSelectedRows() {
    const auto [first, last] = SelectedRecords(lstResult_);
    // No numbered row selected: nothing to delete and no snapshot.
    if (first <= 0) return;
    workbench_.UndoList->SaveSnapshot(nullptr);
    // The whole range between the smallest and largest selected numbers is removed, so a selection
    // of rows 3 and 7 deletes rows 3 to 7.
    workbench_.CurrentStore->DeleteRange(first - 1, last - 1);
    UpdateHistoryActions();
    // The page shown before is kept, but at least page 1.
    ShowResultPage(std::max(1, edtCurPage_->text().toInt()), true);
}

void TfrmMain::AddResultRow() {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() == 0) {
        TMessageBox::ShowWarning(this, FromUtf8(kMsgResultEmpty));
        return;
    }
    const QTreeWidgetItem* item = lstResult_->currentItem();
    QString text;
    // The editor starts from the current row's text, or empty without one.
    if (!TfrmChipEdit::Edit(workbench_, this, item ? item->text(1).trimmed() : QString(), text))
        return;
    // The page count is read before adding; the new text is appended at the end of the store.
    const int page = std::max(1, lblTotalPage_->text().toInt());
    store.AddText(text.toStdString());
    ShowResultPage(page, true);
    if (lstResult_->topLevelItemCount() > 0) {
        lstResult_->clearSelection();
        // The last row of the shown page is taken as the new one and selected.
        QTreeWidgetItem* added = lstResult_->topLevelItem(lstResult_->topLevelItemCount() - 1);
        lstResult_->setCurrentItem(added);
        lstResult_->scrollToItem(added);
    }
}

void TfrmMain::ResultMenuAboutToShow() {
    const QTreeWidgetItem* item = lstResult_->currentItem();
    // Edit and delete are offered only for a row whose text is longer than three characters, the
    // same test EditResultRow makes.
    const bool row = item && item->text(1).trimmed().size() > 3;
    actChipEdit_->setEnabled(row);
    actChipDeleteSelect_->setEnabled(row);
}

} // namespace velquor
