#include "reports/templates/repMstEstList.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"

namespace {
const char16_t *const kFields[] = {u"ProductCd", u"ProductNm", u"PriceBig", u"PriceMiddle", u"PriceSmall"};
}

repMstEstList::repMstEstList()
    : ReportLayoutBase(QStringLiteral(":/reports/repMstEstList.layout"), QStringLiteral("repMstEstList"))
{
    Controls(QStringLiteral("lblDate")).Caption = Format(gSysDate, QStringLiteral("yyyy年m月d日")) + QStringLiteral("　作成");
}

void repMstEstList::DataInitialize()
{
    try {
        for (const char16_t *name : kFields)
            AddField(QString::fromUtf16(name));
    } catch (...) {
        ShowError();
    }
}

void repMstEstList::FetchData(bool &eof)
{
    try {
        Recordset *rs = Source();
        if (!rs || rs->Eof())
            return;
        for (const char16_t *name : kFields) {
            const QString n = QString::fromUtf16(name);
            Fields(n).SetValue(rs->Value(n));
        }
        rs->MoveNext();
        eof = false;
    } catch (...) {
        ShowError();
    }
}
