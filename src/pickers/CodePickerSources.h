// What the code pickers of the two coded master tables list: the valid ordering institutions and
// billing parties in descending display order (titles "受注先" and "請求先").
#pragma once

#include "ui/clsCodePicker.h"

clsCodePicker::Source OrderSource();
clsCodePicker::Source ClaimSource();
