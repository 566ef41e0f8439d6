// Turns one statement of the Jet SQL dialect, as the program writes it, into SQLite's SQL.
// Works on tokens, never on raw text, so a quote, bracket or # inside a literal is left alone.
#pragma once

#include <QString>

// What a Jet statement becomes.
struct JetStatement {
    enum Kind {
        Plain,       // one SQLite statement in `Sql`
        SelectInto,  // SELECT ... INTO: `Sql` is the SELECT whose rows fill the new table `Table`
        AlterColumn, // ALTER TABLE ... ALTER COLUMN: the table is rebuilt
    };
    Kind Type = Plain;
    QString Sql;
    // SELECT ... INTO: the table to create; ALTER COLUMN: the table to change.
    QString Table;
    // SELECT ... INTO: the database file the rows come from ("" = this database).
    QString SourceDatabase;
    // ALTER COLUMN: the column, its new declared type (as stored) and whether it must not be empty.
    QString Column;
    QString ColumnType;
    bool NotNull = false;
    // INSERT, UPDATE and DELETE report the rows they changed; other statements report 0.
    bool CountsRows = false;
};

class JetTranslator {
public:
    // Raises AppError (ERR_DB) for text that cannot be read: an unterminated literal or name,
    // a date literal that is no date, an external database outside SELECT ... INTO.
    static JetStatement Translate(const QString &jetSql);

    // The declared type a Jet column type is stored under ("MEMO" -> "LONGTEXT", "TEXT(20)"
    // stays). Text types keep a declared type that gives the column text affinity, so a code
    // such as "0012" is never turned into a number.
    static QString StorageType(const QString &jetType);

    // The ADO type code and defined size of a declared column type.
    static int AdoTypeOf(const QString &declaredType, int *definedSize = nullptr);

    // A Jet date literal's content ("2024/1/5", "1/5/2024", "2024/01/05 10:30:00") as stored
    // text ("2024/01/05", "2024/01/05 10:30:00"); an empty text when it is no date.
    static QString DateLiteralText(const QString &content);
};
