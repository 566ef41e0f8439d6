// A price-row editor bound to its record class and data-access class: each editor lists its
// fields once (record field, control, kind, the value of an empty row) and this class shows a
// row, keeps the baseline, compares, checks the keys and builds and writes the record from
// that list.
//
// Kinds of field:
// - Key: an editable combo of a key column; saved without trailing blanks.
// - KeyAsTyped: the same, saved as typed (採型区分 keeps its trailing blanks).
// - Text: a text box, saved as typed.
// - Number: a number box, compared and saved as its value ("" only while a stored NULL is shown).
// - Coded: a drop-down list of a code list, whose entries carry the stored code; compared as a
//   number (a stored code that is no number counts as 0) and saved as the code of the entry.
//
// A stored row's field the clerk leaves as it was shown (and 無効 left as shown) is saved exactly
// as read, in its own form: a NULL code shown as the list's first entry stays NULL, a 有効Flg no
// box state stands for stays as it is. Only the clerk's change saves the control's own form.
#pragma once

#include "core/SharedInstances.h"
#include "masters/clsAssist.h"
#include "masters/clsAssistManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "pricescreens/PriceRowEditor.h"
#include "ui/basControlUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <algorithm>
#include <functional>

template <class Rec, class Manager>
class PriceRowEditorOf : public PriceRowEditor {
public:
    bool IsChanged() const override
    {
        for (const Field &f : m_fields) {
            if (LeftAsShown(f))
                continue;
            if (f.kind == Coded) {
                if (f.unlisted && ListIndex(f.ctl) < 0)
                    continue; // a stored code no entry holds, no entry picked: as read
                if (GetCboItemData(f.ctl) != StoredCode(m_baseline.*(f.field)))
                    return true;
            } else if (ShownText(f) != m_baseline.*(f.field)) {
                return true;
            }
        }
        if (m_rowShown && UseFlgShown() == m_useFlgShownAtOpen)
            return false;
        return UseFlgShown() != m_baseline.UseFlg;
    }

protected:
    using PriceRowEditor::PriceRowEditor;

    enum Kind { Key, KeyAsTyped, Text, Number, Coded };

    // ---- the editor's fields, in the order of its change check ----
    QComboBox *KeyCombo(QString Rec::*field, const QString &name, int maxBytes, int widthTwips,
                        std::function<void(QWidget *)> fill, Kind kind = Key)
    {
        QComboBox *c = MakeKeyCombo(name, maxBytes, widthTwips);
        if (auto *edit = qobject_cast<ImText *>(c->lineEdit()))
            edit->SetImeMode(ImeMode::Hiragana);
        m_fields.append({field, kind, c, QString(), std::move(fill), 0});
        return c;
    }
    // A list of code list 分類 group (filled by fill); an empty row holds emptyValue.
    QComboBox *CodedCombo(QString Rec::*field, const QString &name, int widthTwips, int32_t group,
                          const QString &emptyValue, std::function<void(QWidget *)> fill)
    {
        QComboBox *c = MakeCodedCombo(name, widthTwips);
        m_fields.append({field, Coded, c, emptyValue, std::move(fill), group});
        return c;
    }
    ImText *TextBox(QString Rec::*field, const QString &name, int maxChars, int widthTwips,
                    const QString &emptyValue = QString())
    {
        ImText *t = MakeTextBox(name, maxChars, widthTwips);
        m_fields.append({field, Text, t, emptyValue, {}, 0});
        return t;
    }
    ImNumber *NumberBox(QString Rec::*field, ImNumber *box)
    {
        m_fields.append({field, Number, box, QStringLiteral("0"), {}, 0});
        return box;
    }
    ImNumber *PriceBox(QString Rec::*field, const QString &name) { return NumberBox(field, MakePriceBox(name)); }
    // The six prices of a table priced per age band (新価格１ to 旧価格３ in numNewKakaku1 to
    // numOldKakaku3), laid out in their bands at this place of the form.
    void AddBandPrices(ImNumber *&new1, ImNumber *&new2, ImNumber *&new3, ImNumber *&old1, ImNumber *&old2,
                       ImNumber *&old3)
    {
        new1 = PriceBox(&Rec::NewPrice1, QStringLiteral("numNewKakaku1"));
        new2 = PriceBox(&Rec::NewPrice2, QStringLiteral("numNewKakaku2"));
        new3 = PriceBox(&Rec::NewPrice3, QStringLiteral("numNewKakaku3"));
        old1 = PriceBox(&Rec::OldPrice1, QStringLiteral("numOldKakaku1"));
        old2 = PriceBox(&Rec::OldPrice2, QStringLiteral("numOldKakaku2"));
        old3 = PriceBox(&Rec::OldPrice3, QStringLiteral("numOldKakaku3"));
        AddPriceBands({new1, new2, new3}, {old1, old2, old3});
    }

    // Sets the 無効 box for a shown row and answers the 有効Flg the baseline takes: "1" ticks,
    // "0" and "" clear, any other value leaves the box.
    virtual QString ShowUseFlg(const Rec &row)
    {
        if (row.UseFlg == QStringLiteral("1"))
            chkUseFlg->setChecked(true);
        else if (row.UseFlg.isEmpty() || row.UseFlg == QStringLiteral("0"))
            chkUseFlg->setChecked(false);
        return row.UseFlg;
    }

    QString UseFlgShown() const { return chkUseFlg->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

    // ---- the shared steps ----
    void FillLists() override
    {
        for (const Field &f : m_fields) {
            if (!f.fill)
                continue;
            f.fill(f.ctl);
            auto *c = static_cast<QComboBox *>(f.ctl);
            if (f.kind == Coded) {
                ListSetIndex(c, 0);
            } else {
                c->setCurrentIndex(-1);
                c->setEditText(QString());
            }
        }
    }

    bool ReadRow(int32_t id) override
    {
        Rec row;
        m_rowShown = false;
        if (!Shared<Manager>().GetData(id, row))
            return false;
        ShowRowCommon(row.ID, row.AddDate, row.UpdDate, row.UpdUserNo);
        const QString useFlg = ShowUseFlg(row);
        for (Field &f : m_fields)
            Show(f, row.*(f.field));
        m_baseline = row;
        m_baseline.UseFlg = useFlg;
        m_asRead = row;
        // What each control shows of the row, before the clerk touches any.
        for (Field &f : m_fields)
            f.shownAtOpen = ShownText(f);
        m_useFlgShownAtOpen = UseFlgShown();
        m_rowShown = true;
        return true;
    }

    void ShowEmptyRow() override
    {
        m_baseline = Rec();
        m_asRead = Rec();
        m_rowShown = false;
        for (Field &f : m_fields) {
            f.unlisted = false;
            m_baseline.*(f.field) = f.emptyValue;
            if (f.kind == Text)
                static_cast<ImText *>(f.ctl)->SetText(f.emptyValue);
        }
        m_baseline.UseFlg = QStringLiteral("0");
    }

    // True when no key holds more than blanks (half-width or full-width): such a row has no key
    // to be found by, and is refused like an empty one.
    bool KeysEmpty() const override
    {
        for (const Field &f : m_fields) {
            if (f.kind != Key && f.kind != KeyAsTyped)
                continue;
            if (!IsEmptyText(static_cast<QComboBox *>(f.ctl)->currentText()))
                return false;
        }
        return true;
    }

    bool WriteRow(QString &id, const Stamps &stamps) override
    {
        Rec row;
        row.ID = id;
        for (const Field &f : m_fields)
            row.*(f.field) = LeftAsShown(f) ? m_asRead.*(f.field) : SavedText(f);
        // 有効Flg as the shown row gave it (a parts row's follows its 使用設定) while 無効 is left.
        row.UseFlg = m_rowShown && UseFlgShown() == m_useFlgShownAtOpen ? m_baseline.UseFlg : UseFlgShown();
        row.AddDate = stamps.AddDate;
        row.UpdDate = stamps.UpdDate;
        row.UpdUserNo = stamps.UpdUserNo;
        const bool written = Shared<Manager>().SaveData(row);
        id = row.ID;
        return written;
    }

private:
    struct Field {
        QString Rec::*field;
        Kind kind;
        QWidget *ctl;
        QString emptyValue;
        std::function<void(QWidget *)> fill;
        int32_t group = 0;
        // A coded list shown for a stored code that no entry holds: no entry selected, and the
        // code stored again as read until the clerk picks an entry.
        bool unlisted = false;
        QString shownAtOpen{}; // what the control showed of the stored row (ShownText)
    };

    // Whether the control still shows what it showed of the stored row.
    bool LeftAsShown(const Field &f) const { return m_rowShown && ShownText(f) == f.shownAtOpen; }

    // A stored code as the change check reads it.
    static double StoredCode(const QString &value)
    {
        double v = 0;
        return TryParseNumber(value, &v) ? v : 0.0;
    }

    void Show(Field &f, const QString &value)
    {
        switch (f.kind) {
        case Key:
        case KeyAsTyped: {
            auto *c = static_cast<QComboBox *>(f.ctl);
            c->setCurrentIndex(-1);
            c->setEditText(value);
            break;
        }
        case Text: static_cast<ImText *>(f.ctl)->SetText(value); break;
        case Number: static_cast<ImNumber *>(f.ctl)->SetValue(value); break;
        case Coded: {
            // The first code-list row (by 管理No) whose code is the value gives the entry shown.
            // A stored code that no row holds shows no entry and is kept as read (never replaced
            // by the first entry's code unasked); no code (NULL) leaves the first entry selected.
            QList<clsAssist> rows;
            Shared<clsAssistManager>().GetList(rows, QStringLiteral("[分類] = ") + QString::number(f.group),
                                               QStringLiteral("[管理No]"));
            auto *c = static_cast<QComboBox *>(f.ctl);
            bool listed = false;
            for (const clsAssist &r : rows) {
                if (r.AsstData == value) {
                    const int i = c->findText(r.AsstView, Qt::MatchExactly);
                    if (i >= 0)
                        c->setCurrentIndex(i);
                    listed = true;
                    break;
                }
            }
            f.unlisted = !listed && !value.isEmpty();
            if (f.unlisted)
                c->setCurrentIndex(-1);
            break;
        }
        }
    }

    QString ShownText(const Field &f) const
    {
        switch (f.kind) {
        case Key:
        case KeyAsTyped: return static_cast<QComboBox *>(f.ctl)->currentText();
        case Text: return static_cast<ImText *>(f.ctl)->Text();
        case Number: return static_cast<ImNumber *>(f.ctl)->Value();
        case Coded: break;
        }
        if (ListIndex(f.ctl) < 0)
            return f.unlisted ? m_baseline.*(f.field) : QString();
        return CStr(GetCboItemData(f.ctl));
    }

    QString SavedText(const Field &f) const { return f.kind == Key ? RTrim(ShownText(f)) : ShownText(f); }

    QList<Field> m_fields;
    Rec m_baseline;
    Rec m_asRead;                // the stored row as read (a shown row only)
    QString m_useFlgShownAtOpen; // UseFlgShown() when the stored row was shown
    bool m_rowShown = false;     // a stored row is shown (edit or copy), not an empty form
};
