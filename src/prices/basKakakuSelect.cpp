/*
 * Rebuilds the production-element pick list inside one transaction. The old rows are deleted, the
 * distinct combinations are read from the three price managers into memory, and only then is the
 * total known that the progress bar needs. Fixed rows and the three lists then pass through a
 * single lambda that numbers, saves and reports each row. An exception from any step ends in the
 * catch block, which undoes the deletion together with the inserts.
 */
#include "prices/basKakakuSelect.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceProgress.h"
#include "prices/PriceTableRows.h"

#include <QList>

namespace {

// The fixed wheelchair rows, IDs 1 to 5.
struct FixedRow {
    const char16_t *Item, *PickKbn, *MakeElmt, *Materials;
};
const FixedRow kFixedRows[] = {
    {u"車椅子", u"＊", u"基本価格", u"オーダーメイド"},
    {u"車椅子", u"＊", u"基本価格", u"レディメイド"},
    {u"車椅子", u"＊", u"加算", u"調整加算（オーダーメイド）"},
    {u"車椅子", u"＊", u"加算", u"調整加算（レディメイド）"},
    {u"電動車椅子", u"＊", u"加算", u"調整加算"},
};

} // namespace

bool setKakakuSelect(clsPriceProgress &prgBsElm)
{
    Connection *conn = gDbManager->Connection();
    // Tells the catch block whether BeginTrans succeeded; if it failed, there is no transaction of
    // this function to roll back.
    bool open = false;
    try {
        PriceRows::Require(conn)->BeginTrans();
        open = true;
        clsBaseElmtSelectManager &selects = Shared<clsBaseElmtSelectManager>();
        selects.DeleteAllData();

        QList<clsPriceBase> pairs;
        QList<clsPriceAdd> triples;
        QList<clsPriceElmt> quadruples;
        Shared<clsPriceBaseManager>().GetItemPickKbnGrpList(pairs, QString(), QStringLiteral("[ID]"));
        Shared<clsPriceAddManager>().GetItemPickKbnAddElmtGrpList(triples, QString(), QStringLiteral("[ID]"));
        Shared<clsPriceElmtManager>().GetItemPickKbnMakeElmtMaterialsGrpList(quadruples, QString(),
                                                                             QStringLiteral("[ID]"));

        // The 5 stands for the rows of kFixedRows and must change with that array, or the bar no
        // longer ends at 1. It also keeps the total above zero when the price tables are empty.
        // With 10 pairs, 20 triples and 65 quadruples the total is 100, and row 25 shows 0.25.
        const long total = long(pairs.size()) + 5 + long(triples.size()) + long(quadruples.size());
        prgBsElm.ShowTotal(clsPriceProgress::BsElm, total);
        prgBsElm.Yield();

        // One record serves all rows, so the lambda has to set every field each time or a value of
        // the previous row would be saved again.
        clsBaseElmtSelect rec;
        long id = 0;
        auto write = [&](const QString &item, const QString &pickKbn, const QString &makeElmt,
                         const QString &materials) {
            ++id;
            rec.ID = QString::number(id);
            rec.Item = item;
            rec.PickKbn = pickKbn;
            rec.MakeElmt = makeElmt;
            rec.Materials = materials;
            selects.SaveInit(rec);
            prgBsElm.ShowCount(clsPriceProgress::BsElm, id);
            prgBsElm.ShowBar(clsPriceProgress::BsElm, double(id) / double(total));
            prgBsElm.Yield();
        };
        for (const FixedRow &f : kFixedRows)
            write(QString::fromUtf16(f.Item), QString::fromUtf16(f.PickKbn), QString::fromUtf16(f.MakeElmt),
                  QString::fromUtf16(f.Materials));
        for (const clsPriceBase &b : std::as_const(pairs))
            write(b.Item, b.PickKbn, QStringLiteral("基本価格"), QStringLiteral("＊"));
        for (const clsPriceAdd &a : std::as_const(triples))
            write(a.Item, a.PickKbn, QStringLiteral("加算"), a.AddElmt);
        for (const clsPriceElmt &e : std::as_const(quadruples))
            write(e.Item, e.PickKbn, e.MakeElmt, e.Materials);

        // The flag stays true here, so a commit that raises is also followed by a rollback.
        conn->CommitTrans();
        return true;
    } catch (...) {
        // The table gets its rows back before the error is shown.
        if (open)
            DataAccess::RollbackQuietly(conn);
        ShowError();
        return false;
    }
}
