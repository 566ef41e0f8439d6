// The address fields of a customer as the customer editor and the estimate editor show them:
// postal code, prefecture and city (typed combos) and two address lines. The look-ups between
// a postal code and an address go through the postal-code dictionary and the record picker
// ("郵便番号", no hidden column, a single match taken without the list). An empty dictionary is
// said once (clsZipManager::NoticeIfEmpty) and finds nothing. Errors go to the caller.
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
