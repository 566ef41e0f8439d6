// What a screen test fixture takes from ScreenDriving, named one by one (a using-directive at file
// scope would reach every source the unity build joins after it).
#pragma once

#include "support/app/ScreenDriving.h"

using ScreenDriving::Activate;
using ScreenDriving::CellChoices;
using ScreenDriving::CellLeftBy;
using ScreenDriving::ChooseInCell;
using ScreenDriving::ClickHeader;
using ScreenDriving::ClickTab;
using ScreenDriving::Describe;
using ScreenDriving::EditCell;
using ScreenDriving::ExpectCellKeepsRefusal;
using ScreenDriving::ExpectEnterWalk;
using ScreenDriving::ExpectNumberBoxesSayWhy;
using ScreenDriving::GrabWithOpenList;
using ScreenDriving::GridColumn;
using ScreenDriving::kEveryWayOfLeaving;
using ScreenDriving::KeyIntoOpenCell;
using ScreenDriving::Named;
using ScreenDriving::RowReading;
using ScreenDriving::RowTexts;
using ScreenDriving::SingleLineTabStops;
using ScreenDriving::TypeInCell;
using ScreenDriving::TypeInOpenCell;
using ScreenDriving::Visit;
