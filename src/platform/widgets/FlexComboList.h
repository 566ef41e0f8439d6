// The drop-down list text of the grid: entries separated by "|". A leading "|" lets the user
// type besides choosing. Within an entry, tabs separate the columns shown in the drop-down;
// the cell receives the first column, or column n (from 1) when the entry starts with
// "#data*n;". "#data;text" gives the entry a data value: in a column list the cell stores
// the data and shows the text; in an edit list the cell receives the text and the data is
// handed to the end of the edit. " " is the empty choice, "#;" an empty entry.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct FlexComboEntry {
    bool hasData = false;
    QString data;
    QStringList columns; // at least one
    int receivedColumn = 0;
    QString Received() const { return columns.value(receivedColumn); }
};

class FlexComboList {
public:
    FlexComboList() = default;
    explicit FlexComboList(const QString &text);

    bool IsEmpty() const { return m_entries.isEmpty(); }
    bool Editable() const { return m_editable; }
    const QVector<FlexComboEntry> &Entries() const { return m_entries; }
    int ColumnCount() const;
    // The first entry whose data equals value (entries with data only); -1 when none.
    int FindData(const QString &value) const;
    // The first entry whose received text equals text; -1 when none.
    int FindReceived(const QString &text) const;
    // What a column list shows for a stored value: the received text of the entry with
    // that data, else the value itself.
    QString Translate(const QString &stored) const;
    // What a pick of entry i puts into the cell.
    QString CellValue(int i, bool columnList) const;
    QString Text() const { return m_text; }

private:
    QString m_text;
    bool m_editable = false;
    QVector<FlexComboEntry> m_entries;
};
