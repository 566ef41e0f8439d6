// The look-ups behind the customer and chart fields that the customer editor, the chart editor
// and the estimate editor share. Errors go to the caller.
//
// Address: postal code, prefecture and city (typed combos) and two address lines. The look-ups
// between a postal code and an address go through the postal-code dictionary and the record
// picker ("郵便番号", no hidden column, a single match taken without the list).
#pragma once

#include <QString>

class ImText;
class QComboBox;

struct AddressFields {
    ImText *Zip = nullptr;
    QComboBox *Pref = nullptr;
    QComboBox *City = nullptr;
    ImText *Addr1 = nullptr;
    ImText *Addr2 = nullptr;
};

// Postal code to address: the codes that begin with the typed code (its hyphens removed, the
// rest matched literally); the chosen one fills the code (with its hyphen), the prefecture,
// the city and the first line and empties the second. True when a code was chosen.
bool FillAddressFromZip(const AddressFields &f, const QString &typedCode);

// Address to postal code: nothing when prefecture, city and both lines are empty. Otherwise the
// codes of the address (the dictionary shortens it until it finds some, message 902 when none);
// the chosen one fills the code and the prefecture and, when it names a city, the city and the
// first line, emptying the second. True when a code was chosen.
bool FillZipFromAddress(const AddressFields &f);

// Another prefecture: the city and both lines are emptied and the city list offers the cities
// of the prefecture.
void ResetCityForPref(const AddressFields &f, const QString &pref);

// Ordering institution and attending doctor.
// The valid doctors of every institution whose code begins with the code, most recently used
// first; the doctor text shown stays, whether or not the list has it.
void RefillDoctors(QComboBox *doctor, const QString &orderCd);
// The institution picker ("受注先", one hidden key column, a single match taken without the
// list): the valid institutions whose code begins with the typed code (matched literally). The
// chosen one fills code and name and refills the doctors. True when one was chosen.
bool PickOrder(ImText *orderCd, ImText *orderNm, QComboBox *doctor);
