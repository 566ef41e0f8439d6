/*
 * Loads one template with three queries that share a single condition on 製品ID, each filling one of
 * the caller's lists.
 */
#include "templates/basMstContents.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"

void ReadMstEstimateContents(const QString &ProductId, QList<clsMstItem> &MstItems, QList<clsMstMakeElmt> &MstMkElms,
                             QList<clsMstCmpltElmt> &MstCpElms)
{
    const QString where = QStringLiteral("[製品ID] = ") + DataAccess::Quoted(ProductId);
    // Used for elements and parts alike, so the lines of one item stand together, in 要素No order
    // within it.
    const QString lineOrder = QStringLiteral("[製品ID],[製品種目No],[要素No]");
    Shared<clsMstItemManager>().GetList(MstItems, where, QStringLiteral("[製品ID],[製品種目No]"));
    Shared<clsMstMakeElmtManager>().GetList(MstMkElms, where, lineOrder);
    Shared<clsMstCmpltElmtManager>().GetList(MstCpElms, where, lineOrder);
}
