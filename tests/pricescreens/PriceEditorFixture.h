// The price-row editors' world: the price fixture, a computer clock that stands still, the five
// editors by name, and driving their controls by name.
#pragma once

#include "prices/PriceTestBase.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "pricescreens/frmKakakuADD.h"
#include "pricescreens/frmKakakuKAN.h"
#include "pricescreens/frmKakakuKI.h"
#include "pricescreens/frmKakakuSEI.h"
#include "pricescreens/frmKakakuSYU.h"
#include "support/app/ClockControl.h"
#include "support/app/ScreenDriving.h"
#include "support/app/StoredBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <functional>
#include <memory>

// One editor and what the shared tests need to know of it.
struct EditorKind {
    QString Name;
    std::function<std::unique_ptr<PriceRowEditor>()> Make;
    QString Table;
    QString Caption;
    QString Heading;
    QString Subject;
    QString RowId;  // a fixture row to edit and copy
    QString OneKey; // the key combo filled alone in an addition
    QString OneKeyColumn;
    QString OldPrice; // an old price box ("" for the item editor, which has none)
    QString OldPriceColumn;
    QString StaffNoName;
    QString StaffNameName;
    bool StaffNoShown;
};

inline const QList<EditorKind> &EditorKinds()
{
    static const QList<EditorKind> kinds = {
        {"frmKakakuSYU", [] { return std::make_unique<frmKakakuSYU>(); }, "価格種目", "価格種目マスタ",
         "価格データ（種目形式）", "価格種目", "6", "cboItem", "種目", "", "", "txStaffNo", "txStaffName", true},
        {"frmKakakuKI", [] { return std::make_unique<frmKakakuKI>(); }, "価格基本", "価格基本マスタ",
         "価格データ（基本価格）", "基本価格", "201", "cboName", "名称", "numOldKakaku3", "旧価格３", "txStaffNo",
         "txStaffName", true},
        {"frmKakakuADD", [] { return std::make_unique<frmKakakuADD>(); }, "価格加算", "価格加算マスタ",
         "価格データ（加算要素）", "価格加算", "501", "cboAddElmt", "加算要素", "numOldKakaku", "旧価格", "txStaffNo",
         "txStaffName", false},
        {"frmKakakuSEI", [] { return std::make_unique<frmKakakuSEI>(); }, "価格要素", "価格要素マスタ",
         "価格データ（価格要素）", "価格要素", "601", "cboMaterials", "原材料", "numOldKakaku2", "旧価格２",
         "txStaffNo", "txtStaffName", true},
        {"frmKakakuKAN", [] { return std::make_unique<frmKakakuKAN>(); }, "価格部品", "価格部品マスタ",
         "価格データ（価格部品）", "価格部品", "701", "cboPartsCd", "部品コード", "numOldKakaku", "旧価格",
         "txtStaffNo", "txtStaffName", false},
    };
    return kinds;
}

class PriceEditorTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        clock.Freeze(QDateTime(QDate(2026, 4, 2), QTime(10, 30, 15)));
    }

    // An editor of the kind, loaded in the mode with the ID and shown; null when it did not load.
    template <class F = PriceRowEditor>
    std::unique_ptr<F> Open(std::unique_ptr<PriceRowEditor> editor, int mode, const QString &id)
    {
        editor->SetEditMode(static_cast<int16_t>(mode));
        editor->SetItemId(id);
        if (!editor->Loaded())
            return nullptr;
        ScreenDriving::Activate(editor.get());
        return std::unique_ptr<F>(static_cast<F *>(editor.release()));
    }
    template <class F>
    std::unique_ptr<F> Open(int mode, const QString &id = QString())
    {
        return Open<F>(std::make_unique<F>(), mode, id);
    }
    std::unique_ptr<PriceRowEditor> Open(const EditorKind &kind, int mode, const QString &id = QString())
    {
        return Open<PriceRowEditor>(kind.Make(), mode, id);
    }

    template <class W = QWidget>
    static W *Ctl(QWidget *editor, const QString &name)
    {
        W *w = editor->findChild<W *>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Sets a control by name as the user would leave it: a combo's text or entry, a box's
    // value, "1"/"0" for a check box.
    static void Put(QWidget *editor, const QString &name, const QString &value)
    {
        QWidget *w = Ctl(editor, name);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->isEditable())
                c->setEditText(value);
            else
                c->setCurrentIndex(c->findText(value));
        } else if (auto *n = qobject_cast<ImNumber *>(w)) {
            n->SetValue(value);
        } else if (auto *t = qobject_cast<ImText *>(w)) {
            t->SetText(value);
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setChecked(value == QStringLiteral("1"));
        }
    }
    // Key presses with any characters into a box (a combo's edit part).
    static void Type(QWidget *box, const QString &text)
    {
        if (auto *c = qobject_cast<QComboBox *>(box))
            box = c->lineEdit();
        box->setFocus();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static QStringList Entries(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    // Each editor's stored row, first planted (given the kind and the column the change touches),
    // opened and given one new old price (or 有効 flipped): every other column is stored byte for
    // byte as it was read. With unchangedAtOpen the editor must also open unchanged.
    void ExpectOneChangeStoresTheRestAsRead(
        const std::function<void(const EditorKind &, const QString &changedColumn)> &plant, bool unchangedAtOpen)
    {
        for (const EditorKind &kind : EditorKinds()) {
            SCOPED_TRACE(kind.Name.toStdString());
            const QString changedColumn = kind.OldPriceColumn.isEmpty() ? QString("有効Flg") : kind.OldPriceColumn;
            const QStringList skip = {changedColumn, "更新日", "登録日", "編集者No", "編集者名"};
            plant(kind, changedColumn);
            const QStringList before = StoredBytes::Rows(DbPath(), kind.Table, skip);
            auto f = Open(kind, 1, kind.RowId);
            ASSERT_TRUE(f);
            if (unchangedAtOpen) {
                EXPECT_FALSE(f->IsChanged());
            }
            if (kind.OldPrice.isEmpty())
                Put(f.get(), "chkUseFlg", Ctl<QCheckBox>(f.get(), "chkUseFlg")->isChecked() ? "0" : "1");
            else
                Put(f.get(), kind.OldPrice, "12345");
            f->cbExec->click();
            EXPECT_TRUE(f->Updated());
            EXPECT_EQ(StoredBytes::Changed(kind.Table, before, StoredBytes::Rows(DbPath(), kind.Table, skip))
                          .join('\n')
                          .toStdString(),
                      "");
        }
    }

    // Every column of one row as text, NULL as "<null>"; empty when there is no such row.
    QMap<QString, QString> RowOf(const QString &table, const QString &id)
    {
        QMap<QString, QString> out;
        Recordset rs = Conn()->OpenRecordset("SELECT * FROM [" + table + "] WHERE [ID] = " + id);
        if (rs.Eof())
            return out;
        for (int i = 0; i < rs.FieldCount(); ++i)
            out[rs.FieldAt(i).Name] = rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i);
        return out;
    }
    int Rows(const QString &table) { return One("SELECT COUNT(*) FROM [" + table + "]").toInt(); }

    static QString Now() { return QStringLiteral("2026/04/02 10:30:15"); }

    FrozenClock clock;
};
