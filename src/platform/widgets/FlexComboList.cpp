/*
 * Splits a list text into entries once, in the constructor. The look-ups then scan those entries
 * from the front, so the first match wins where data or texts repeat, and Translate hands back the
 * stored value itself when its scan finds nothing.
 */
#include "FlexComboList.h"

FlexComboList::FlexComboList(const QString &text) : m_text(text)
{
    if (text.isEmpty())
        return;
    QString body = text;
    if (body.startsWith(QLatin1Char('|'))) {
        m_editable = true;
        body = body.mid(1);
    }
    // A lone "|" is a typed list without choices; without this return the split would make one
    // blank entry of the empty body.
    if (body.isEmpty() && m_editable)
        return;
    const QStringList parts = body.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        FlexComboEntry e;
        QString shown = part;
        int wanted = 0;
        if (part.startsWith(QLatin1Char('#'))) {
            const int semi = part.indexOf(QLatin1Char(';'));
            if (semi > 0) {
                // With "#12*2;A", a tab and "B", the head is "12*2": the data becomes "12", wanted
                // 2, and the cell receives "B".
                QString head = part.mid(1, semi - 1);
                const int star = head.indexOf(QLatin1Char('*'));
                if (star >= 0) {
                    wanted = head.mid(star + 1).toInt();
                    head = head.left(star);
                }
                e.hasData = true;
                e.data = head;
                shown = part.mid(semi + 1);
            }
        }
        e.columns = shown.split(QLatin1Char('\t'));
        // A column number that is missing, unreadable or out of range falls back to the first
        // column; 2 becomes index 1.
        e.receivedColumn = (wanted >= 1 && wanted <= e.columns.size()) ? wanted - 1 : 0;
        m_entries.append(e);
    }
}

int FlexComboList::ColumnCount() const
{
    int n = 1;
    for (const FlexComboEntry &e : m_entries)
        n = std::max(n, static_cast<int>(e.columns.size()));
    return n;
}

int FlexComboList::FindData(const QString &value) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].hasData && m_entries[i].data == value)
            return i;
    return -1;
}

int FlexComboList::FindReceived(const QString &text) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].Received() == text)
            return i;
    return -1;
}

QString FlexComboList::Translate(const QString &stored) const
{
    const int i = FindData(stored);
    return i >= 0 ? m_entries[i].Received() : stored;
}

QString FlexComboList::CellValue(int i, bool columnList) const
{
    if (i < 0 || i >= m_entries.size())
        return QString();
    const FlexComboEntry &e = m_entries[i];
    return (columnList && e.hasData) ? e.data : e.Received();
}
