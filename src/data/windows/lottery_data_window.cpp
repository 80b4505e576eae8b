/*
 * The lottery data window, with four tabs: issues and draw results, the match table of an issue,
 * an issue's odds, and the media tips of an issue. Each tab reads through TLotIssue or
 * TLotteryDataView and writes through the TLotteryData object, which is made only when the
 * database is open. Tell reports the TDataAction each write returns. The issue grid feeds the
 * issue lists of the other three tabs, so adding, deleting, clearing and importing issues reload
 * the grid and then RefreshIssueLists, which reloads each tab for its chosen issue. The picker
 * functions at the end open the window on one tab with an OK button and return what the user left
 * in it.
 */
#include "data/windows/lottery_data_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/workbench.h"
#include "bets/windows/chip_edit_window.h"
#include "data/draw_records.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/windows/data_window_base.h"
#include "data/windows/match_query_window.h"
#include "data/windows/pl_edit_window.h"
#include "ui/file_dialog.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// The base class shows this on the first show; it is also the tooltip of the disabled tabs.
constexpr char kNoDatabase[] = "对不起，彩票数据库没有打开，无法维护彩票数据！";

// A right-aligned field of at most 12 characters, wide enough for ten digits plus a margin. The
// money and count fields keep their text as typed; the engine parses it.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaxLength(12);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return edit;
}

// The date goes through its yyyy-MM-dd text so that TextToDayNumber can give the day number that
// TIssueFields::EndTime holds; day starts at 0.
double DayNumberOf(const QDate& date) {
    double day = 0;
    TextToDayNumber(ToUtf8(date.toString(QStringLiteral("yyyy-MM-dd"))), day);
    return day;
}

// The cells of the odds grid take digits and one ".".
class TOddsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each editor carries the object name edtOddsCell, which CommitOddsCell searches for to commit
    // an editor that is still open.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtOddsCell"));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every change passes through FilterOddsInput. When the filter strips something, the text
        // is replaced and the cursor goes back to where it was, but no further than the end of the
        // kept text. Example: if the filter turns "2.5." into "2.5", a cursor at 4 moves back to
        // 3.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            const QString kept = FromUtf8(TLotteryDataView::FilterOddsInput(ToUtf8(text)));
            if (kept == text) return;
            const int at = std::min<int>(edit->cursorPosition(), static_cast<int>(kept.size()));
            edit->setText(kept);
            edit->setCursorPosition(at);
        });
        return edit;
    }
};

} // namespace

TfrmLotteryData::TfrmLotteryData(TWorkbench& workbench, QWidget* parent)
    : TfrmDataBase(workbench, parent, QStringLiteral("frmLotteryData"), kNoDatabase) {
    setWindowTitle(QStringLiteral("彩票数据维护"));
    // data_ makes every write, and it exists only when the database is open; each action below
    // returns early without it.
    if (db_) data_ = std::make_unique<TLotteryData>(*db_);

    pcData_ = new QTabWidget(this);
    pcData_->setObjectName(QStringLiteral("pcData"));
    // SetPage and Page use these tab indexes, in this order.
    pcData_->addTab(BuildIssuePage(), QStringLiteral(" 彩票期号与开奖 "));
    pcData_->addTab(BuildMatchPage(), QStringLiteral(" 对阵表编辑 "));
    pcData_->addTab(BuildOddsPage(), QStringLiteral(" 胜负赔率数据 "));
    pcData_->addTab(BuildMediaPage(), QStringLiteral(" 媒体推荐投注 "));

    auto* lottery = new QLabel(FromUtf8(LotteryInfo.LotteryName), this);
    lottery->setObjectName(QStringLiteral("lblLotteryName"));
    QFont bold = lottery->font();
    bold.setBold(true);
    lottery->setFont(bold);
    btnOk_ = DataButton(this, "btnOk", "确 定");
    // Hidden in the window opened for maintenance; the pickers show it through SetOkVisible.
    btnOk_->setVisible(false);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    auto* close = DataButton(this, "btnClose", "关 闭");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lottery);
    bottom->addStretch(1);
    bottom->addWidget(btnOk_);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcData_, 1);
    layout->addLayout(bottom);

    if (db_) {
        // The grid is filled first, then the issue lists of the other tabs. Then the workbench's
        // current issue is chosen in those lists if they hold it.
        ReloadIssues();
        RefreshIssueLists();
        const QString current = QString::fromStdString(workbench_.CurrentIssue);
        if (!current.isEmpty()) SelectIssue(current);
    } else {
        // Without a database the tabs are disabled and stay empty.
        pcData_->setEnabled(false);
        pcData_->setToolTip(QString::fromUtf8(kNoDatabase));
    }

    // 860 × 640 is the first size; RestoreSize then applies the size saved under the window's
    // object name.
    RestoreSize(QSize(860, 640));
}

TfrmLotteryData::~TfrmLotteryData() = default;

// ---- building ----------------------------------------------------------------

QComboBox* TfrmLotteryData::NewIssueBox(QWidget* parent, const char* name) {
    // A minimum contents length of 9 keeps the closed box wide enough for an issue number; twenty
    // items show when it opens.
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumContentsLength(9);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(20);
    return box;
}

QWidget* TfrmLotteryData::BuildIssuePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabIssue"));

    // The columns follow the TIssueRow fields in the order ReloadIssues fills them.
    grdIssue_ = new QTableWidget(0, 8, page);
    grdIssue_->setObjectName(QStringLiteral("grdIssue"));
    grdIssue_->setHorizontalHeaderLabels({QStringLiteral("彩票期号"), QStringLiteral("开奖日期"),
                                          QStringLiteral("开奖结果"), QStringLiteral("销售金额"),
                                          QStringLiteral("一等奖"), QStringLiteral("奖金"),
                                          QStringLiteral("二等奖"), QStringLiteral("奖金")});
    grdIssue_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIssue_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only; changes go through the fields and buttons below it.
    grdIssue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIssue_->setAlternatingRowColors(true);
    grdIssue_->verticalHeader()->setVisible(false);
    grdIssue_->verticalHeader()->setDefaultSectionSize(grdIssue_->fontMetrics().height() + 8);
    grdIssue_->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fm = grdIssue_->fontMetrics();
    // Each width is taken from a sample of the column's widest expected text; the loop below adds
    // 16 pixels.
    const int widths[] = {fm.horizontalAdvance(QStringLiteral("20040010")),
                          fm.horizontalAdvance(QStringLiteral("2004-01-010")),
                          fm.horizontalAdvance(QStringLiteral("33333333333333")),
                          fm.horizontalAdvance(QStringLiteral("销售金额000000")),
                          fm.horizontalAdvance(QStringLiteral("一等奖00")),
                          fm.horizontalAdvance(QStringLiteral("000000000")),
                          fm.horizontalAdvance(QStringLiteral("二等奖00")),
                          fm.horizontalAdvance(QStringLiteral("000000000"))};
    for (int c = 0; c < 8; ++c) grdIssue_->setColumnWidth(c, widths[c] + 16);
    // Only the new row of currentCellChanged is used; moving the selection copies that row into
    // the fields.
    connect(grdIssue_, &QTableWidget::currentCellChanged, this,
            [this](int row) { FillIssueFields(row); });

    cbxYear_ = new QComboBox(page);
    cbxYear_->setObjectName(QStringLiteral("cbxYear"));
    cbxYear_->setEditable(true);
    // NoInsert keeps typed years out of the list. The validator allows up to four digits, and the
    // list runs from the current year down to TLotteryDataView::kFirstYear.
    cbxYear_->setInsertPolicy(QComboBox::NoInsert);
    cbxYear_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), cbxYear_));
    for (int y = QDate::currentDate().year(); y >= TLotteryDataView::kFirstYear; --y)
        cbxYear_->addItem(QString::number(y));
    cbxSerial_ = new QComboBox(page);
    cbxSerial_->setObjectName(QStringLiteral("cbxSerial"));
    cbxSerial_->setEditable(true);
    cbxSerial_->setInsertPolicy(QComboBox::NoInsert);
    cbxSerial_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), cbxSerial_));
    cbxSerial_->setMaxVisibleItems(20);
    // Serials are padded to three digits up to TLotteryDataView::kLastSerial; for example, 7 is
    // listed as 007.
    for (int n = 1; n <= TLotteryDataView::kLastSerial; ++n)
        cbxSerial_->addItem(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    for (QComboBox* box : {cbxYear_, cbxSerial_})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);

    dtpEndTime_ = new QDateEdit(QDate::currentDate(), page);
    dtpEndTime_->setObjectName(QStringLiteral("dtpEndTime"));
    dtpEndTime_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpEndTime_->setCalendarPopup(true);

    edtResult_ = new QLineEdit(page);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edtResult_->setMinimumWidth(
        QFontMetrics(edtResult_->font()).horizontalAdvance(QStringLiteral("33333333333333")) + 16);
    edtResult_->setToolTip(QStringLiteral("14 场的赛果：3、1、0，* 表示任意，# 表示无"));
    // On every change the filtered text replaces the typed one and the cursor moves to its end,
    // even when the typing was in the middle.
    connect(edtResult_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = FromUtf8(TLotteryData::FilterResultInput(ToUtf8(text)));
        if (kept != text) edtResult_->setText(kept);
        edtResult_->setCursorPosition(static_cast<int>(kept.size()));
    });

    // The five figure fields send their text as it stands; TLotteryData parses it, and a bad sales
    // value comes back as SaleFieldWrong.
    edtSale_ = NumberField(page, "edtSale");
    edtCount1_ = NumberField(page, "edtCount1");
    edtBonus1_ = NumberField(page, "edtBonus1");
    edtCount2_ = NumberField(page, "edtCount2");
    edtBonus2_ = NumberField(page, "edtBonus2");

    auto* fields = new QGroupBox(QStringLiteral("本期数据"), page);
    fields->setObjectName(QStringLiteral("grpIssue"));
    auto* form = new QGridLayout(fields);
    form->setHorizontalSpacing(8);
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(cbxYear_);
    issueRow->addWidget(BuddyLabel(fields, QStringLiteral("年")));
    issueRow->addWidget(cbxSerial_);
    issueRow->addWidget(BuddyLabel(fields, QStringLiteral("期")));
    // The & in each label gives an Alt shortcut that moves focus to the label's buddy.
    form->addWidget(BuddyLabel(fields, QStringLiteral("彩票期号(&Y)："), cbxYear_), 0, 0);
    form->addLayout(issueRow, 0, 1);
    form->addWidget(BuddyLabel(fields, QStringLiteral("开奖日期(&D)："), dtpEndTime_), 0, 2);
    form->addWidget(dtpEndTime_, 0, 3);
    form->addWidget(BuddyLabel(fields, QStringLiteral("开奖结果(&R)："), edtResult_), 0, 4);
    form->addWidget(edtResult_, 0, 5);
    form->addWidget(BuddyLabel(fields, QStringLiteral("销售金额(&M)："), edtSale_), 1, 0);
    form->addWidget(edtSale_, 1, 1);
    form->addWidget(BuddyLabel(fields, QStringLiteral("一等奖注数："), edtCount1_), 1, 2);
    form->addWidget(edtCount1_, 1, 3);
    form->addWidget(BuddyLabel(fields, QStringLiteral("一等奖奖金："), edtBonus1_), 1, 4);
    form->addWidget(edtBonus1_, 1, 5);
    form->addWidget(BuddyLabel(fields, QStringLiteral("二等奖注数："), edtCount2_), 2, 2);
    form->addWidget(edtCount2_, 2, 3);
    form->addWidget(BuddyLabel(fields, QStringLiteral("二等奖奖金："), edtBonus2_), 2, 4);
    form->addWidget(edtBonus2_, 2, 5);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setColumnStretch(5, 1);

    auto* add = DataButton(page, "btnAddIssue", "添加");
    auto* save = DataButton(page, "btnSaveIssue", "保存");
    auto* del = DataButton(page, "btnDeleteIssue", "删除");
    auto* clear = DataButton(page, "btnClearIssues", "清空");
    auto* import = DataButton(page, "btnImportRecords", "导入");
    auto* exportRecords = DataButton(page, "btnExportRecords", "导出开奖记录");
    auto* exportCodes = DataButton(page, "btnExportCodes", "导出开奖号码");
    import->setToolTip(QStringLiteral("从开奖记录文件导入数据库中还没有的期号"));
    connect(add, &QPushButton::clicked, this, &TfrmLotteryData::AddIssue);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveIssue);
    connect(del, &QPushButton::clicked, this, &TfrmLotteryData::DeleteIssue);
    connect(clear, &QPushButton::clicked, this, &TfrmLotteryData::ClearIssues);
    connect(import, &QPushButton::clicked, this, &TfrmLotteryData::ImportRecords);
    // Both exports share one slot; the flag chooses between the codes alone and the full records.
    connect(exportRecords, &QPushButton::clicked, this, [this] { ExportRecords(false); });
    connect(exportCodes, &QPushButton::clicked, this, [this] { ExportRecords(true); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, save, del, clear}) buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {import, exportRecords, exportCodes}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grdIssue_, 1);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmLotteryData::BuildMatchPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabMatch"));
    cbxMatchIssue_ = NewIssueBox(page, "cbxMatchIssue");
    lblMatchEndTime_ = new QLabel(page);
    lblMatchEndTime_->setObjectName(QStringLiteral("lblMatchEndTime"));
    // currentIndexChanged passes an index that LoadMatchTable does not take; the method reads the
    // box's text itself.
    connect(cbxMatchIssue_, &QComboBox::currentIndexChanged, this,
            &TfrmLotteryData::LoadMatchTable);
    auto* top = new QHBoxLayout;
    top->addWidget(BuddyLabel(page, QStringLiteral("彩票期号(&I)："), cbxMatchIssue_));
    top->addWidget(cbxMatchIssue_);
    top->addSpacing(12);
    top->addWidget(lblMatchEndTime_);
    top->addStretch(1);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(6);
    rows->setVerticalSpacing(3);
    rows->addWidget(BuddyLabel(page, QStringLiteral("场次")), 0, 0, Qt::AlignCenter);
    rows->addWidget(BuddyLabel(page, QStringLiteral("主队")), 0, 1, Qt::AlignCenter);
    rows->addWidget(BuddyLabel(page, QStringLiteral("客队")), 0, 3, Qt::AlignCenter);
    rows->addWidget(BuddyLabel(page, QStringLiteral("比赛编号")), 0, 4, Qt::AlignCenter);
    // Grid row 0 holds the column titles, so match m (counting from 0) sits on grid row m + 1, and
    // column 2 holds the "VS" label.
    for (int m = 0; m < kMatches; ++m) {
        const int r = m + 1;
        auto* number = BuddyLabel(page, QString::number(m + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(number, r, 0);
        edtHost_[m] = new QLineEdit(page);
        edtHost_[m]->setObjectName(QStringLiteral("edtHost%1").arg(m + 1));
        edtVisit_[m] = new QLineEdit(page);
        edtVisit_[m]->setObjectName(QStringLiteral("edtVisit%1").arg(m + 1));
        for (QLineEdit* e : {edtHost_[m], edtVisit_[m]}) {
            e->setMaxLength(50);
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("圣埃蒂安纳")) +
                               16);
        }
        // The match id starts at "0", the same value LoadMatchTable writes for no match; the
        // validator allows up to nine digits.
        edtMatchId_[m] = new QLineEdit(QStringLiteral("0"), page);
        edtMatchId_[m]->setObjectName(QStringLiteral("edtMatchId%1").arg(m + 1));
        edtMatchId_[m]->setAlignment(Qt::AlignRight);
        edtMatchId_[m]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtMatchId_[m]));
        edtMatchId_[m]->setFixedWidth(
            edtMatchId_[m]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        auto* pick = NewButton(page, "", QStringLiteral("选择"), false);
        pick->setObjectName(QStringLiteral("btnPick%1").arg(m + 1));
        pick->setToolTip(QStringLiteral("从比赛信息中选择第 %1 场的比赛").arg(m + 1));
        // m is captured by value, so each button picks for its own row.
        connect(pick, &QPushButton::clicked, this, [this, m] { PickMatchRow(m); });
        rows->addWidget(edtHost_[m], r, 1);
        rows->addWidget(BuddyLabel(page, QStringLiteral("VS")), r, 2, Qt::AlignCenter);
        rows->addWidget(edtVisit_[m], r, 3);
        rows->addWidget(edtMatchId_[m], r, 4);
        rows->addWidget(pick, r, 5);
    }
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);

    auto* note =
        new QLabel(QStringLiteral("提示：请尽量用“选择”从比赛信息中选取每场比赛；找不到该场比赛时，"
                                  "请按系统中的球队名称输入主队和客队。"),
                   page);
    note->setObjectName(QStringLiteral("lblMatchNote"));
    note->setWordWrap(true);

    auto* refresh = DataButton(page, "btnMatchRefresh", "刷新");
    auto* save = DataButton(page, "btnMatchSave", "保存");
    auto* del = DataButton(page, "btnMatchDelete", "删除");
    connect(refresh, &QPushButton::clicked, this, &TfrmLotteryData::LoadMatchTable);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveMatchTable);
    connect(del, &QPushButton::clicked, this, &TfrmLotteryData::DeleteMatchTable);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {refresh, save, del}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(rows);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmLotteryData::BuildOddsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabOdds"));
    cbxOddsIssue_ = NewIssueBox(page, "cbxOddsIssue");
    lblOddsEndTime_ = new QLabel(page);
    lblOddsEndTime_->setObjectName(QStringLiteral("lblOddsEndTime"));
    connect(cbxOddsIssue_, &QComboBox::currentIndexChanged, this, &TfrmLotteryData::LoadOdds);
    auto* top = new QHBoxLayout;
    top->addWidget(BuddyLabel(page, QStringLiteral("彩票期号(&I)："), cbxOddsIssue_));
    top->addWidget(cbxOddsIssue_);
    top->addSpacing(12);
    top->addWidget(lblOddsEndTime_);
    top->addStretch(1);

    grdOdds_ = new QTableWidget(kMatches, 3, page);
    grdOdds_->setObjectName(QStringLiteral("grdOdds"));
    grdOdds_->setHorizontalHeaderLabels(
        {QStringLiteral("主胜"), QStringLiteral("平"), QStringLiteral("客胜")});
    // The delegate's editors filter what is typed into a cell.
    grdOdds_->setItemDelegate(new TOddsDelegate(grdOdds_));
    grdOdds_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOdds_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    grdOdds_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdOdds_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdOdds_->verticalHeader()->setDefaultSectionSize(grdOdds_->fontMetrics().height() + 8);
    grdOdds_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every cell gets an item here, so the later code can call item(r, c)->setText with no null
    // test.
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdOdds_->setItem(r, c, item);
        }
    // These titles carry no team names; LoadOdds replaces them once an issue is loaded.
    const auto titles = TLotteryDataView::OddsRowTitles({});
    for (int r = 0; r < kMatches; ++r)
        grdOdds_->setVerticalHeaderItem(r, new QTableWidgetItem(FromUtf8(titles[r])));
    // Tall enough to show the header and every match row without scrolling.
    grdOdds_->setMinimumHeight(grdOdds_->horizontalHeader()->sizeHint().height() +
                               kMatches * grdOdds_->verticalHeader()->defaultSectionSize() + 4);

    auto* refresh = DataButton(page, "btnOddsRefresh", "刷新");
    auto* save = DataButton(page, "btnOddsSave", "保存");
    auto* del = DataButton(page, "btnOddsDelete", "删除");
    auto* import = DataButton(page, "btnOddsImport", "导入文件");
    auto* exportFile = DataButton(page, "btnOddsExport", "保存文件");
    auto* editOdds = DataButton(page, "btnOddsEdit", "赔率编辑");
    // The open cell editor is committed first so that its text is part of OddsText. On OK the
    // editor's odds are split back into cells at index r × 3 + c; for example, row 1, column 1 is
    // cell 4.
    connect(editOdds, &QPushButton::clicked, this, [this] {
        CommitOddsCell();
        TfrmPLEdit editor(workbench_, this);
        editor.SetOdds({}, ToUtf8(OddsText()));
        if (editor.exec() != QDialog::Accepted) return;
        const TOddsCells cells = TLotteryDataView::OddsCells(editor.Odds());
        for (int r = 0; r < kMatches; ++r)
            for (int c = 0; c < 3; ++c) grdOdds_->item(r, c)->setText(FromUtf8(cells[r * 3 + c]));
    });
    connect(refresh, &QPushButton::clicked, this, &TfrmLotteryData::LoadOdds);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveOdds);
    connect(del, &QPushButton::clicked, this, &TfrmLotteryData::DeleteOdds);
    connect(import, &QPushButton::clicked, this, &TfrmLotteryData::ImportOddsFile);
    connect(exportFile, &QPushButton::clicked, this, &TfrmLotteryData::ExportOddsFile);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {import, exportFile, editOdds}) buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {refresh, save, del}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(grdOdds_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmLotteryData::BuildMediaPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabMedia"));
    cbxMediaIssue_ = NewIssueBox(page, "cbxMediaIssue");
    lblMediaIssue_ = new QLabel(page);
    lblMediaIssue_->setObjectName(QStringLiteral("lblMediaIssue"));
    connect(cbxMediaIssue_, &QComboBox::currentIndexChanged, this, &TfrmLotteryData::LoadMediaTips);
    auto* top = new QHBoxLayout;
    top->addWidget(BuddyLabel(page, QStringLiteral("彩票期号(&I)："), cbxMediaIssue_));
    top->addWidget(cbxMediaIssue_);
    top->addSpacing(12);
    top->addWidget(lblMediaIssue_);
    top->addStretch(1);

    lstMedia_ = new QTreeWidget(page);
    lstMedia_->setObjectName(QStringLiteral("lstMedia"));
    lstMedia_->setColumnCount(2);
    lstMedia_->setHeaderLabels({QStringLiteral("媒体名称"), QStringLiteral("预测结果")});
    lstMedia_->setRootIsDecorated(false);
    lstMedia_->setUniformRowHeights(true);
    lstMedia_->setAlternatingRowColors(true);
    // Extended selection lets the user delete several tips at once; a double-click edits one.
    lstMedia_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstMedia_->setColumnWidth(
        0, lstMedia_->fontMetrics().horizontalAdvance(QStringLiteral("中国体彩网_000000")) + 24);
    connect(lstMedia_, &QTreeWidget::itemDoubleClicked, this, &TfrmLotteryData::EditMediaTip);

    auto* add = DataButton(page, "btnMediaAdd", "添加");
    auto* edit = DataButton(page, "btnMediaEdit", "编辑");
    auto* del = DataButton(page, "btnMediaDelete", "删除");
    auto* clear = DataButton(page, "btnMediaClear", "清空");
    auto* exportFile = DataButton(page, "btnMediaExport", "导出");
    connect(add, &QPushButton::clicked, this, &TfrmLotteryData::AddMediaTip);
    connect(edit, &QPushButton::clicked, this, &TfrmLotteryData::EditMediaTip);
    connect(del, &QPushButton::clicked, this, &TfrmLotteryData::DeleteMediaTips);
    connect(clear, &QPushButton::clicked, this, &TfrmLotteryData::ClearMediaTips);
    connect(exportFile, &QPushButton::clicked, this, &TfrmLotteryData::ExportMediaTips);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit, del, clear}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(exportFile);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(lstMedia_, 1);
    layout->addLayout(buttons);
    return page;
}

// ---- window ------------------------------------------------------------------

void TfrmLotteryData::SetPage(int page) {
    // A page out of range is ignored and the current tab stays.
    if (page >= 0 && page < pcData_->count()) pcData_->setCurrentIndex(page);
}

int TfrmLotteryData::Page() const {
    return pcData_->currentIndex();
}

void TfrmLotteryData::SetOkVisible(bool on) {
    // As the default button, OK takes the Enter key.
    btnOk_->setVisible(on);
    btnOk_->setDefault(on);
}

void TfrmLotteryData::SelectIssue(const QString& issue) {
    // Each box is set only if it lists the issue; when the index changes, the box loads its tab
    // for that issue.
    for (QComboBox* box : {cbxMatchIssue_, cbxOddsIssue_, cbxMediaIssue_}) {
        const int at = box->findText(issue.trimmed());
        if (at >= 0) box->setCurrentIndex(at);
    }
}

QString TfrmLotteryData::ChosenIssue(const QComboBox* box) const {
    // Every issue read from a box is trimmed; an empty box gives an empty text, which the actions
    // treat as no issue chosen.
    return box->currentText().trimmed();
}

QString TfrmLotteryData::UserFolder() const {
    // The options' default chip folder is the starting folder of the record dialogs.
    return QString::fromStdString(workbench_.Options.DefaultChipDir.string());
}

void TfrmLotteryData::Tell(const TDataAction& action, std::string_view fallback) {
    // The action's own message comes first, and the fallback is used only when that message is
    // empty. Nothing is shown when both are empty.
    const std::string& message = action.Message.empty() ? std::string(fallback) : action.Message;
    if (message.empty()) return;
    if (action.Done)
        TMessageBox::ShowInformation(this, FromUtf8(message));
    else
        TMessageBox::ShowWarning(this, FromUtf8(message));
}

void TfrmLotteryData::RefreshIssueLists() {
    if (!db_) return;
    QStringList issues;
    for (const auto& issue : TLotteryDataView::IssueList(TLotIssue(*db_)))
        issues << QString::fromStdString(issue);
    // Signals are blocked while each box is refilled, so clear and addItems do not load the tab
    // several times; the tab is loaded once afterwards. The chosen issue stays chosen while it is
    // still listed. Otherwise indexOf gives -1 and max turns it into 0, the first issue. An empty
    // list leaves the index at -1.
    for (QComboBox* box : {cbxMatchIssue_, cbxOddsIssue_, cbxMediaIssue_}) {
        const QString chosen = box->currentText();
        {
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(issues);
            box->setCurrentIndex(std::max<int>(0, static_cast<int>(issues.indexOf(chosen))));
            if (issues.isEmpty()) box->setCurrentIndex(-1);
        }
        if (box == cbxMatchIssue_) LoadMatchTable();
        if (box == cbxOddsIssue_) LoadOdds();
        if (box == cbxMediaIssue_) LoadMediaTips();
    }
}

// ---- page 1: issues and draw results -----------------------------------------

void TfrmLotteryData::ReloadIssues() {
    if (!db_) return;
    // The current row is kept by position and clamped. Example: with 10 rows after the reload, a
    // kept row 12 becomes 9, and -1 becomes 0.
    const int keep = grdIssue_->currentRow();
    issueRows_ = TLotteryDataView::ListIssues(*db_);
    // The blocker lasts to the end of the function, so setCurrentCell does not call
    // FillIssueFields; the call below does that once.
    const QSignalBlocker quiet(grdIssue_);
    grdIssue_->clearContents();
    grdIssue_->setRowCount(static_cast<int>(issueRows_.size()));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < static_cast<int>(issueRows_.size()); ++r) {
        const TIssueRow& row = issueRows_[r];
        grdIssue_->setItem(r, 0, ReadOnlyCell(QString::fromStdString(row.LotIssue)));
        grdIssue_->setItem(r, 1, ReadOnlyCell(QString::fromStdString(row.EndTime)));
        grdIssue_->setItem(r, 2, ReadOnlyCell(QString::fromStdString(row.Result)));
        grdIssue_->setItem(r, 3,
                           ReadOnlyCell(FromUtf8(TLotteryDataView::FigureText(row.Sale)), right));
        grdIssue_->setItem(r, 4,
                           ReadOnlyCell(FromUtf8(TLotteryDataView::FigureText(row.Count1)), right));
        grdIssue_->setItem(r, 5,
                           ReadOnlyCell(FromUtf8(TLotteryDataView::FigureText(row.Bonus1)), right));
        grdIssue_->setItem(r, 6,
                           ReadOnlyCell(FromUtf8(TLotteryDataView::FigureText(row.Count2)), right));
        grdIssue_->setItem(r, 7,
                           ReadOnlyCell(FromUtf8(TLotteryDataView::FigureText(row.Bonus2)), right));
    }
    const int rows = grdIssue_->rowCount();
    const int row = rows == 0 ? -1 : std::clamp(keep, 0, rows - 1);
    if (row >= 0) grdIssue_->setCurrentCell(row, 0);
    // With no rows, row is -1 and FillIssueFields leaves the fields as they were.
    FillIssueFields(row);
}

void TfrmLotteryData::FillIssueFields(int row) {
    if (row < 0 || row >= static_cast<int>(issueRows_.size())) return;
    const TIssueRow& r = issueRows_[row];
    cbxYear_->setEditText(FromUtf8(TLotteryDataView::IssueYear(r.LotIssue)));
    cbxSerial_->setEditText(FromUtf8(TLotteryDataView::IssueSerial(r.LotIssue)));
    const QDate end =
        QDate::fromString(QString::fromStdString(r.EndTime), QStringLiteral("yyyy-MM-dd"));
    // A draw date that is not in yyyy-MM-dd form shows as today's date.
    dtpEndTime_->setDate(end.isValid() ? end : QDate::currentDate());
    edtResult_->setText(QString::fromStdString(r.Result));
    edtSale_->setText(FromUtf8(TLotteryDataView::FigureText(r.Sale)));
    edtCount1_->setText(FromUtf8(TLotteryDataView::FigureText(r.Count1)));
    edtBonus1_->setText(FromUtf8(TLotteryDataView::FigureText(r.Bonus1)));
    edtCount2_->setText(FromUtf8(TLotteryDataView::FigureText(r.Count2)));
    edtBonus2_->setText(FromUtf8(TLotteryDataView::FigureText(r.Bonus2)));
}

bool TfrmLotteryData::GatherIssueFields(TIssueFields& f) {
    // ComposeIssue gives an empty text for a year and serial it refuses; the window then warns and
    // sends nothing.
    f.LotIssue = TLotteryDataView::ComposeIssue(ToUtf8(cbxYear_->currentText()),
                                                ToUtf8(cbxSerial_->currentText()));
    if (f.LotIssue.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kBadIssueNumber));
        cbxYear_->setFocus();
        return false;
    }
    f.EndTime = DayNumberOf(dtpEndTime_->date());
    f.Result = ToUtf8(edtResult_->text());
    f.Sale = ToUtf8(edtSale_->text());
    f.Count1 = ToUtf8(edtCount1_->text());
    f.Bonus1 = ToUtf8(edtBonus1_->text());
    f.Count2 = ToUtf8(edtCount2_->text());
    f.Bonus2 = ToUtf8(edtBonus2_->text());
    return true;
}

void TfrmLotteryData::AddIssue() {
    TIssueFields fields;
    if (!data_ || !GatherIssueFields(fields)) return;
    const TDataAction action = data_->AddIssue(fields);
    Tell(action);
    // A wrong sales value puts focus on the sales field with its text selected, and nothing is
    // reloaded.
    if (action.SaleFieldWrong) {
        edtSale_->setFocus();
        edtSale_->selectAll();
        return;
    }
    // Only an add that was done changes the issues, so only then are the grid and the other tabs'
    // lists reloaded.
    if (!action.Done) return;
    ReloadIssues();
    RefreshIssueLists();
}

void TfrmLotteryData::SaveIssue() {
    TIssueFields fields;
    if (!data_ || !GatherIssueFields(fields)) return;
    const TDataAction action = data_->SaveIssue(fields);
    Tell(action);
    if (action.SaleFieldWrong) {
        edtSale_->setFocus();
        edtSale_->selectAll();
        return;
    }
    // Unlike AddIssue, this reloads the grid whether the save was done or not; the other tabs'
    // issue lists are left as they are.
    ReloadIssues();
}

void TfrmLotteryData::DeleteIssue() {
    if (!data_) return;
    const int row = grdIssue_->currentRow();
    if (row < 0 || row >= static_cast<int>(issueRows_.size())) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoIssueChosen));
        return;
    }
    // The issue is copied before the question box, while issueRows_ still matches the grid.
    const std::string issue = issueRows_[row].LotIssue;
    if (!TMessageBox::YesNo(this, FromUtf8(TLotteryData::DeleteIssueQuestion(issue)))) return;
    const TDataAction action = data_->DeleteIssue(issue);
    // The fallback message is used only for a failure that has no message of its own; a delete
    // that was done shows the engine's message, if it gave one.
    Tell(action, action.Done ? std::string_view() : TLotteryDataView::kDeleteFailed);
    // The reload runs even after a failure, so the grid and the lists show what the database
    // holds.
    ReloadIssues();
    RefreshIssueLists();
}

void TfrmLotteryData::ClearIssues() {
    if (!data_) return;
    if (!TMessageBox::YesNo(this, FromUtf8(TLotteryData::ClearAllQuestion()))) return;
    const TDataAction action = data_->ClearAllIssues();
    Tell(action, action.Done ? std::string_view() : TLotteryDataView::kDeleteFailed);
    ReloadIssues();
    RefreshIssueLists();
}

void TfrmLotteryData::ImportRecords() {
    if (!db_) return;
    const QString file =
        TFileDialog::Open(this, QStringLiteral("导入开奖记录"), UserFolder(),
                          {QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*)")});
    if (file.isEmpty()) return;
    // The wait cursor is restored before the message box, so the box does not appear under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // QFile::encodeName gives the path in the file system's local 8-bit encoding.
    const TRecordsOutcome outcome =
        TDrawRecords::Import(*db_, QFile::encodeName(file).toStdString());
    ReloadIssues();
    RefreshIssueLists();
    QApplication::restoreOverrideCursor();
    if (outcome.Ok)
        TMessageBox::ShowInformation(this, FromUtf8(outcome.Message));
    else
        TMessageBox::ShowWarning(this, FromUtf8(outcome.Message));
}

void TfrmLotteryData::ExportRecords(bool codesOnly) {
    if (!db_) return;
    const QString lottery = FromUtf8(LotteryInfo.LotteryName);
    const QString file = codesOnly
                             ? TFileDialog::Save(this, QStringLiteral("导出开奖号码"), UserFolder(),
                                                 lottery + QStringLiteral("开奖号码.txt"),
                                                 {QStringLiteral("投注结果文件(*.txt)")})
                             : TFileDialog::Save(this, QStringLiteral("导出开奖记录"), UserFolder(),
                                                 lottery + QStringLiteral("开奖记录.txt"),
                                                 {QStringLiteral("文本文件(*.txt)")});
    if (file.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string path = QFile::encodeName(file).toStdString();
    const TRecordsOutcome outcome =
        codesOnly ? TDrawRecords::ExportCodes(*db_, path) : TDrawRecords::ExportRecords(*db_, path);
    QApplication::restoreOverrideCursor();
    // Issues left out are said with the count, never passed over.
    const std::string text =
        outcome.Note.empty() ? outcome.Message : outcome.Message + "\r\n" + outcome.Note;
    // Information is shown only when at least one issue was exported and there is no note. An
    // empty export or an export with a note shows a warning.
    if (outcome.Ok && outcome.Count > 0 && outcome.Note.empty())
        TMessageBox::ShowInformation(this, FromUtf8(text));
    else
        TMessageBox::ShowWarning(this, FromUtf8(text));
}

// ---- page 2: match tables ----------------------------------------------------

void TfrmLotteryData::LoadMatchTable() {
    // The rows are cleared first, so an issue with no match table, or with rows missing, shows
    // blank rows with match id 0.
    for (int m = 0; m < kMatches; ++m) {
        edtHost_[m]->clear();
        edtVisit_[m]->clear();
        edtMatchId_[m]->setText(QStringLiteral("0"));
    }
    lblMatchEndTime_->clear();
    const QString issue = ChosenIssue(cbxMatchIssue_);
    if (!db_ || issue.isEmpty()) return;
    const TLotIssue issues(*db_);
    lblMatchEndTime_->setText(
        FromUtf8(TLotteryDataView::ClosingDateLine(issues.GetEndTime(ToUtf8(issue)))));
    for (const TTeamVs& m : issues.GetMatches(ToUtf8(issue))) {
        // Item numbers outside 1..14 are skipped; item n fills row n - 1.
        if (m.ItemID < 1 || m.ItemID > kMatches) continue;
        const int i = m.ItemID - 1;
        edtHost_[i]->setText(QString::fromStdString(m.sHostTeam).trimmed());
        edtVisit_[i]->setText(QString::fromStdString(m.sVisitTeam).trimmed());
        edtMatchId_[i]->setText(QString::number(m.MatchID));
    }
}

void TfrmLotteryData::PickMatchRow(int row) {
    if (!db_ || row < 0 || row >= kMatches) return;
    const TTeamVs picked = PickMatch(workbench_, this);
    // A match id of 0 means nothing was picked, and the row keeps its text.
    if (picked.MatchID == 0) return;
    edtHost_[row]->setText(QString::fromStdString(picked.sHostTeam));
    edtVisit_[row]->setText(QString::fromStdString(picked.sVisitTeam));
    edtMatchId_[row]->setText(QString::number(picked.MatchID));
}

void TfrmLotteryData::SaveMatchTable() {
    if (!data_) return;
    TMatchTable table;
    for (int m = 0; m < kMatches; ++m) {
        table[m].HostTeam = ToUtf8(edtHost_[m]->text());
        table[m].VisitTeam = ToUtf8(edtVisit_[m]->text());
        // The match id goes as text; TLotteryData parses and checks it.
        table[m].MatchID = ToUtf8(edtMatchId_[m]->text());
    }
    Tell(data_->SaveMatchTable(ToUtf8(ChosenIssue(cbxMatchIssue_)), table));
}

void TfrmLotteryData::DeleteMatchTable() {
    if (!data_) return;
    const QString issue = ChosenIssue(cbxMatchIssue_);
    // Without an issue the engine refuses before anything is asked.
    if (!issue.isEmpty() &&
        !TMessageBox::YesNo(this, FromUtf8(TLotteryData::kDeleteMatchTableQuestion)))
        return;
    // With an empty issue the action is still called, and Tell shows its refusal.
    const TDataAction action = data_->DeleteMatchTable(ToUtf8(issue));
    Tell(action, action.Done ? std::string_view() : TLotteryDataView::kDeleteFailed);
    LoadMatchTable();
}

// ---- page 3: odds ------------------------------------------------------------

void TfrmLotteryData::LoadOdds() {
    const QString issue = ChosenIssue(cbxOddsIssue_);
    TArrTeamVs matches;
    TOddsCells cells;
    lblOddsEndTime_->clear();
    // data_ is made only when db_ is set, so this test also covers the use of *db_ below.
    if (data_ && !issue.isEmpty()) {
        const TLotIssue issues(*db_);
        matches = issues.GetMatches(ToUtf8(issue));
        cells = TLotteryDataView::OddsCells(data_->LoadOdds(ToUtf8(issue)));
        lblOddsEndTime_->setText(
            FromUtf8(TLotteryDataView::ClosingDateLine(issues.GetEndTime(ToUtf8(issue)))));
    }
    // Without data or an issue, the cells stay as constructed and the titles carry no team names,
    // so the grid is emptied.
    const auto titles = TLotteryDataView::OddsRowTitles(matches);
    for (int r = 0; r < kMatches; ++r) {
        grdOdds_->verticalHeaderItem(r)->setText(FromUtf8(titles[r]));
        for (int c = 0; c < 3; ++c) grdOdds_->item(r, c)->setText(FromUtf8(cells[r * 3 + c]));
    }
}

QString TfrmLotteryData::OddsText() const {
    TOddsCells cells;
    // Each text goes to cell r × 3 + c, the same index the grid is filled from.
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) cells[r * 3 + c] = ToUtf8(grdOdds_->item(r, c)->text());
    return FromUtf8(TLotteryDataView::OddsText(cells));
}

void TfrmLotteryData::SaveOdds() {
    if (!data_) return;
    const QString issue = ChosenIssue(cbxOddsIssue_);
    if (issue.isEmpty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoIssueChosen));
        return;
    }
    // An open cell editor is committed, so the value still being typed is saved too.
    CommitOddsCell();
    // The database's date for today goes with the odds.
    Tell(data_->SaveOdds(ToUtf8(issue), ToUtf8(OddsText()), TLotIssue(*db_).Today()));
}

void TfrmLotteryData::CommitOddsCell() {
    // Only an open editor exists as a child with this name; commitData writes its text into the
    // cell's item.
    if (auto* editor = grdOdds_->findChild<QLineEdit*>(QStringLiteral("edtOddsCell")))
        emit grdOdds_->itemDelegate()->commitData(editor);
}

void TfrmLotteryData::ImportOddsFile() {
    const QString file =
        TFileDialog::Open(this, QStringLiteral("导入赔率文件"), OddsFileFolder(workbench_),
                          {QStringLiteral("赔率文件(*.pl)")});
    if (file.isEmpty()) return;
    const std::string odds = TEuroBet::ReadOddsFile(QFile::encodeName(file).toStdString());
    // An empty read leaves the grid as it was.
    if (odds.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoOddsInFile));
        return;
    }
    const TOddsCells cells = TLotteryDataView::OddsCells(odds);
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) grdOdds_->item(r, c)->setText(FromUtf8(cells[r * 3 + c]));
}

void TfrmLotteryData::ExportOddsFile() {
    CommitOddsCell();
    const QString file = TFileDialog::Save(
        this, QStringLiteral("保存赔率文件"), OddsFileFolder(workbench_),
        ChosenIssue(cbxOddsIssue_) + QStringLiteral("赔率.pl"), {QStringLiteral("赔率文件(*.pl)")});
    if (file.isEmpty()) return;
    // Only a failure is reported; a successful save says nothing.
    if (!TEuroBet::WriteOddsFile(QFile::encodeName(file).toStdString(), ToUtf8(OddsText())))
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kOddsFileNotSaved));
}

void TfrmLotteryData::DeleteOdds() {
    if (!data_) return;
    const QString issue = ChosenIssue(cbxOddsIssue_);
    if (issue.isEmpty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoIssueChosen));
        return;
    }
    if (!TMessageBox::YesNo(this, FromUtf8(TLotteryData::kDeleteOddsQuestion))) return;
    const TDataAction action = data_->DeleteOdds(ToUtf8(issue));
    Tell(action, action.Done ? std::string_view() : TLotteryDataView::kDeleteFailed);
    LoadOdds();
}

// ---- page 4: media tips ------------------------------------------------------

void TfrmLotteryData::LoadMediaTips() {
    const QString issue = ChosenIssue(cbxMediaIssue_);
    lblMediaIssue_->setText(issue.isEmpty() ? QString()
                                            : QStringLiteral("第 %1 期媒体推荐").arg(issue));
    // mediaTips_ is kept in the list's row order, so a row index picks the tip that row shows.
    mediaTips_.clear();
    if (data_ && !issue.isEmpty()) mediaTips_ = data_->GetMediaTips(ToUtf8(issue));
    lstMedia_->clear();
    for (const TMediaTip& tip : mediaTips_)
        lstMedia_->addTopLevelItem(new QTreeWidgetItem(
            {QString::fromStdString(tip.MediaName), QString::fromStdString(tip.Commend)}));
    // The first tip is made current, so Edit works without a click.
    if (lstMedia_->topLevelItemCount() > 0) lstMedia_->setCurrentItem(lstMedia_->topLevelItem(0));
}

QString TfrmLotteryData::DrawResult() const {
    const int row = grdIssue_->currentRow();
    // Column 2 of the grid holds the result; with no current row the text is empty.
    const QTableWidgetItem* item = row < 0 ? nullptr : grdIssue_->item(row, 2);
    return item ? item->text().trimmed() : QString();
}

QString TfrmLotteryData::MediaTipsText() const {
    return FromUtf8(TLotteryDataView::JoinTips(mediaTips_));
}

void TfrmLotteryData::AddMediaTip() {
    if (!data_) return;
    const QString issue = ChosenIssue(cbxMediaIssue_);
    if (issue.isEmpty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoIssueChosen));
        return;
    }
    TfrmMtChipEdit editor(workbench_, this);
    editor.Panel()->SetIssueMatches(TLotIssue(*db_).GetMatches(ToUtf8(issue)));
    // The editor gets TLotteryDataView::CheckMediaName to test the name it is given.
    editor.SetNameCheck([](const QString& name) {
        return FromUtf8(TLotteryDataView::CheckMediaName(ToUtf8(name)));
    });
    if (editor.exec() != QDialog::Accepted) return;
    const TDataAction action = data_->AddMediaTip(ToUtf8(issue), ToUtf8(editor.MediaName()),
                                                  ToUtf8(editor.Text()), editor.AutoCount());
    // Success is silent; the list is reloaded in either case.
    if (!action.Done) Tell(action);
    LoadMediaTips();
}

void TfrmLotteryData::EditMediaTip() {
    if (!data_) return;
    const int row = lstMedia_->indexOfTopLevelItem(lstMedia_->currentItem());
    if (row < 0 || row >= static_cast<int>(mediaTips_.size())) return;
    // The tip is copied before the editor runs, and the update is made by its original media name.
    const TMediaTip tip = mediaTips_[row];
    TfrmMtChipEdit editor(workbench_, this);
    editor.Panel()->SetIssueMatches(
        TLotIssue(*db_).GetMatches(ToUtf8(ChosenIssue(cbxMediaIssue_))));
    editor.SetText(QString::fromStdString(tip.Commend));
    editor.SetMediaName(QString::fromStdString(tip.MediaName), true);
    if (editor.exec() != QDialog::Accepted) return;
    const TDataAction action = data_->UpdateMediaTip(ToUtf8(ChosenIssue(cbxMediaIssue_)),
                                                     tip.MediaName, ToUtf8(editor.Text()));
    if (!action.Done) Tell(action, TLotteryDataView::kMediaSaveFailed);
    LoadMediaTips();
}

void TfrmLotteryData::DeleteMediaTips() {
    if (!data_) return;
    const std::string issue = ToUtf8(ChosenIssue(cbxMediaIssue_));
    bool failed = false;
    // Rows are mapped to tips before any reload. A failed delete does not stop the others, and one
    // warning covers every failure.
    for (QTreeWidgetItem* item : lstMedia_->selectedItems()) {
        const int row = lstMedia_->indexOfTopLevelItem(item);
        if (row < 0 || row >= static_cast<int>(mediaTips_.size())) continue;
        failed |= !data_->DeleteMediaTip(issue, mediaTips_[row].MediaName).Done;
    }
    LoadMediaTips();
    if (failed) TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kDeleteFailed));
}

void TfrmLotteryData::ClearMediaTips() {
    if (!data_) return;
    const QString issue = ChosenIssue(cbxMediaIssue_);
    if (issue.isEmpty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoIssueChosen));
        return;
    }
    if (!TMessageBox::YesNo(this, FromUtf8(TLotteryData::kClearMediaTipsQuestion))) return;
    const TDataAction action = data_->ClearMediaTips(ToUtf8(issue));
    Tell(action, action.Done ? std::string_view() : TLotteryDataView::kDeleteFailed);
    LoadMediaTips();
}

void TfrmLotteryData::ExportMediaTips() {
    // The export uses the tips loaded for the chosen issue; nothing is read again.
    if (mediaTips_.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoMediaTips));
        return;
    }
    const QString file = TFileDialog::Save(
        this, QStringLiteral("导出媒体推荐投注"), MediaFileFolder(workbench_),
        ChosenIssue(cbxMediaIssue_) + QStringLiteral("媒体.mdc"),
        {QStringLiteral("媒体投注文件(*.mdc)"), QStringLiteral("投注结果文件(*.txt)")});
    if (file.isEmpty()) return;
    const TRecordsOutcome outcome =
        TLotteryDataView::ExportMediaTips(mediaTips_, QFile::encodeName(file).toStdString());
    // Only a message is shown; an export that gives no message says nothing.
    if (!outcome.Message.empty()) TMessageBox::ShowWarning(this, FromUtf8(outcome.Message));
}

// ---- pickers -----------------------------------------------------------------

QString PickOdds(TWorkbench& workbench, QWidget* parent) {
    // Each picker builds its own window on the stack, so the missing-database warning and the
    // saved size work as in the maintenance window.
    TfrmLotteryData window(workbench, parent);
    window.SetPage(TfrmLotteryData::pgOdds);
    window.SetOkVisible(true);
    // If the window is closed without OK, the result is an empty text.
    if (window.exec() != QDialog::Accepted) return {};
    return window.OddsText();
}

QString PickDrawResult(TWorkbench& workbench, QWidget* parent) {
    TfrmLotteryData window(workbench, parent);
    window.SetPage(TfrmLotteryData::pgIssue);
    window.SetOkVisible(true);
    if (window.exec() != QDialog::Accepted) return {};
    return window.DrawResult();
}

QString PickMediaTips(TWorkbench& workbench, const QString& issue, QWidget* parent) {
    TfrmLotteryData window(workbench, parent);
    window.SetPage(TfrmLotteryData::pgMedia);
    // The issue is chosen before exec, so the tab opens on it when the lists hold it.
    window.SelectIssue(issue);
    window.SetOkVisible(true);
    if (window.exec() != QDialog::Accepted) return {};
    return window.MediaTipsText();
}

} // namespace velquor
