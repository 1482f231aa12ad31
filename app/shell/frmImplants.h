// The implant-strategy table: how much the shrunk body weight at 28 % empty-body fat (FSBW) of
// steers and heifers changes under common implant strategies, shown in an information window
// of its own to help choose the adjusted final body weight of a group.
#pragma once

#include <QString>

namespace ruvx {

// The table as the window shows it, lines ended by a carriage return and line feed.
QString ImplantStrategyText();

// A new information window with the table, 7500 x 6500 twips, caption "Info", shown modal;
// returns when the user closes it. The Tools menu and a growing/finishing window call it.
void ShowImplantStrategies();

}  // namespace ruvx
