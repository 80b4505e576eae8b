#include "ui/file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeView>

#include <filesystem>
#include <string_view>

#include "app/workbench.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

const QLocale& Chinese() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

// Qt's file list names types after the desktop's MIME database, which knows
// ".pl" as a Perl script and nothing of the program's own files.
class TProgramFileTypes final : public QFileIconProvider {
public:
    // Called from the file list's gatherer thread as well: no state.
    QString type(const QFileInfo& info) const override { return TFileDialog::TypeName(info); }
};

// Sizes and dates in the Chinese forms whatever the system locale, which is
// what Qt's file list would use; the headers do not wait for a catalogue.
class TFileListModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            if (files->isDir(source)) break;
            return Chinese().formattedDataSize(files->size(source), 1,
                                               QLocale::DataSizeTraditionalFormat);
        case kDateColumn: {
            const QDateTime time = files->lastModified(source);
            return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd H:mm")) : QString();
        }
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0:
                return QStringLiteral("名称");
            case kSizeColumn:
                return QStringLiteral("大小");
            case 2:
                return QStringLiteral("类型");
            case kDateColumn:
                return QStringLiteral("修改日期");
            default:
                break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

void SelectDefaultName(QFileDialog& dialog, const QString& folder, const QString& defaultName) {
    if (defaultName.isEmpty()) return;
    // A full path in the dialog's folder shows as the bare name.
    dialog.selectFile(folder.isEmpty() ? defaultName : QDir(folder).filePath(defaultName));
}

void SetUpSave(QFileDialog& dialog, const QString& folder, const QString& defaultName,
               const QStringList& filters) {
    dialog.setObjectName(QStringLiteral("dlgSaveFile"));
    TFileDialog::Prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes through the program's own message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    SelectDefaultName(dialog, folder, defaultName);
}

QString MadeFolder(const TWorkbench& workbench, std::string_view relative) {
    const auto folder = workbench.Folder.ProgramPath(relative);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return QString::fromStdString(folder.string());
}

} // namespace

QString TFileDialog::FilterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString TFileDialog::TypeName(const QFileInfo& file) {
    if (file.isDir()) return QStringLiteral("文件夹");
    struct TType {
        const char* Suffix;
        const char* Name;
    };
    static constexpr TType kTypes[] = {
        {"zcp", "投注方案文件"}, {"zsf", "投注结果文件"},     {"zc", "投注结果文件"},
        {"pl", "赔率文件"},      {"flt", "过滤设置文件"},     {"zsm", "超级媒体文件"},
        {"mdc", "媒体投注文件"}, {"zcb", "批量方案过滤文件"}, {"zbb", "批量批量方案过滤文件"},
        {"mtm", "过滤模板文件"}, {"txt", "文本文件"},         {"csv", "逗号分隔值文件"},
        {"htm", "网页文件"},     {"html", "网页文件"},        {"xlsx", "Excel表格"},
        {"bmp", "位图文件"},
    };
    const QString suffix = file.suffix().toLower();
    if (suffix.isEmpty()) return QStringLiteral("文件");
    for (const TType& type : kTypes)
        if (suffix == QLatin1String(type.Suffix)) return QString::fromUtf8(type.Name);
    return suffix.toUpper() + QStringLiteral(" 文件");
}

void TFileDialog::Prepare(QFileDialog& dialog) {
    // Qt's own dialog looks and reads the same on every desktop, and a test can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLocale(Chinese());
    static TProgramFileTypes types; // outlives every dialog and its gatherer thread
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new TFileListModel(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(760, 480);
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

namespace {

QStringList RunOpenDialog(QWidget* parent, const QString& caption, const QString& folder,
                          const QStringList& filters, QFileDialog::FileMode mode) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setObjectName(QStringLiteral("dlgOpenFile"));
    TFileDialog::Prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace

QString TFileDialog::Open(QWidget* parent, const QString& caption, const QString& folder,
                          const QStringList& filters) {
    return RunOpenDialog(parent, caption, folder, filters, QFileDialog::ExistingFile).value(0);
}

QStringList TFileDialog::OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                   const QStringList& filters) {
    return RunOpenDialog(parent, caption, folder, filters, QFileDialog::ExistingFiles);
}

QString TFileDialog::SaveName(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& defaultName, const QStringList& filters) {
    QFileDialog dialog(parent, caption, folder);
    SetUpSave(dialog, folder, defaultName, filters);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString TFileDialog::Save(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& defaultName, const QStringList& filters) {
    return Save(parent, caption, folder, defaultName, filters, QString());
}

QString TFileDialog::Save(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& defaultName, const QStringList& filters,
                          const QString& overwriteQuestion) {
    QFileDialog dialog(parent, caption, folder);
    SetUpSave(dialog, folder, defaultName, filters);
    dialog.setDefaultSuffix(FilterSuffix(filters.value(0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return {};
        const QString file = dialog.selectedFiles().value(0);
        if (file.isEmpty()) return {};
        if (!overwriteQuestion.isEmpty()) {
            if (QFileInfo::exists(file) &&
                !TMessageBox::YesNoDefaultNo(parent,
                                             overwriteQuestion + QDir::toNativeSeparators(file)))
                return {};
            return file;
        }
        if (!QFileInfo::exists(file) ||
            TMessageBox::YesNo(parent, QStringLiteral("文件“%1”已经存在，要替换它吗？")
                                           .arg(QDir::toNativeSeparators(file))))
            return file;
    }
}

QString OddsFileFolder(const TWorkbench& workbench) {
    return MadeFolder(workbench, "Data/PL");
}

QString MediaFileFolder(const TWorkbench& workbench) {
    return MadeFolder(workbench, "Data/MT");
}

} // namespace velquor
