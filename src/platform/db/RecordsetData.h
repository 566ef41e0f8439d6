// The rows behind a Recordset handle (shared by the record set and the connection that fills it).
#pragma once

#include "Recordset.h"

#include <QHash>
#include <deque>

struct Recordset::Data {
    QVector<FieldInfo> fields;
    QHash<QString, int> byName; // exact field name -> first index
    // Row-major, in stored order. Appended in blocks that never move: a set of many rows is not
    // copied again and again as it grows, nor its memory touched twice.
    std::deque<FieldValue> cells;
    int rowCount = 0; // stored rows
    // The visible rows (stored indices) after sorting and filtering; empty with `identity`.
    QVector<int> view;
    bool identity = true;
    int pos = 0; // visible row; -1 = BOF, Visible() = EOF
    bool open = false;
    QString sortSpec;
    std::function<bool(const Recordset &)> filter;

    int Columns() const { return fields.size(); }
    int Visible() const { return identity ? rowCount : view.size(); }
    int Stored(int visibleRow) const { return identity ? visibleRow : view[visibleRow]; }
    void IndexNames()
    {
        byName.clear();
        byName.reserve(fields.size());
        for (int i = fields.size() - 1; i >= 0; --i)
            byName.insert(fields[i].Name, i);
    }
};

// Number as the platform's CStr writes it: up to 15 significant digits, no trailing zeros.
QString DbNumberText(double v);
