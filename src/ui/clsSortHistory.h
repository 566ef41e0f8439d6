// The header sorts of a list screen since its grid was last filled, and the ORDER BY text that
// prints and exports the list in the same order. The history is the slots of AddSortCol: a column
// at most once, the newest sort last; when every slot holds another column a new sort is not
// recorded. The ORDER BY text lists the newest sort first, then the earlier ones from the most
// recent to the oldest, each column through its sort field; columns without one are left out.
#pragma once

#include "ui/basControlUtil.h"

#include <QString>
#include <functional>

class clsSortHistory {
public:
    // The sort field of a grid column ("" for a column the printouts do not sort by).
    using SortField = std::function<QString(int col)>;

    clsSortHistory(int slotCount, SortField field);

    // The name column: its entry sorts by the family name and then, in the same direction, by
    // the field given here (the given name).
    void SetNameColumn(int col, const QString &secondField);
    // A key that settles the remaining ties, appended after the sorts (", [表].[ID] ASC").
    void SetTieBreaker(const QString &tail);

    // A header sort of the column in the grid's order (1 ascending, 2 descending).
    void Add(int col, int order);
    // Forgets every sort (a new fill of the grid).
    void Clear();

    // The column of the latest sort; 0 when none since the last Clear.
    int SortedCol() const { return m_sortedCol; }
    const SortHistory &Slots() const { return m_slots; }

    // The ORDER BY text without the words ORDER BY; "" before any sort, and when no sorted
    // column has a sort field (the tie-breaker alone would be no order text).
    QString OrderText() const;

private:
    SortHistory m_slots;
    SortField m_field;
    int m_sortedCol = 0;
    int m_nameCol = -1;
    QString m_secondField;
    QString m_tail;
};
