// The contents of one stored template estimate: its items and its element and part lines, as the
// template editor, the template printout, the re-pricing of the templates and the estimate
// screen's template pick read them.
#pragma once

#include "templates/clsMstCmpltElmt.h"
#include "templates/clsMstItem.h"
#include "templates/clsMstMakeElmt.h"

#include <QList>
#include <QString>

// Replaces the three lists by the template's items (by 製品種目No) and lines (by 製品種目No and
// 要素No). The 製品ID goes into the condition escaped. Database errors pass.
void ReadMstEstimateContents(const QString &ProductId, QList<clsMstItem> &MstItems, QList<clsMstMakeElmt> &MstMkElms,
                             QList<clsMstCmpltElmt> &MstCpElms);
