// "自由选注": thinning the current result at random, or keeping records by
// number or by bet count.
#pragma once

#include <cstdint>

#include "bets/windows/result_op_base_window.h"

class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace velquor {

class TfrmRandSelect : public TfrmResultOpBase {
    Q_OBJECT
public:
    explicit TfrmRandSelect(TWorkbench& workbench, QWidget* parent = nullptr);

    // 0: a new draw every time.
    void SetSeed(uint32_t seed) { seed_ = seed; }
    // "确定": runs the page shown; the dialog closes once the result changed.
    void Execute();

protected:
    void done(int result) override;

private:
    QWidget* BuildRandomPage();
    QWidget* BuildCustomPage();
    QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& text);

    QTabWidget* pgcSelect_;
    QRadioButton* rdoNoLimit_;
    QRadioButton* rdoLimit_;
    QLineEdit* edtAmount_;
    QRadioButton* rdoRangeAll_;
    QRadioButton* rdoRangeOdd_;
    QRadioButton* rdoRangeEven_;
    QRadioButton* rdoRangeUniform_;
    QRadioButton* rdoByNumber_;
    QLineEdit* edtFrom_;
    QLineEdit* edtTo_;
    QRadioButton* rdoByCount_;
    QLineEdit* edtMin_;
    QLineEdit* edtMax_;
    uint32_t seed_ = 0;
};

} // namespace velquor
