/*
 * Keeps the header sorts in the slots of AddSortCol and turns them into ORDER BY keys on demand.
 * Add changes the slots and Clear replaces them with empty ones; OrderText reads them, asks the
 * sort field callback for each recorded column and puts the tie-breaker at the end.
 */
#include "ui/clsSortHistory.h"

#include "core/basDataAccess.h"

#include <QStringList>

clsSortHistory::clsSortHistory(int slotCount, SortField field)
    : m_slots(NewSortHistory(slotCount)), m_field(std::move(field))
{}

void clsSortHistory::SetNameColumn(int col, const QString &secondField)
{
    m_nameCol = col;
    m_secondField = secondField;
}

void clsSortHistory::SetTieBreaker(const QString &tail) { m_tail = tail; }

void clsSortHistory::Add(int col, int order)
{
    AddSortCol(m_slots, col, static_cast<int16_t>(order));
    m_sortedCol = col;
}

void clsSortHistory::Clear()
{
    // The new history takes its size from the old one, so the constructor's slot count stays in
    // force.
    m_slots = NewSortHistory(int(m_slots.size()));
    m_sortedCol = 0;
}

QString clsSortHistory::OrderText() const
{
    if (m_sortedCol == 0)
        return QString();
    QStringList keys;
    // The newest sort sits in the last slot and must be the leading key, hence the walk backwards.
    for (int i = int(m_slots.size()) - 1; i >= 0; --i) {
        const auto &slot = m_slots[i];
        if (slot[0].isEmpty())
            continue;
        const int col = slot[0].toInt();
        const QString field = m_field ? m_field(col) : QString();
        if (field.isEmpty())
            continue;
        const QString dir = slot[1] == QStringLiteral("1") ? QStringLiteral("ASC") : QStringLiteral("DESC");
        // In the numeric branch below, "Val([x])" has 8 characters, so mid(4, 3) passes on the
        // bare "[x]".
        if (col == m_nameCol)
            keys << field + QLatin1Char(' ') + dir + QStringLiteral(" , ") + m_secondField + QLatin1Char(' ') + dir +
                        QLatin1Char(' ');
        else if (field.startsWith(QStringLiteral("Val(")) && field.endsWith(QLatin1Char(')')))
            keys << DataAccess::NumberTextOrder(field.mid(4, field.size() - 5), dir);
        else
            keys << field + QLatin1Char(' ') + dir;
    }
    if (keys.isEmpty())
        return QString();
    return keys.join(QLatin1Char(',')) + m_tail;
}
