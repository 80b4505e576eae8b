#include "filters/windows/template_editor_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <string>

#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr std::string_view kSeparator = "@_@";
// Longer names than this are no media names; the box stops there.
constexpr int kMaxNameLength = 100;

std::array<TShotBound, 2>& Bounds() {
    static std::array<TShotBound, 2> bounds{TShotBound::Default(TModTemplateKind::Media),
                                            TShotBound::Default(TModTemplateKind::Comparison)};
    return bounds;
}

bool KnownEditor(int editor) {
    return editor == kMediaTemplateEditor || editor == kCompTemplateEditor;
}

TModTemplateKind KindOf(int editor) {
    return editor == kCompTemplateEditor ? TModTemplateKind::Comparison : TModTemplateKind::Media;
}

QSpinBox* NumberBox(QWidget* parent, const char* name, const TShotBound& bound, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(bound.Low, bound.High);
    box->setValue(value);
    return box;
}

} // namespace

void SetShotBound(int editor, int32_t low, int32_t high, int32_t rangeMin, int32_t rangeMax,
                  int32_t tolMin, int32_t tolMax) {
    if (!KnownEditor(editor)) return;
    const TShotBound bound{low, high, rangeMin, rangeMax, tolMin, tolMax};
    if (bound.ValidFor(KindOf(editor))) Bounds()[static_cast<size_t>(editor)] = bound;
}

TShotBound ShotBound(int editor) {
    return KnownEditor(editor) ? Bounds()[static_cast<size_t>(editor)] : TShotBound{};
}

QString SelectMod(int editor, QWidget* parent, const std::filesystem::path& file) {
    if (!KnownEditor(editor)) return {};
    TModTemplateFile model(KindOf(editor), ShotBound(editor));
    std::string error;
    if (!model.Load(file, error)) {
        TMessageBox::ShowWarning(parent, FromUtf8(error));
        return {};
    }
    const QString word = FromUtf8(model.TemplateWord());
    if (model.Templates().empty()) {
        TMessageBox::ShowInformation(parent, QStringLiteral("对不起，还没有") + word +
                                                 QStringLiteral("！"));
        return {};
    }
    QStringList items;
    for (const auto& t : model.Templates()) items << FromUtf8(t.Name);
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSelectMod"));
    dialog.setWindowTitle(QStringLiteral("选择模板"));
    dialog.setLabelText(QStringLiteral("请选择") + word + QStringLiteral("："));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue();
}

void ModeFileEdit(int editor, QWidget* parent, const std::filesystem::path& file) {
    if (!KnownEditor(editor)) return;
    TfrmModTemplateEdit window(KindOf(editor), ShotBound(editor), file, parent);
    if (window.Loaded()) window.exec();
}

// ---- the editing window ---------------------------------------------------------------

TfrmModTemplateEdit::TfrmModTemplateEdit(TModTemplateKind kind, const TShotBound& bound,
                                         const std::filesystem::path& file, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<TModTemplateFile>(kind, bound)) {
    setObjectName(QStringLiteral("frmModTemplateEdit"));
    setWindowTitle(FromUtf8(model_->TemplateWord()) + QStringLiteral("编辑"));
    BuildControls();
    std::string error;
    loaded_ = model_->Load(file, error);
    if (!loaded_) TMessageBox::ShowWarning(parent, FromUtf8(error));
    setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                   QString::fromStdString(file.filename().string()));
    ShowTemplates(model_->Templates().empty() ? -1 : 0);
}

TfrmModTemplateEdit::~TfrmModTemplateEdit() = default;

void TfrmModTemplateEdit::BuildControls() {
    const bool comparison = model_->Kind() == TModTemplateKind::Comparison;
    const TShotBound& bound = model_->Bound();
    const TModRange start = model_->DefaultRange();

    auto* templateBox = new QGroupBox(QStringLiteral("模板"), this);
    templates_ = new QListWidget(templateBox);
    templates_->setObjectName(QStringLiteral("lstTemplates"));
    auto* btnAdd = NewButton(templateBox, "btnAddTemplate", QStringLiteral("新建..."), false);
    btnRename_ = NewButton(templateBox, "btnRenameTemplate", QStringLiteral("改名..."), false);
    btnDelete_ = NewButton(templateBox, "btnDeleteTemplate", QStringLiteral("删除"), false);
    auto* templateButtons = new QHBoxLayout;
    templateButtons->addWidget(btnAdd);
    templateButtons->addWidget(btnRename_);
    templateButtons->addWidget(btnDelete_);
    auto* templateLayout = new QVBoxLayout(templateBox);
    templateLayout->addWidget(templates_);
    templateLayout->addLayout(templateButtons);

    auto* entryBox = new QGroupBox(QStringLiteral("模板内容"), this);
    entries_ = new QTableWidget(entryBox);
    entries_->setObjectName(QStringLiteral("tblEntries"));
    const QString rangeWord =
        comparison ? QStringLiteral("命中场次差范围") : QStringLiteral("命中范围");
    QStringList heads;
    if (comparison)
        heads << QStringLiteral("媒体A") << QStringLiteral("媒体B");
    else
        heads << QStringLiteral("媒体名称");
    heads << rangeWord << QStringLiteral("容错范围");
    entries_->setColumnCount(static_cast<int>(heads.size()));
    entries_->setHorizontalHeaderLabels(heads);
    entries_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entries_->setSelectionBehavior(QAbstractItemView::SelectRows);
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    entries_->verticalHeader()->setVisible(false);
    entries_->horizontalHeader()->setStretchLastSection(true);

    auto* fields = new QGridLayout;
    nameA_ = new QLineEdit(entryBox);
    nameA_->setObjectName(QStringLiteral("edtName"));
    nameA_->setMaxLength(kMaxNameLength);
    fields->addWidget(
        new QLabel(comparison ? QStringLiteral("媒体A：") : QStringLiteral("媒体名称："), entryBox),
        0, 0);
    fields->addWidget(nameA_, 0, 1, 1, 3);
    if (comparison) {
        nameB_ = new QLineEdit(entryBox);
        nameB_->setObjectName(QStringLiteral("edtNameB"));
        nameB_->setMaxLength(kMaxNameLength);
        fields->addWidget(new QLabel(QStringLiteral("媒体B："), entryBox), 1, 0);
        fields->addWidget(nameB_, 1, 1, 1, 3);
    }
    min_ = NumberBox(entryBox, "spnMin", bound, start.Min);
    max_ = NumberBox(entryBox, "spnMax", bound, start.Max);
    tolMin_ = NumberBox(entryBox, "spnTolMin", bound, start.TolMin);
    tolMax_ = NumberBox(entryBox, "spnTolMax", bound, start.TolMax);
    // A range: two small number boxes side by side, not stretched apart.
    auto pair = [entryBox](QSpinBox* low, QSpinBox* high) {
        auto* row = new QHBoxLayout;
        row->addWidget(low);
        row->addWidget(new QLabel(QStringLiteral("~"), entryBox));
        row->addWidget(high);
        row->addStretch();
        return row;
    };
    fields->addWidget(new QLabel(rangeWord + QStringLiteral("："), entryBox), 2, 0);
    fields->addLayout(pair(min_, max_), 2, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("容错范围："), entryBox), 3, 0);
    fields->addLayout(pair(tolMin_, tolMax_), 3, 1, 1, 3);
    btnAddEntry_ = NewButton(entryBox, "btnAddEntry", QStringLiteral("添加"), false);
    btnSetEntry_ = NewButton(entryBox, "btnSetEntry", QStringLiteral("修改"), false);
    btnDeleteEntry_ = NewButton(entryBox, "btnDeleteEntry", QStringLiteral("删除"), false);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(btnAddEntry_);
    entryButtons->addWidget(btnSetEntry_);
    entryButtons->addWidget(btnDeleteEntry_);
    auto* entryLayout = new QVBoxLayout(entryBox);
    entryLayout->addWidget(entries_, 1);
    entryLayout->addLayout(fields);
    entryLayout->addLayout(entryButtons);

    btnSave_ = NewButton(this, "btnSave", QStringLiteral("保存"), false);
    auto* btnClose = NewButton(this, "btnClose", QStringLiteral("关闭"), false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnSave_);
    bottom->addWidget(btnClose);

    auto* columns = new QHBoxLayout;
    columns->addWidget(templateBox, 1);
    columns->addWidget(entryBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    resize(comparison ? 760 : 640, 420);

    connect(templates_, &QListWidget::currentRowChanged, this, [this] { ShowEntries(-1); });
    connect(entries_, &QTableWidget::currentCellChanged, this,
            [this](int row) { ShowEntryFields(row); });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("新建模板"),
                                                   QStringLiteral("请输入新模板的名称："),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok) AddTemplate(name);
    });
    connect(btnRename_, &QPushButton::clicked, this, [this] {
        const int index = CurrentTemplate();
        if (index < 0) return;
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, QStringLiteral("模板改名"), QStringLiteral("请输入模板的新名称："),
            QLineEdit::Normal, FromUtf8(model_->Templates()[static_cast<size_t>(index)].Name), &ok);
        if (ok) RenameTemplate(name);
    });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { DeleteTemplate(); });
    connect(btnAddEntry_, &QPushButton::clicked, this, [this] { ApplyEntry(true); });
    connect(btnSetEntry_, &QPushButton::clicked, this, [this] { ApplyEntry(false); });
    connect(btnDeleteEntry_, &QPushButton::clicked, this, [this] { DeleteEntry(); });
    connect(btnSave_, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmModTemplateEdit::reject);
}

int TfrmModTemplateEdit::CurrentTemplate() const {
    const int row = templates_->currentRow();
    return row >= 0 && row < static_cast<int>(model_->Templates().size()) ? row : -1;
}

void TfrmModTemplateEdit::SelectTemplate(int index) {
    templates_->setCurrentRow(index);
}

void TfrmModTemplateEdit::ShowTemplates(int select) {
    const QSignalBlocker block(templates_);
    templates_->clear();
    for (const auto& t : model_->Templates()) templates_->addItem(FromUtf8(t.Name));
    templates_->setCurrentRow(select);
    ShowEntries(-1);
}

void TfrmModTemplateEdit::ShowEntries(int select) {
    const QSignalBlocker block(entries_);
    entries_->clearContents();
    entries_->setRowCount(0);
    const int index = CurrentTemplate();
    if (index >= 0) {
        const auto& list = model_->Templates()[static_cast<size_t>(index)].Entries;
        entries_->setRowCount(static_cast<int>(list.size()));
        const bool comparison = model_->Kind() == TModTemplateKind::Comparison;
        for (int row = 0; row < static_cast<int>(list.size()); ++row) {
            const auto& [key, value] = list[static_cast<size_t>(row)];
            QStringList cells;
            const auto [a, b] = model_->KeyParts(key);
            cells << FromUtf8(a);
            if (comparison) cells << FromUtf8(b);
            const size_t sep = value.find(kSeparator);
            cells << FromUtf8(std::string_view(value).substr(0, sep));
            cells << (sep == std::string::npos
                          ? QString()
                          : FromUtf8(std::string_view(value).substr(sep + kSeparator.size())));
            for (int c = 0; c < cells.size(); ++c)
                entries_->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    }
    entries_->setCurrentCell(select, 0);
    ShowEntryFields(select);
}

void TfrmModTemplateEdit::ShowEntryFields(int row) {
    const int index = CurrentTemplate();
    TModRange range = model_->DefaultRange();
    if (index >= 0 && row >= 0) {
        const auto& list = model_->Templates()[static_cast<size_t>(index)].Entries;
        if (row < static_cast<int>(list.size())) {
            const auto& [key, value] = list[static_cast<size_t>(row)];
            const auto [a, b] = model_->KeyParts(key);
            nameA_->setText(FromUtf8(a));
            if (nameB_) nameB_->setText(FromUtf8(b));
            // A value the editor cannot read starts from the defaults.
            model_->ParseValue(value, range);
        }
    }
    min_->setValue(range.Min);
    max_->setValue(range.Max);
    tolMin_->setValue(range.TolMin);
    tolMax_->setValue(range.TolMax);
    UpdateButtons();
}

void TfrmModTemplateEdit::UpdateButtons() {
    const bool chosen = CurrentTemplate() >= 0;
    const bool row = chosen && entries_->currentRow() >= 0;
    btnRename_->setEnabled(chosen && loaded_);
    btnDelete_->setEnabled(chosen && loaded_);
    btnAddEntry_->setEnabled(chosen && loaded_);
    btnSetEntry_->setEnabled(row && loaded_);
    btnDeleteEntry_->setEnabled(row && loaded_);
    btnSave_->setEnabled(loaded_);
}

bool TfrmModTemplateEdit::AddTemplate(const QString& name) {
    if (!loaded_) return false;
    std::string error;
    if (!model_->AddTemplate(ToUtf8(name), error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return false;
    }
    ShowTemplates(static_cast<int>(model_->Templates().size()) - 1);
    return true;
}

bool TfrmModTemplateEdit::RenameTemplate(const QString& name) {
    const int index = CurrentTemplate();
    if (!loaded_ || index < 0) return false;
    std::string error;
    if (!model_->RenameTemplate(static_cast<size_t>(index), ToUtf8(name), error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return false;
    }
    ShowTemplates(index);
    return true;
}

bool TfrmModTemplateEdit::DeleteTemplate() {
    const int index = CurrentTemplate();
    if (!loaded_ || index < 0) return false;
    const QString name = FromUtf8(model_->Templates()[static_cast<size_t>(index)].Name);
    if (!TMessageBox::YesNo(this,
                            QStringLiteral("确实要删除模板“") + name + QStringLiteral("”吗？")))
        return false;
    model_->DeleteTemplate(static_cast<size_t>(index));
    const int left = static_cast<int>(model_->Templates().size());
    ShowTemplates(index < left ? index : left - 1);
    return true;
}

bool TfrmModTemplateEdit::ApplyEntry(bool asNew) {
    const int index = CurrentTemplate();
    if (!loaded_) return false;
    if (index < 0) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，请先选择一个模板！"));
        return false;
    }
    const int row = entries_->currentRow();
    if (!asNew && row < 0) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，请先选择要修改的媒体！"));
        return false;
    }
    std::string key = ToUtf8(nameA_->text());
    if (nameB_) key += "|" + ToUtf8(nameB_->text());
    const TModRange range{min_->value(), max_->value(), tolMin_->value(), tolMax_->value()};
    std::string error;
    if (!model_->SetEntry(static_cast<size_t>(index), asNew ? -1 : row, key, range, error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return false;
    }
    const int count =
        static_cast<int>(model_->Templates()[static_cast<size_t>(index)].Entries.size());
    ShowEntries(asNew ? count - 1 : row);
    return true;
}

bool TfrmModTemplateEdit::DeleteEntry() {
    const int index = CurrentTemplate();
    const int row = entries_->currentRow();
    if (!loaded_ || index < 0 || row < 0) return false;
    model_->DeleteEntry(static_cast<size_t>(index), static_cast<size_t>(row));
    const int left =
        static_cast<int>(model_->Templates()[static_cast<size_t>(index)].Entries.size());
    ShowEntries(row < left ? row : left - 1);
    return true;
}

bool TfrmModTemplateEdit::Save() {
    if (!loaded_) return false;
    std::string error;
    if (!model_->Save(error)) {
        TMessageBox::ShowError(this, FromUtf8(error));
        return false;
    }
    return true;
}

bool TfrmModTemplateEdit::MayClose() {
    if (!loaded_ || !model_->Modified()) return true;
    switch (TMessageBox::YesNoCancel(
        this, QStringLiteral("模板已经修改，是否保存？\r\n\r\n[是] 保存后关闭\r\n[否] "
                             "不保存，直接关闭\r\n[取消] 继续编辑\r\n"))) {
    case TPromptAnswer::Yes:
        return Save();
    case TPromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void TfrmModTemplateEdit::reject() {
    if (MayClose()) QDialog::reject();
}

} // namespace velquor
