/*
 * Runs an SQL script from the source tree on the test's connection once the base set-up has
 * succeeded.
 */
#include "support/app/PriceFixture.h"

#include "platform/db/Connection.h"

#include <QFile>
#include <stdexcept>

// The macro must expand to a string literal, as it is joined at compile time.
QString PriceFixturePath() { return QStringLiteral(KELMORA_SOURCE_DIR "/tests/fixtures/prices/price_tables.sql"); }

void LoadPriceFixture(Connection *conn)
{
    QFile file(PriceFixturePath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("price fixture not found: " + PriceFixturePath().toStdString());
    conn->ExecuteScript(QString::fromUtf8(file.readAll()));
}

void PriceFixture::SetUp()
{
    AppFixture::SetUp();
    // A fatal assertion only leaves the base SetUp, not this one, so stop here before using
    // Conn().
    if (::testing::Test::HasFatalFailure())
        return;
    LoadPriceFixture(Conn());
}
