// The settings dialogs of the generation modes as the main window opens
// them: each takes the setting text of its edit box and returns the new
// text when the user confirms, a null QString when the user cancels.
#pragma once

#include <QString>

class QWidget;

namespace velquor {

class TWorkbench;

// "分组胆拖设置": the group lines joined by ";".
QString EditGroupBankerSetting(TWorkbench& workbench, const QString& text, QWidget* parent);
// "分组叠加设置": the group lines joined by ";".
QString EditOverlaySetting(TWorkbench& workbench, const QString& text, QWidget* parent);
// "复式胆注选择": the 14-character Y/n keep mask.
QString EditKeepMask(TWorkbench& workbench, const QString& mask, QWidget* parent);
// "冷号注水": cold compound ":" min "-" max. compound is the bet editor's
// bracket text with every "#" already replaced by "(013)".
QString EditColdWater(TWorkbench& workbench, const QString& text, const QString& compound,
                      QWidget* parent);
// "概率排名区间设置": "区间|01,02" or "排名|1~100;200~300"; empty when nothing is chosen.
QString EditProbZones(TWorkbench& workbench, const QString& text, QWidget* parent);
// "理论奖金区间设置": the zones "01".."51" joined by ",".
QString EditPrizeZones(TWorkbench& workbench, const QString& text, QWidget* parent);

} // namespace velquor
