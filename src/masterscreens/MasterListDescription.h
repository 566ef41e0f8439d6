// What makes one master list screen of another: its names and captions, its grid columns, its
// texts, its sort keys, the few rules in which the screens differ, and how it reads and writes
// its table. frmMasterList does everything else the same way for every table.
#pragma once

#include "platform/widgets/ImeHints.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct MasterListColumn {
    enum Role {
        Mark,   // column 0: the row number, "○" or "×" in front of it, "*" on the new-entry row
        Key,    // the row's number in its table; empty on rows not saved yet
        Seq,    // 順番 as loaded; stays with the grid position when rows are moved
        Text,   // an editable text (a code or a name)
        Tick,   // the 無効 or 削除 check box
        State,  // the row state
        Stored, // 有効Flg as loaded
        Other,  // shown or kept, never edited by the shared screen (a screen of its own may)
    };
    QString header;
    int widthTwips = 900;
    bool hidden = false;
    Role role = Other;
    // Text columns: the editor's limit (characters) and the length check: longer texts give the
    // finding lengthFinding (checkLimit 0: no check). Any column: the input method of an edit
    // that is not refused (also a flip of the tick).
    int editLimit = 0;
    ImeMode ime = ImeMode::Off;
    int checkLimit = 0;
    int lengthFinding = 0;
    // A record built from the row carries the text cut to checkLimit characters (a stored text the
    // row still shows as read is kept whole).
    bool cutOnSave = false;
    // Left-aligned and vertically centred (else the grid's general alignment).
    bool left = false;
};

struct MasterListDescription {
    enum TickKind { Invalid, Delete };

    // ---- names and texts ----
    QString formName; // frmIns
    QString caption;  // the window caption
    QString title;    // Label_top(6)
    QString gridName; // flxIns
    QString upDownName = QStringLiteral("cmdUpDown");
    QString subject; // of messages 302 and 201
    // Findings 1 (required text empty) and 2 (duplicate); findings of a length check read
    // "入力できる最大数(<limit>)を超えています。".
    QString emptyText;
    QString duplicateText;
    // The table (for the free 順番 of a move between equal values) and its key column, by which
    // the rows a save writes are compared with what the list read.
    QString table;
    QString keyColumn;

    // ---- grid ----
    QVector<MasterListColumn> columns;
    TickKind tick = Invalid;
    QString newState = QStringLiteral("5");
    QString changedState = QStringLiteral("6");
    // Finding 1 when all of these are empty; finding 2 when another row equals all of them.
    // Empty lists mean the first text column.
    QVector<int> requiredCols;
    QVector<int> duplicateCols;
    // A keyless row whose cells here are all empty is blank, one with any of them filled is new
    // (empty list: the text columns).
    QVector<int> blankCols;
    // The cells coloured by their content while editing (empty list: the text columns).
    QVector<int> colourCols;

    // ---- rules in which the screens differ ----
    // An empty required text is refused also on a ticked row (screens with one text column).
    bool requiredWhenTicked = false;
    // 反映 and the other buttons come before the grid in the Tab order (the grid still takes the
    // focus at opening, so that the first keys type into it).
    bool execTabFirst = false;
    // 反映 and the closing check run also while the header row is current (else they do
    // nothing there and the window closes).
    bool execFromHeaderRow = false;
    // ▲/▼ leave the bold face with the grid position instead of moving it with the row.
    bool moveKeepsBold = false;

    // ---- order ----
    QString initialSortKey;
    QString displaySortKey = QStringLiteral("[順番]");
    // Whether the load passes the sort direction (descending display order); else it always
    // asks for ascending order.
    bool passDirection = false;

    // ---- the table ----
    // Every row in the order asked for, as the texts of the grid's columns (the Mark, Tick and
    // State texts are ignored).
    std::function<QList<QStringList>(const QString &sortKey, int direction)> load;
    // Writes a record built from the row's texts (by grid column) and its tick, in mode 1
    // (every column) or 2 (順番 only).
    std::function<void(const QStringList &cells, bool ticked, int mode)> save;
    // Deletes the row of the key (screens whose tick is 削除).
    std::function<void(const QString &key)> remove;
};
