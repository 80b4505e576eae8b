// The grid of an issue's odds the odds windows share: 14 rows titled with
// the current issue's matches, the columns "主胜", "平", "客胜". Cells take
// digits and one ".". With bars on, every cell also shows the probability
// its odds imply as a bar beside the number.
#pragma once

#include <QTableWidget>

#include <string>
#include <string_view>

#include "data/lottery_data_view.h"

namespace velquor {

class TWorkbench;

class TOddsGrid : public QTableWidget {
    Q_OBJECT
public:
    TOddsGrid(TWorkbench& workbench, QWidget* parent, bool bars = false);

    TOddsCells Cells() const;
    // Every cell followed by "#".
    std::string OddsText() const;
    void SetOddsText(std::string_view odds);
    void SetCells(const TOddsCells& cells);
    // Ends an edit in progress so that its text counts.
    void CommitEdit();

    // Wide enough for the titles and every column: bars as long as the
    // highest probability asks, else numbers; all 14 rows high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A cell's text changed.
    void Edited();
    void FocusLeft();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateBars();
    int ColumnWidthWanted(int column) const;
    int BarColumnWidth() const;
    bool bars_;
    bool filling_ = false;
    int numberWidth_ = 0;
    int longest_ = 0; // the highest probability shown, percent
};

} // namespace velquor
