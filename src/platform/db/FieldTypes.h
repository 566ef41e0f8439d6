// The data types of a record set's fields and the values of its cells, as the record sets and
// the rows behind them both use them.
#pragma once

#include <QString>

// ADO data type codes, as the catalogue and the in-memory record sets use them.
enum AdoType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
};

// The number types whose values go bare into a statement.
inline bool IsBareNumberType(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt: return true;
    default: return false;
    }
}

// One column of a record set: its name, ADO type and defined size.
struct FieldInfo {
    QString Name;
    int Type = adVarWChar;
    int DefinedSize = 0;
};

// One cell value: null, or text as the platform's CStr would give it.
struct FieldValue {
    bool Null = true;
    QString Text;
    static FieldValue FromText(const QString &t) { return FieldValue{false, t}; }
};
Q_DECLARE_TYPEINFO(FieldValue, Q_RELOCATABLE_TYPE);
