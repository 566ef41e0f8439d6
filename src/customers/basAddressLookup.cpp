/*
 * Fills address fields from a postal code, or the code from an address. Both directions query the
 * postal-code dictionary and pass the recordset to TakeZip, which lets the user pick and writes
 * the fields; the fields stay untouched when nothing is chosen. ResetCityForPref stands apart and
 * clears what depended on the former prefecture.
 */
#include "customers/basAddressLookup.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "masters/clsZipManager.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"

#include <QComboBox>

namespace {

// Offers the postal codes of the set (the only one is taken at once) and puts the chosen one
// into the fields; a code without a city fills only the code and the prefecture when
// stopWithoutCity is set.
bool TakeZip(const AddressFields &f, const Recordset &rs, bool stopWithoutCity)
{
    QStringList v;
    bool cancel = true;
    QString estId;
    // The size test guards the reads of v.at(0) to v.at(3) below: code, prefecture, city and first
    // address line.
    if (!ShowSelectList(QStringLiteral("郵便番号"), rs, v, cancel, estId) || cancel || v.size() < 4)
        return false;
    f.Zip->SetText(FormatZip(v.at(0)));
    f.Pref->setEditText(v.at(1));
    if (stopWithoutCity && v.at(2).isEmpty())
        return true;
    f.City->setEditText(v.at(2));
    f.Addr1->SetText(v.at(3));
    f.Addr2->SetText(QString());
    return true;
}

} // namespace

bool FillAddressFromZip(const AddressFields &f, const QString &typedCode)
{
    QString code = typedCode;
    // A typed "123-4" becomes the pattern '1234%'; an empty code leaves '%', which matches every
    // code.
    code.remove(QLatin1Char('-'));
    if (Shared<clsZipManager>().NoticeIfEmpty())
        return false;
    return TakeZip(f,
                   Shared<clsZipManager>().GetSelectListFromZip(QStringLiteral("[郵便番号] LIKE '") +
                                                                    EscapeSql(code, true) + QStringLiteral("%'"),
                                                                QStringLiteral("[郵便番号]")),
                   false);
}

bool FillZipFromAddress(const AddressFields &f)
{
    const QString pref = RTrim(f.Pref->currentText());
    const QString address = RTrim(f.City->currentText()) + RTrim(f.Addr1->Text()) + RTrim(f.Addr2->Text());
    // Tested before the dictionary notice, so blank fields end quietly. A prefecture alone is
    // enough to search.
    if (pref.isEmpty() && address.isEmpty())
        return false;
    if (Shared<clsZipManager>().NoticeIfEmpty())
        return false;
    return TakeZip(f, Shared<clsZipManager>().GetSelectListFromAddr(pref, address, QStringLiteral("[郵便番号]")), true);
}

void ResetCityForPref(const AddressFields &f, const QString &pref)
{
    SetCboCity(f.City, false, false, pref);
    // Cleared after the refill, so no entry the refill may select stays in the field.
    f.City->setCurrentIndex(-1);
    f.City->setEditText(QString());
    f.Addr1->SetText(QString());
    f.Addr2->SetText(QString());
}
