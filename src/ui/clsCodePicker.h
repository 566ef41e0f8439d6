// The code box of a master table with its picker button ("▼") and, where the screen has one,
// its name box: the search screens' 受注先, 請求先 and 製品コード boxes (what the boxes of the
// coded master tables list: pickers/CodePickerSources.h).
//  - Entering the code box records its right-trimmed text (the entry text).
//  - Leaving it with a right-trimmed text other than the entry text reports CodeChanged (an
//    emptied box too, which changes nothing else) and, when the text is not empty, presses the
//    button.
//  - The button lists the rows whose code starts with the typed code (all rows for an empty box)
//    in the record picker, its first column hidden. No row changes nothing; a single row is taken
//    without showing the picker; a cancelled picker changes nothing. A taken row writes its second
//    field into the code box and its third into the name box, becomes the entry text and is
//    reported through Picked.
// The button takes no focus, so that a click presses it once and leaves the focus in the box.
#pragma once

#include "platform/db/Recordset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ImText;
class QPushButton;

class clsCodePicker : public QObject {
    Q_OBJECT
public:
    struct Source {
        QString Title;     // the record picker's title
        QString CodeField; // the column the typed code begins, "[受注先コード]"
        QString BaseWhere; // the condition always in force ("[有効Flg] = 0"), or ""
        QString Order;     // the order text handed to Read
        std::function<Recordset(const QString &where, const QString &order)> Read;
    };

    // name may be null. Boxes of one screen may share their entry text (pass the same holder).
    clsCodePicker(ImText *code, ImText *name, QPushButton *button, Source source,
                  std::shared_ptr<QString> entryText = nullptr);

    // The button's action; errors are reported (ShowError). True when a row was taken.
    bool Select();
    // The same listing and taking for boxes that no picker object watches (screens that handle
    // the leave of the code box themselves): name may be null; errors go to the caller.
    static bool Pick(const Source &source, ImText *code, ImText *name);
    // The condition of the list for the code: the base condition and the code's prefix, escaped.
    QString WhereFor(const QString &code) const;

    const std::shared_ptr<QString> &EntryText() const { return m_entry; }

signals:
    void CodeChanged(const QString &code);
    void Picked(const QString &code);

private:
    void LostFocus();

    ImText *m_code;
    ImText *m_name;
    Source m_source;
    std::shared_ptr<QString> m_entry;
};
