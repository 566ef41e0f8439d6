// One column of a price table and the record field that carries it.
#pragma once

#include <QString>

namespace PriceRows {

template <class Rec>
struct Column {
    const char16_t *Name;
    QString Rec::*Field;
};

} // namespace PriceRows
