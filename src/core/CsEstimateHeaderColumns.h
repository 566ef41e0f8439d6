// The columns of the customer estimate header (table 顧客見積情報), each declared once: the
// record's field, the column's name, its declared type as the installed script has it, which
// members of the header store read and write it, and whether a database made by an older program
// may lack it. The record clsCsEstimate has one text field per line, in this order; the store
// reads and writes by these names; the schema upgrade adds the columns marked Added to an older
// database; and a test holds the installed script's table (resources/db/Kelmora.sql) to this
// list, naming any column one of them lacks.
//
// A new stored field of the estimate is one line at the end, Saved and Added, and its column in
// the script's CREATE TABLE [顧客見積情報].
#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace CsEstimateHeader {

// Which members of the header store read and write the column.
enum class Use {
    Key,      // 見積ID: inserted with a new number, the key of every update; read by GetList and GetData
    Saved,    // written by SaveData, read by GetList and GetData
    Stamped,  // written by the SQL builder (登録日, 更新日), read by GetList and GetData
    Ledger,   // written by UpUrikake only; SaveData keeps it, GetList and GetData leave it empty
    DataOnly, // written by SaveData, read by GetData; GetList leaves it empty
};

// Installed: every database of the program has it. Added: the schema upgrade adds it to a
// database made before it came (its stored rows then read it empty, NULL).
enum class Since { Installed, Added };

} // namespace CsEstimateHeader

// X(field, column, declared type, use, since), in the order of the record and the table.
#define KELMORA_CS_ESTIMATE_HEADER_COLUMNS(X)                                                                          \
    X(EstId, "見積ID", "VARCHAR(12)", Key, Installed)                                                                  \
    X(CustId, "顧客ID", "VARCHAR(12)", Saved, Installed)                                                               \
    X(CustSubId, "顧客枝番", "SMALLINT", Saved, Installed)                                                             \
    X(ChartNo, "カルテNo", "INTEGER", Saved, Installed)                                                                \
    X(GrantNo, "交付券番号", "VARCHAR(30)", Saved, Installed)                                                          \
    X(EstNo, "見積番号", "VARCHAR(12)", Saved, Installed)                                                              \
    X(EstNm, "見積名称", "VARCHAR(255)", Saved, Installed)                                                             \
    X(ProcKbnNo, "処理区分", "INTEGER", Saved, Installed)                                                              \
    X(Claim, "自費請求先", "VARCHAR(80)", Saved, Installed)                                                            \
    X(RecvDate, "受付日", "DATETIME", Saved, Installed)                                                                \
    X(EstDate, "見積作成日", "DATETIME", Saved, Installed)                                                             \
    X(ProductCd, "製品コード", "VARCHAR(12)", Saved, Installed)                                                        \
    X(ProducerNo, "製作担当者No", "INTEGER", Saved, Installed)                                                         \
    X(ProducerNm, "製作担当者", "VARCHAR(50)", Saved, Installed)                                                       \
    X(LifeYear, "耐用年数", "INTEGER", Saved, Installed)                                                               \
    X(LifeEnd, "耐用完了日", "DATETIME", Saved, Installed)                                                             \
    X(PriceSedYear, "価格設定年度", "VARCHAR(20)", Saved, Installed)                                                   \
    X(Discount1, "基本割引1", "DOUBLE", Saved, Installed)                                                              \
    X(Discount2, "基本割引2", "DOUBLE", Saved, Installed)                                                              \
    X(Discount3, "部品割引", "DOUBLE", Saved, Installed)                                                               \
    X(Tax, "合計加算", "DOUBLE", Saved, Installed)                                                                     \
    X(Total, "合計", "CURRENCY", Saved, Installed)                                                                     \
    X(EstSum, "見積総合計", "CURRENCY", Saved, Installed)                                                              \
    X(Category, "部類識別", "VARCHAR(20)", Saved, Installed)                                                           \
    X(Frame, "骨格殻別", "VARCHAR(20)", Saved, Installed)                                                              \
    X(TickRsvDate, "券受日", "DATETIME", Saved, Installed)                                                             \
    X(PickPtnDate, "採型日", "DATETIME", Saved, Installed)                                                             \
    X(TmpSetPlnDate, "仮合予定日", "DATETIME", Saved, Installed)                                                       \
    X(TmpSetFinDate, "仮合実績日", "DATETIME", Saved, Installed)                                                       \
    X(CmpltPlnDate, "完成予定日", "DATETIME", Saved, Installed)                                                        \
    X(CmpltFinDate, "完成実績日", "DATETIME", Saved, Installed)                                                        \
    X(DelvPlnDate, "納品予定日", "DATETIME", Saved, Installed)                                                         \
    X(DelvFinDate, "納品実績日", "DATETIME", Saved, Installed)                                                         \
    X(AskPlnDate, "請求予定日", "DATETIME", Saved, Installed)                                                          \
    X(AskFinDate, "請求完了日", "DATETIME", Saved, Installed)                                                          \
    X(PayInPlnDate, "入金予定日", "DATETIME", Saved, Installed)                                                        \
    X(PayInFinDate, "入金完了日", "DATETIME", Saved, Installed)                                                        \
    X(EstPrtDate, "見積書発行日", "DATETIME", Saved, Installed)                                                        \
    X(ItmPrtDate, "内訳書発行日", "DATETIME", Saved, Installed)                                                        \
    X(DtlPrtDate, "明細書発行日", "DATETIME", Saved, Installed)                                                        \
    X(OpnPrtDate, "意見書発行日", "DATETIME", Saved, Installed)                                                        \
    X(AddDate, "登録日", "DATETIME", Stamped, Installed)                                                               \
    X(UpdDate, "更新日", "DATETIME", Stamped, Installed)                                                               \
    X(UpdUserNo, "編集者No", "INTEGER", Saved, Installed)                                                              \
    X(Memo, "備考", "VARCHAR(255)", Saved, Installed)                                                                  \
    X(Articles, "品名", "VARCHAR(80)", Ledger, Installed)                                                              \
    X(EquipMent, "装具名", "VARCHAR(80)", Ledger, Installed)                                                           \
    X(Payment, "支払法名", "VARCHAR(10)", Ledger, Installed)                                                           \
    X(Discount, "値引額", "CURRENCY", Ledger, Installed)                                                               \
    X(Urikake, "売掛区分", "VARCHAR(2)", Ledger, Installed)                                                            \
    X(Charge1No, "担当義肢装具士No", "INTEGER", DataOnly, Installed)                                                   \
    X(Charge1Nm, "担当義肢装具士名", "VARCHAR(50)", DataOnly, Installed)

namespace CsEstimateHeader {

inline const QString kTable = QStringLiteral("顧客見積情報");

// One column of the list, as the store, the upgrade and the tests read it.
struct Column {
    const char *Field; // the record's field ("EstId")
    const char *Name;  // the column's name, UTF-8 ("見積ID")
    const char *Type;  // its declared type ("VARCHAR(12)")
    CsEstimateHeader::Use Use;
    CsEstimateHeader::Since Since;

    QString ColumnName() const { return QString::fromUtf8(Name); }
};

inline constexpr std::array kColumns{
#define KELMORA_CS_ESTIMATE_HEADER_COLUMN(field, name, type, use, since)                                               \
    Column{#field, name, type, Use::use, Since::since},
    KELMORA_CS_ESTIMATE_HEADER_COLUMNS(KELMORA_CS_ESTIMATE_HEADER_COLUMN)
#undef KELMORA_CS_ESTIMATE_HEADER_COLUMN
};

} // namespace CsEstimateHeader
