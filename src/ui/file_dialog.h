// The open and save dialogs of the program's windows. Filters are given in
// Qt's form ("文本文件(*.txt)"); the first one is selected.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QFileInfo;
class QWidget;

namespace velquor {

class TWorkbench;

class TFileDialog {
public:
    // The chosen file; empty when cancelled.
    static QString Open(QWidget* parent, const QString& caption, const QString& folder,
                        const QStringList& filters);
    // The chosen files of one folder; empty when cancelled.
    static QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                 const QStringList& filters);
    // Offers defaultName in folder. A name typed without extension gets the
    // chosen filter's; an existing file is replaced only after a Yes.
    static QString Save(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& defaultName, const QStringList& filters);
    // The same with a question of the caller's before an existing file is
    // replaced (the path is appended to it); No cancels the save.
    static QString Save(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& defaultName, const QStringList& filters,
                        const QString& overwriteQuestion);
    // The name as the user typed it, without an extension added or a question
    // asked, for callers that do both themselves; empty when cancelled.
    static QString SaveName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& defaultName, const QStringList& filters);
    // The extension of a filter ("txt" of "文本文件(*.txt)"); empty for "*.*".
    static QString FilterSuffix(const QString& filter);
    // What the dialogs' type column calls a file or folder.
    static QString TypeName(const QFileInfo& file);
    // What every file dialog of the program shares, whatever the desktop:
    // Qt's own dialog in Chinese, a detail list whose columns read in full and
    // the program's file types by their names. The folder chooser uses it too.
    static void Prepare(QFileDialog& dialog);
};

// Where odds files (".pl") and media files (".zsm", ".mdc") are kept in the
// program folder; made when missing.
QString OddsFileFolder(const TWorkbench& workbench);
QString MediaFileFolder(const TWorkbench& workbench);

} // namespace velquor
