// The price-table fixture: a few 種目 of prostheses, orthoses and wheelchairs with their base
// prices, additions, elements, parts and pick-list rows (tests/fixtures/prices/price_tables.sql;
// invented names and prices of price year 2024).
#pragma once

#include "support/app/AppFixture.h"

#include <QString>

class Connection;

// The fixture's SQL file.
QString PriceFixturePath();
// Loads the fixture's rows into the database of the connection (its price tables must be empty).
void LoadPriceFixture(Connection *conn);

// AppFixture with the price-table fixture loaded.
class PriceFixture : public AppFixture {
protected:
    void SetUp() override;
};
