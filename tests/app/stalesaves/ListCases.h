// What the cases of the list screens share: the rows of the list tests' world, and the grid row
// of an estimate.
#pragma once

#include "platform/widgets/FlexGrid.h"
#include "support/app/ListFixture.h"

#include <QString>

// Seeds the list tests' world (ListFixture) into a database.
struct ListWorld : ListFixture {
    using ListFixture::SeedListData;
};

// The grid row whose 見積ID column holds estId, 0 for none.
inline int RowOfEstimate(FlexGrid *g, int idCol, const QString &estId)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, idCol) == estId)
            return r;
    return 0;
}
