/*
 * Puts the prize check behind a dialog. The base form lays out the issue chooser, the hit-range
 * boxes, the result table and the save menu around a code entry that the subclass supplies; the
 * subclass reads and writes the query code and runs the check. Choosing an issue loads its prizes
 * and, once the issue is drawn, its result as the query code. Query checks the store and the code,
 * prepares the table for the chosen hit range, runs the subclass's loop and shows the summary. The
 * table model reads rows straight from the query's result array, so every change to that array
 * must be followed by Reload.
 */
#include "analysis/windows/shot_query_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/settings.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/lot_ds_chip_panel.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

// Settings section named after the form; the query code is stored under kLastChip here on close
// and offered again on the first show.
constexpr char kSection[] = "frmShotQuery";
constexpr char kLastChip[] = "LastChip";

// Qt's form of a filter text "name|pattern|name|pattern".
QString QtFilter(std::string_view filter) {
    // Parts alternate name and pattern, and only the names are kept because each name already
    // carries its pattern in parentheses: the query filter becomes "文本文件(*.txt);;逗号分隔值文件(*.csv)".
    // The i + 1 bound drops a trailing name that has no pattern.
    const QStringList parts = QText(filter).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
    return names.join(QStringLiteral(";;"));
}

} // namespace

// The result list: rows made on demand from the result array.
class TShotListModel : public QAbstractTableModel {
public:
    // Keeps a reference to the query, not a copy, so the rows always show the current Results and
    // Table.
    explicit TShotListModel(const TShotQuery& query, QObject* parent)
        : QAbstractTableModel(parent), query_(query) {}

    // The model caches nothing, so a full reset is all a view needs to ask rowCount and data
    // again; it must follow every change to Results.
    void Reload() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(query_.Results.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char* const names[] = {"注号", "查奖投注", "投注结果", "中奖等级", "奖金"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromUtf8(names[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Also covers a view asking for a row after Results shrank but before Reload ran.
        if (!index.isValid() || index.row() >= rowCount({})) return {};
        const TBonusItem& r = query_.Results[static_cast<size_t>(index.row())];
        const TWinMod& level = query_.Table[static_cast<size_t>(r.LevelIndex)];
        if (role == Qt::DecorationRole && index.column() == 0) {
            // A paid row and a row without a prize look different.
            const bool paid = level.Bonus >= 1 || !level.BonusKnown;
            return QApplication::style()->standardIcon(paid ? QStyle::SP_DialogYesButton
                                                            : QStyle::SP_DialogNoButton);
        }
        if (role != Qt::DisplayRole) return {};
        // Columns: record number, the winning single bet, the store record it came from, the level
        // name, and the prize through BonusText, which shows "未知" for an unknown amount.
        switch (index.column()) {
        case 0:
            return r.RowNo;
        case 1:
            return QText(TAChipFunc::BinToText(r.WinBet));
        case 2:
            return QText(TAChipFunc::BinToText(r.SourceRecord));
        case 3:
            return QText(level.LevelName);
        default:
            // The default branch also answers column 4, the last of the five columns.
            return QText(query_.BonusText(r));
        }
    }

private:
    const TShotQuery& query_;
};

TfrmBaseShotQuery::TfrmBaseShotQuery(TWorkbench& workbench, const QString& name,
                                     const QString& caption, QWidget* parent)
    : TfrmResultOpBase(workbench, name, caption, parent) {}

// Called once by the subclass constructor after its code entry exists; every shared control, the
// model included, is created here, so nothing that touches them may run earlier.
void TfrmBaseShotQuery::BuildLayout(QWidget* codeEntry) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("历史开奖结果："), this));
    cbxIssue_ = new QComboBox(this);
    cbxIssue_->setObjectName(QStringLiteral("cbxIssue"));
    cbxIssue_->setMinimumContentsLength(8);
    top->addWidget(cbxIssue_);
    // Both labels hold two lines so the first and second prizes line up with their names.
    top->addWidget(new QLabel(QStringLiteral("一等奖：\r\n二等奖："), this));
    lblHisBonus_ = new QLabel(this);
    lblHisBonus_->setObjectName(QStringLiteral("lblHisBonus"));
    top->addWidget(lblHisBonus_);
    top->addStretch();

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("查询范围："), this));
    cbxFW1_ = new QComboBox(this);
    cbxFW1_->setObjectName(QStringLiteral("cbxFW1"));
    range->addWidget(cbxFW1_);
    range->addWidget(new QLabel(QStringLiteral("≤命中≤"), this));
    cbxFW2_ = new QComboBox(this);
    cbxFW2_->setObjectName(QStringLiteral("cbxFW2"));
    range->addWidget(cbxFW2_);
    range->addStretch();
    btnQuery_ = AddButton("btnQuery", QStringLiteral("中奖查询"));
    auto* btnSave = AddButton("btnSave", QStringLiteral("保存"));
    auto* menu = new QMenu(btnSave);
    auto* actQuery = menu->addAction(QStringLiteral("导出查询结果"));
    actQuery->setObjectName(QStringLiteral("mnuSaveQuery"));
    auto* actBets = menu->addAction(QStringLiteral("导出投注结果"));
    actBets->setObjectName(QStringLiteral("mnuSaveBets"));
    btnSave->setMenu(menu);
    auto* btnHelp = AddButton("btnHelp", QStringLiteral("帮 助"));
    auto* btnClose = AddButton("btnClose", QStringLiteral("关 闭"));
    for (auto* b : {btnQuery_, btnSave, btnHelp, btnClose}) range->addWidget(b);

    // The model is bound to query_, which the dialog owns.
    model_ = new TShotListModel(query_, this);
    lvwQuery_ = new QTableView(this);
    lvwQuery_->setObjectName(QStringLiteral("lvwQuery"));
    lvwQuery_->setModel(model_);
    lvwQuery_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwQuery_->verticalHeader()->hide();
    lvwQuery_->horizontalHeader()->setStretchLastSection(true);
    // Run after the model is set so the header can give its size hints.
    SizeListColumns();
    stpInfo_ = new QLabel(this);
    stpInfo_->setObjectName(QStringLiteral("stpInfo"));
    stpInfo_->setWordWrap(true);

    // The code entry on the left, the list with its controls beside it.
    auto* right = new QVBoxLayout;
    right->addLayout(range);
    right->addWidget(lvwQuery_, 1);
    right->addWidget(stpInfo_);
    auto* body = new QHBoxLayout;
    body->addWidget(codeEntry);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    resize(1000, 600);

    // The virtual call reaches the subclass's override because BuildLayout runs from the subclass
    // constructor. On failure the query button is disabled and the range boxes stay empty.
    if (!BuildPrizeTable()) {
        btnQuery_->setEnabled(false);
        TMessageBox::ShowWarning(this, QText(kMsgShotTableError));
    } else {
        // Both boxes list the levels in table order, 14 hits down to 0; Query reads the bounds
        // back from the box texts with toInt.
        for (const auto& m : query_.Table) {
            cbxFW1_->addItem(QText(m.HitsText));
            cbxFW2_->addItem(QText(m.HitsText));
        }
        // The default range is 13 ≤ hits ≤ 14; when those texts are not found, indexes 1 and 0
        // pick the second and first levels, which in that order are the same two.
        const int low = cbxFW1_->findText(QString::number(kMatches - 1));
        const int high = cbxFW2_->findText(QString::number(kMatches));
        cbxFW1_->setCurrentIndex(low >= 0 ? low : 1);
        cbxFW2_->setCurrentIndex(high >= 0 ? high : 0);
    }
    connect(btnQuery_, &QPushButton::clicked, this, &TfrmBaseShotQuery::Query);
    connect(actQuery, &QAction::triggered, this, &TfrmBaseShotQuery::AskExportQuery);
    connect(actBets, &QAction::triggered, this, &TfrmBaseShotQuery::AskExportBets);
    ConnectHelp(*this, btnHelp, Workbench().Names.HelpFolder);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Connected last; LoadIssues blocks this signal, and showEvent calls IssueChanged itself once
    // the list is filled.
    connect(cbxIssue_, &QComboBox::currentIndexChanged, this, &TfrmBaseShotQuery::IssueChanged);
}

// Minimum widths: column 0 fits the icon, 4 pixels and seven digits; column 1 a 14-code single
// bet; column 2 three doubled codes plus 11 single ones; column 3 a level name. The margin is
// twice the focus-frame margin plus one, plus 8. Each column takes the larger of this and the
// header's hint, and the last column stretches.
void TfrmBaseShotQuery::SizeListColumns() {
    // Record numbers up to seven digits beside their icon, bets in full.
    const QFontMetrics fm = lvwQuery_->fontMetrics();
    const QStyle* style = lvwQuery_->style();
    const int margin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvwQuery_) + 1) + 8;
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lvwQuery_);
    const QString bet(kMatches, QLatin1Char('0'));
    const int widths[] = {icon + 4 + fm.horizontalAdvance(QStringLiteral("0000000")),
                          fm.horizontalAdvance(bet),
                          fm.horizontalAdvance(QStringLiteral("(01)(01)(01)") + bet.left(11)),
                          fm.horizontalAdvance(QStringLiteral("中 12 场"))};
    QHeaderView* header = lvwQuery_->horizontalHeader();
    for (int c = 0; c < 4; ++c)
        lvwQuery_->setColumnWidth(c, std::max(header->sectionSizeHint(c), widths[c] + margin));
}

void TfrmBaseShotQuery::LoadIssues() {
    // Without the blocker, clear and each addItem would fire IssueChanged. Without a database the
    // box stays empty and findText gives -1, which leaves nothing selected.
    const QSignalBlocker block(cbxIssue_);
    cbxIssue_->clear();
    if (Workbench().Db)
        for (const std::string& issue : SplitLines(TLotIssue(*Workbench().Db).GetIssueList(true)))
            cbxIssue_->addItem(QText(issue));
    cbxIssue_->setCurrentIndex(cbxIssue_->findText(QText(Workbench().CurrentIssue)));
}

void TfrmBaseShotQuery::IssueChanged() {
    // Cleared first so that a failed lookup or an empty issue shows "未知" rather than the previous
    // issue's amounts.
    bonuses_ = {};
    const QString issue = cbxIssue_->currentText();
    TLotIssueInfo info;
    if (!issue.isEmpty() && Workbench().Db &&
        TLotIssue(*Workbench().Db).GetIssueInfo(issue.toStdString(), info, false)) {
        bonuses_ = ShotBonusesOf(info);
        const std::string result = Trim(info.Result);
        // Only a result longer than kDrawnResultLength counts as drawn and replaces the query
        // code; an undrawn issue leaves the typed code as it is.
        if (result.size() > static_cast<size_t>(kDrawnResultLength)) SetQueryCode(QText(result));
    }
    // For example, a prize of 500000 shows as "500000 元", and no prize shows the unknown text.
    auto amount = [](std::optional<int32_t> bonus) {
        return bonus ? QString::number(*bonus) + QStringLiteral(" 元") : QText(kShotBonusUnknown);
    };
    lblHisBonus_->setText(amount(bonuses_.Bonus1) + QStringLiteral("\r\n") +
                          amount(bonuses_.Bonus2));
}

QString TfrmBaseShotQuery::Info() const {
    return stpInfo_->text();
}

void TfrmBaseShotQuery::Query() {
    // Checks run in this order: a store without bets, then a code that is not 14 characters of
    // "#*013". Both return before Results is touched.
    if (const auto refusal = TShotQuery::StoreRefusal(Current()); !refusal.empty()) {
        TMessageBox::ShowInformation(this, QText(refusal));
        return;
    }
    // This check is also what lets RunQuery dereference the parsed code without testing it.
    if (!QueryCodeBin(GetQueryCode().toStdString())) {
        TMessageBox::ShowWarning(this, QText(kMsgShotBadCode));
        return;
    }
    // The old rows are cleared and shown as gone before Prepare rewrites the table's levels, so
    // the view never pairs old rows with new levels.
    query_.Results.clear();
    model_->Reload();
    query_.Prepare(cbxFW1_->currentText().toInt(), cbxFW2_->currentText().toInt(), bonuses_);
    const QString message = RunQuery();
    model_->Reload();
    // Compound records are as wide as they are.
    const int sourceWidth = lvwQuery_->columnWidth(2);
    lvwQuery_->resizeColumnToContents(2);
    lvwQuery_->setColumnWidth(2, std::max(sourceWidth, lvwQuery_->columnWidth(2)));
    stpInfo_->setText(message);
    TMessageBox::ShowInformation(this, message);
}

bool TfrmBaseShotQuery::ExportQueryTo(const QString& file) {
    std::string message;
    // The query writes the file and fills message only on failure. On success the saved text ends
    // in CR LF, which puts the file name on its own line.
    if (!query_.ExportQuery(file.toStdString(), message)) {
        TMessageBox::ShowWarning(this, QText(message));
        return false;
    }
    TMessageBox::ShowInformation(this, QText(kMsgShotSaved) + file);
    return true;
}

bool TfrmBaseShotQuery::ExportBetsTo(const QString& file) {
    std::string message;
    if (!query_.ExportBets(file.toStdString(), message)) {
        TMessageBox::ShowWarning(this, QText(message));
        return false;
    }
    TMessageBox::ShowInformation(this, QText(kMsgShotSaved) + file);
    return true;
}

void TfrmBaseShotQuery::AskExportQuery() {
    // A run that only counted its winners (ResultsDropped) also leaves Results empty, so it is
    // refused here as well.
    if (query_.Results.empty()) {
        TMessageBox::ShowWarning(this, QText(kMsgShotEmptyList));
        return;
    }
    // The chosen filter gives a bare name its extension.
    const QString name =
        TFileDialog::Save(this, QString(), UserFolder(),
                          QText(Workbench().CurrentIssue) + QStringLiteral("中奖查询结果"),
                          QtFilter(kShotQueryFilter).split(QStringLiteral(";;")),
                          QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n"));
    if (!name.isEmpty()) ExportQueryTo(name);
}

void TfrmBaseShotQuery::AskExportBets() {
    if (query_.Results.empty()) {
        TMessageBox::ShowWarning(this, QText(kMsgShotEmptyList));
        return;
    }
    const QString name =
        AskSaveFile(QtFilter(kShotBetsFilter),
                    QText(Workbench().CurrentIssue) + QStringLiteral("中奖查询投注结果.txt"),
                    QStringLiteral("txt"));
    if (!name.isEmpty()) ExportBetsTo(name);
}

TfrmShotQuery::TfrmShotQuery(TWorkbench& workbench, QWidget* parent)
    : TfrmBaseShotQuery(workbench, QString::fromLatin1(kSection), QStringLiteral("中奖查询"),
                        parent) {
    // The code entry is a line edit above the chip boxes. The line can hold "#", which the boxes
    // cannot; it is built before BuildLayout, which places it.
    auto* entry = new QWidget(this);
    auto* box = new QVBoxLayout(entry);
    box->setContentsMargins(0, 0, 0, 0);
    fraChip_ = new TfraLotDsChip(entry);
    fraChip_->setObjectName(QStringLiteral("fraChip"));
    edtAChip_ = new QLineEdit(entry);
    edtAChip_->setObjectName(QStringLiteral("edtAChip"));
    box->addWidget(edtAChip_);
    box->addWidget(fraChip_);
    box->addStretch();
    BuildLayout(entry);
    // The boxes get the current issue's matches, and the line then starts from the boxes' pattern.
    if (workbench.Db)
        fraChip_->SetIssueMatches(TLotIssue(*workbench.Db).GetMatches(workbench.CurrentIssue));
    edtAChip_->setText(fraChip_->Pattern());
    connect(edtAChip_, &QLineEdit::textEdited, this, &TfrmShotQuery::CodeTyped);
    connect(fraChip_, &TfraLotChipBase::changed, this, &TfrmShotQuery::BoxesChanged);
}

bool TfrmShotQuery::BuildPrizeTable() {
    query_.Table = BuildShotPrizeTable();
    return true;
}

QString TfrmShotQuery::GetQueryCode() const {
    // The line holds "#" too, which the boxes have no item for.
    return edtAChip_->text();
}

void TfrmShotQuery::SetQueryCode(const QString& code) {
    // Trimmed text takes the same path as typing, so it is cleaned and the boxes follow.
    CodeTyped(code.trimmed());
}

void TfrmShotQuery::CodeTyped(const QString& text) {
    // Cleaning keeps only "#*013" and at most 14 characters. syncing_ stays set while the boxes
    // are updated, so the changed signal they emit does not write their pattern back over the line
    // and lose any "#".
    const QString code = QText(CleanQueryCode(text.toStdString()));
    syncing_ = true;
    edtAChip_->setText(code);
    edtAChip_->setCursorPosition(static_cast<int>(code.size()));
    fraChip_->SetPattern(code);
    syncing_ = false;
}

void TfrmShotQuery::BoxesChanged() {
    // Only edits in the boxes themselves reach past this test; the line then follows the boxes.
    if (syncing_) return;
    edtAChip_->setText(fraChip_->Pattern());
}

QString TfrmShotQuery::RunQuery() {
    // Query has already checked the code, so the optional always holds a value here.
    const TBinChipF code = *QueryCodeBin(GetQueryCode().toStdString());
    const TChipStream& store = Current();
    Run([&](TProgress* progress) {
        // Run's cancel result is not used: Summary reports whatever was counted until then.
        query_.Run(store, code, progress);
        return TOpResult::Done();
    });
    return QText(query_.Summary());
}

// The work below runs on the first show only. The issues are loaded and the current one is
// applied, which may set its drawn result as the code; then the code saved at the last close is
// offered.
void TfrmShotQuery::showEvent(QShowEvent* event) {
    TfrmBaseShotQuery::showEvent(event);
    if (shown_) return;
    shown_ = true;
    LoadIssues();
    IssueChanged();
    const QString last = QText(Workbench().Config->ReadString(kSection, kLastChip, ""));
    if (last.isEmpty() || last == GetQueryCode()) return;
    TLotIssueInfo info;
    const bool drawn = Workbench().Db &&
                       TLotIssue(*Workbench().Db)
                           .GetIssueInfo(cbxIssue_->currentText().toStdString(), info, false) &&
                       Trim(info.Result).size() > static_cast<size_t>(kDrawnResultLength);
    // When the issue is not drawn, the saved code is taken without asking; otherwise Yes takes the
    // saved code and No keeps the drawn result.
    if (!drawn ||
        TMessageBox::YesNo(
            this, QStringLiteral("您上次录入的查询号码跟当前期开奖号码不相同，要继续导入吗？"
                                 "\r\n\r\n[是] 继续导入您上次录入的查询号码\r\n[否] "
                                 "导入当前期开奖号码（第") +
                      QText(Workbench().CurrentIssue) + QStringLiteral("期）")))
        SetQueryCode(last);
}

void TfrmShotQuery::done(int result) {
    // The code is written before the list is cleared, and Reload after clearing keeps the view
    // from reading rows that are gone.
    Workbench().Config->WriteString(kSection, kLastChip, GetQueryCode().toStdString());
    query_.Results.clear();
    model_->Reload();
    TfrmBaseShotQuery::done(result);
}

} // namespace velquor
