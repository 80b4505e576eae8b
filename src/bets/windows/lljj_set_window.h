// "理论奖金区间设置": the prize mode keeps the bets whose theoretical first
// prize lies in the chosen zones of 100,000 yuan ("01".."51", zone 51 for
// everything above 5,000,000), the zones joined by ",".
#pragma once

#include <QDialog>

namespace velquor {

class TfraZoneGrid;
class TWorkbench;

class TfrmLLJJSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLLJJSet(TWorkbench& workbench, QWidget* parent = nullptr);

    void SetSetting(const QString& text);
    QString Setting() const;

    void done(int result) override;

private:
    TWorkbench& workbench_;
    TfraZoneGrid* zones_;
};

} // namespace velquor
