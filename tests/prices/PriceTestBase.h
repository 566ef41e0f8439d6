// Shared pieces of the price-table tests: the fixture's database with small query helpers.
#pragma once

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "support/app/PriceFixture.h"

#include <QStringList>
#include <functional>

class PriceTest : public PriceFixture {
protected:
    // One column of the rows of a query, NULL as "<null>".
    QStringList Column(const QString &sql)
    {
        QStringList out;
        Recordset rs = Conn()->OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Value(0));
        return out;
    }
    QString One(const QString &sql)
    {
        const QStringList c = Column(sql);
        return c.isEmpty() ? QStringLiteral("<none>") : c.first();
    }
    QString LastValue(const QString &item)
    {
        return One(QStringLiteral("SELECT [最終値] FROM [採番] WHERE [項目名] = '") + item + "'");
    }

    // The error a body raises: its number and description (0 and "" when none).
    struct Raised {
        long Number = 0;
        QString Description;
        QString Source;
    };
    static Raised ErrorOf(const std::function<void()> &body)
    {
        try {
            body();
        } catch (const AppError &e) {
            return {e.Number(), e.Description(), e.Source()};
        }
        return {};
    }

    clsPriceItemManager &items() { return Shared<clsPriceItemManager>(); }
    clsPriceBaseManager &bases() { return Shared<clsPriceBaseManager>(); }
    clsPriceAddManager &adds() { return Shared<clsPriceAddManager>(); }
    clsPriceElmtManager &elmts() { return Shared<clsPriceElmtManager>(); }
    clsPricePartsManager &parts() { return Shared<clsPricePartsManager>(); }
    clsBaseElmtSelectManager &selects() { return Shared<clsBaseElmtSelectManager>(); }
};

// The values of one field of every record, in order.
template <class Rec>
QStringList Fields(const QList<Rec> &list, QString Rec::*field)
{
    QStringList out;
    for (const Rec &r : list)
        out << r.*field;
    return out;
}
