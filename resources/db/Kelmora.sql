-- Kelmora: the workshop database as it is installed.
--
-- Every table of the program with its columns, keys and indexes, and the rows a new
-- database starts with. Start-up creates a missing (or empty) database file from this script,
-- run inside one transaction; the program itself creates no tables. Only SQLite's own
-- functions appear in it, so every SQLite tool can read and write the database.
--
-- Declared types, as the database layer reports them to the program:
--   VARCHAR(n)  text of at most n characters      INTEGER   32-bit whole number
--   MEMO        long text                         SMALLINT  16-bit whole number
--   DOUBLE      floating-point number             CURRENCY  amount of money
--   DATETIME    date ("yyyy/mm/dd") or date and time ("yyyy/mm/dd hh:nn:ss")
--   INTEGER PRIMARY KEY AUTOINCREMENT             counter assigned on insert
-- A whole-number key that the program chooses itself (法別No, 装具No, price IDs, ...) is a plain
-- key of a WITHOUT ROWID table, so an insert without it is refused instead of numbered.
-- Validity flags (有効Flg) are numbers: 0 valid, 1 withdrawn.
-- Ordering stamps (順番) of the master tables hold "yyyymmddhhnnss"; lists show the highest first.

-- ---------------------------------------------------------------------------------------
-- Application core
-- ---------------------------------------------------------------------------------------

-- Numbered options of the workshop (settings dialog, documents, price year, DB version).
CREATE TABLE [システム設定] (
    [No]        INTEGER NOT NULL PRIMARY KEY,
    [設定項目]  VARCHAR(50),
    [設定値]    VARCHAR(255),
    [備考]      VARCHAR(255)
) WITHOUT ROWID;

-- Named number sequences. 年度 set: the sequence restarts when the working year changes.
CREATE TABLE [採番] (
    [項目名]    VARCHAR(50) NOT NULL PRIMARY KEY,
    [最終値]    VARCHAR(20),
    [桁]        SMALLINT,
    [年度]      VARCHAR(4)
);

-- ---------------------------------------------------------------------------------------
-- Master tables
-- ---------------------------------------------------------------------------------------

-- Billing parties.
CREATE TABLE [請求先] (
    [請求先No]      INTEGER PRIMARY KEY AUTOINCREMENT,
    [請求先コード]  VARCHAR(20),
    [請求先]        VARCHAR(80),
    [順番]          VARCHAR(14),
    [郵便番号]      VARCHAR(10),
    [住所１]        VARCHAR(100),
    [住所２]        VARCHAR(100),
    [代表者氏名]    VARCHAR(50),
    [担当者氏名]    VARCHAR(50),
    [電話]          VARCHAR(30),
    [FAX]           VARCHAR(30),
    [EMAIL]         VARCHAR(128),
    [URL]           VARCHAR(128),
    [有効Flg]       SMALLINT DEFAULT 0
);
CREATE INDEX [IX_請求先_請求先コード] ON [請求先] ([請求先コード]);
CREATE INDEX [IX_請求先_順番] ON [請求先] ([有効Flg], [順番]);

-- Ordering institutions.
CREATE TABLE [受注先] (
    [受注先No]      INTEGER PRIMARY KEY AUTOINCREMENT,
    [受注先コード]  VARCHAR(20),
    [受注先]        VARCHAR(80),
    [順番]          VARCHAR(14),
    [郵便番号]      VARCHAR(10),
    [住所１]        VARCHAR(100),
    [住所２]        VARCHAR(100),
    [代表者氏名]    VARCHAR(50),
    [担当者氏名]    VARCHAR(50),
    [電話]          VARCHAR(30),
    [FAX]           VARCHAR(30),
    [EMAIL]         VARCHAR(128),
    [URL]           VARCHAR(128),
    [有効Flg]       SMALLINT DEFAULT 0
);
CREATE INDEX [IX_受注先_受注先コード] ON [受注先] ([受注先コード]);
CREATE INDEX [IX_受注先_順番] ON [受注先] ([有効Flg], [順番]);

-- Attending doctors.
CREATE TABLE [主治医] (
    [主治医No]      INTEGER PRIMARY KEY AUTOINCREMENT,
    [主治医コード]  VARCHAR(20),
    [主治医]        VARCHAR(50),
    [順番]          VARCHAR(14),
    [受注先No]      INTEGER,
    [有効Flg]       SMALLINT DEFAULT 0
);
CREATE INDEX [IX_主治医_主治医コード] ON [主治医] ([主治医コード]);
CREATE INDEX [IX_主治医_主治医] ON [主治医] ([主治医]);

-- Production staff.
CREATE TABLE [製作担当者] (
    [製作担当者No]      INTEGER PRIMARY KEY AUTOINCREMENT,
    [製作担当者コード]  VARCHAR(20),
    [製作担当者]        VARCHAR(50),
    [順番]              VARCHAR(14),
    [有効Flg]           SMALLINT DEFAULT 0
);
CREATE INDEX [IX_製作担当者_製作担当者コード] ON [製作担当者] ([製作担当者コード]);
CREATE INDEX [IX_製作担当者_製作担当者] ON [製作担当者] ([製作担当者]);

-- Staff; 編集者No of saved rows refers to スタッフNo.
CREATE TABLE [スタッフ] (
    [スタッフNo]      INTEGER PRIMARY KEY AUTOINCREMENT,
    [スタッフコード]  VARCHAR(20),
    [従業員]          VARCHAR(50)
);

-- Insurance-law categories. 1 to 98 ordinary, 99 the self-paying party.
CREATE TABLE [法別] (
    [法別No]    INTEGER NOT NULL PRIMARY KEY,
    [法別]      VARCHAR(40),
    [順番]      VARCHAR(14),
    [有効Flg]   SMALLINT DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX [IX_法別_法別] ON [法別] ([法別]);

-- Billing parties of each insurance-law category.
CREATE TABLE [法別請求対応] (
    [法別請求先No]  INTEGER PRIMARY KEY AUTOINCREMENT,
    [法別No]        INTEGER,
    [請求先No]      INTEGER,
    [順番]          VARCHAR(14)
);
CREATE INDEX [IX_法別請求対応_法別No] ON [法別請求対応] ([法別No], [請求先No]);

-- Process stages of an estimate; a smaller number is a later stage.
CREATE TABLE [処理区分] (
    [処理区分番号]      INTEGER NOT NULL PRIMARY KEY,
    [処理区分]          VARCHAR(20),
    [処理区分統計用]    VARCHAR(20)
) WITHOUT ROWID;

-- Code lists (分類): 1 採型採寸区分, 2 交付修理区分, 3 左右区分, 5 本人区分, 6 性別, 8 価格基準.
CREATE TABLE [補助設定] (
    [管理No]    INTEGER PRIMARY KEY AUTOINCREMENT,
    [分類]      INTEGER,
    [設定値]    VARCHAR(20),
    [表示名]    VARCHAR(50),
    [説明]      VARCHAR(255)
);
CREATE INDEX [IX_補助設定_分類] ON [補助設定] ([分類], [設定値]);

-- The workshop's own company record, row 番号 1.
CREATE TABLE [企業情報] (
    [番号]      INTEGER NOT NULL PRIMARY KEY,
    [郵便番号]  VARCHAR(10),
    [住所１]    VARCHAR(48),
    [住所２]    VARCHAR(48),
    [企業名]    VARCHAR(40),
    [代表者名]  VARCHAR(40),
    [電話番号]  VARCHAR(26),
    [FAX]       VARCHAR(26),
    [EMAIL]     VARCHAR(128),
    [URL]       VARCHAR(128),
    [振込先1]   VARCHAR(26),
    [振込先2]   VARCHAR(26),
    [当座名]    VARCHAR(30),
    [登録名称]  VARCHAR(40),
    [登録番号]  VARCHAR(40)
) WITHOUT ROWID;

-- Prefecture and city pairs learned from typed addresses.
CREATE TABLE [都道府県] (
    [管理No]    INTEGER PRIMARY KEY AUTOINCREMENT,
    [都道府県]  VARCHAR(20),
    [市区郡]    VARCHAR(40),
    [順番]      VARCHAR(14)
);
CREATE INDEX [IX_都道府県_都道府県] ON [都道府県] ([都道府県], [市区郡]);

-- Postal-code dictionary (replaced whole by the dictionary update, which rebuilds the
-- same indexes).
CREATE TABLE [郵便番号簿] (
    [郵便番号]      VARCHAR(7),
    [都道府県名]    VARCHAR(10),
    [市区町村名]    VARCHAR(50),
    [町域名]        VARCHAR(100)
);
CREATE INDEX IDX_ZIPNO ON [郵便番号簿] ([郵便番号]);
CREATE INDEX IDX_PREF ON [郵便番号簿] ([都道府県名]);
CREATE INDEX IDX_CITY ON [郵便番号簿] ([市区町村名]);
CREATE INDEX IDX_TOWN ON [郵便番号簿] ([町域名]);
CREATE INDEX IDX_ALL ON [郵便番号簿] ([都道府県名], [市区町村名], [町域名]);
-- The address search compares the city followed by the town, with and without a prefecture:
-- the text the program's "[市区町村名] & [町域名]" gives (a missing part counts as empty, both
-- missing give NULL), written with SQLite's own functions.
CREATE INDEX IDX_ADDR ON [郵便番号簿] (ifnull([市区町村名] || ifnull([町域名], ''), [町域名]));
CREATE INDEX IDX_PREF_ADDR ON [郵便番号簿] ([都道府県名], ifnull([市区町村名] || ifnull([町域名], ''), [町域名]));

-- Device names of the receivables ledger.
CREATE TABLE [装具] (
    [装具No]    INTEGER NOT NULL PRIMARY KEY,
    [装具]      VARCHAR(80),
    [順番]      VARCHAR(14),
    [有効Flg]   SMALLINT DEFAULT 0
) WITHOUT ROWID;

-- ---------------------------------------------------------------------------------------
-- Price tables of the price year in use. Official rows keep the IDs of the price files
-- (at most 9000000); rows the workshop adds are numbered above 9000000.
-- Prices: 新価格１/旧価格１ 大人 (15 and over), ２ 中人 (6 to 14), ３ 小人 (0 to 5).
-- ---------------------------------------------------------------------------------------

-- Items.
CREATE TABLE [価格種目] (
    [ID]        INTEGER NOT NULL PRIMARY KEY,
    [種目]      VARCHAR(40),
    [採型区分]  VARCHAR(20),
    [名称]      VARCHAR(100),
    [形式]      VARCHAR(100),
    [登録日]    DATETIME,
    [更新日]    DATETIME,
    [編集者No]  INTEGER,
    [有効Flg]   SMALLINT DEFAULT 0
) WITHOUT ROWID;
-- The item cascades narrow valid rows (有効Flg 0) by 種目, 採型区分 and 名称 in turn.
CREATE INDEX [IX_価格種目_種目] ON [価格種目] ([種目], [有効Flg], [採型区分], [名称], [形式]);

-- Base prices.
CREATE TABLE [価格基本] (
    [ID]            INTEGER NOT NULL PRIMARY KEY,
    [順番]          VARCHAR(10),
    [種目]          VARCHAR(40),
    [採型区分]      VARCHAR(20),
    [名称]          VARCHAR(100),
    [形式]          VARCHAR(100),
    [適用]          INTEGER,
    [採型採寸区分]  INTEGER,
    [新価格１]      CURRENCY,
    [新価格２]      CURRENCY,
    [新価格３]      CURRENCY,
    [旧価格１]      CURRENCY,
    [旧価格２]      CURRENCY,
    [旧価格３]      CURRENCY,
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    [編集者No]      INTEGER,
    [有効Flg]       SMALLINT DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX [IX_価格基本_種目] ON [価格基本] ([種目], [採型区分], [名称], [形式]);
-- Wheelchair base prices are looked up by 種目, 名称, 形式 (and 適用).
CREATE INDEX [IX_価格基本_名称] ON [価格基本] ([種目], [名称], [形式]);

-- Additions.
CREATE TABLE [価格加算] (
    [ID]            INTEGER NOT NULL PRIMARY KEY,
    [順番]          VARCHAR(10),
    [種目]          VARCHAR(40),
    [採型区分]      VARCHAR(20),
    [加算要素]      VARCHAR(100),
    [交付修理区分]  VARCHAR(10),
    [新価格]        CURRENCY,
    [旧価格]        CURRENCY,
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    [編集者No]      INTEGER,
    [有効Flg]       SMALLINT DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX [IX_価格加算_種目] ON [価格加算] ([種目], [採型区分], [加算要素]);

-- Production elements.
CREATE TABLE [価格要素] (
    [ID]        INTEGER NOT NULL PRIMARY KEY,
    [順番]      VARCHAR(10),
    [種目]      VARCHAR(40),
    [採型区分]  VARCHAR(20),
    [製作要素]  VARCHAR(50),
    [原材料]    VARCHAR(100),
    [新価格１]  CURRENCY,
    [新価格２]  CURRENCY,
    [新価格３]  CURRENCY,
    [旧価格１]  CURRENCY,
    [旧価格２]  CURRENCY,
    [旧価格３]  CURRENCY,
    [登録日]    DATETIME,
    [更新日]    DATETIME,
    [編集者No]  INTEGER,
    [有効Flg]   SMALLINT DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX [IX_価格要素_種目] ON [価格要素] ([種目], [採型区分], [製作要素], [原材料]);

-- Parts for completion. 部品コード is NULL for a part without a code.
CREATE TABLE [価格部品] (
    [ID]                INTEGER NOT NULL PRIMARY KEY,
    [種目]              VARCHAR(40),
    [名称]              VARCHAR(100),
    [形式]              VARCHAR(100),
    [メーカ名]          VARCHAR(50),
    [部品コード]        VARCHAR(30),
    [使用設定]          INTEGER,
    [使用設定文字]      VARCHAR(50),
    [使用設定ダミー]    VARCHAR(50),
    [備考]              VARCHAR(255),
    [新価格]            CURRENCY,
    [旧価格]            CURRENCY,
    [登録日]            DATETIME,
    [更新日]            DATETIME,
    [編集者No]          INTEGER,
    [有効Flg]           SMALLINT DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX [IX_価格部品_種目] ON [価格部品] ([種目], [名称], [形式]);
CREATE INDEX [IX_価格部品_部品コード] ON [価格部品] ([部品コード]);

-- Pick list of production elements, rebuilt by the price revision.
CREATE TABLE [基本要素選択] (
    [ID]        INTEGER NOT NULL PRIMARY KEY,
    [種目]      VARCHAR(40),
    [採型区分]  VARCHAR(20),
    [製作要素]  VARCHAR(50),
    [原材料]    VARCHAR(100)
) WITHOUT ROWID;
CREATE INDEX [IX_基本要素選択_種目] ON [基本要素選択] ([種目], [採型区分]);

-- ---------------------------------------------------------------------------------------
-- Customers
-- ---------------------------------------------------------------------------------------

-- Customers; one row per 顧客ID and branch (顧客枝番 from 1).
CREATE TABLE [顧客情報] (
    [顧客ID]        VARCHAR(12) NOT NULL,
    [顧客枝番]      SMALLINT NOT NULL,
    [顧客番号]      VARCHAR(12),
    [名前1]         VARCHAR(30),
    [名前2]         VARCHAR(30),
    [フリガナ1]     VARCHAR(50),
    [フリガナ2]     VARCHAR(50),
    [性別]          VARCHAR(10),
    [生年月日]      DATETIME,
    [郵便番号]      VARCHAR(10),
    [都道府県]      VARCHAR(20),
    [市区郡]        VARCHAR(40),
    [住所1]         VARCHAR(100),
    [住所2]         VARCHAR(100),
    [電話]          VARCHAR(30),
    [FAX]           VARCHAR(30),
    [EMAIL]         VARCHAR(128),
    [価格区分]      VARCHAR(10),
    [被保険者名]    VARCHAR(50),
    [本人区分]      VARCHAR(10),
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    [編集者No]      INTEGER,
    [備考]          VARCHAR(255),
    PRIMARY KEY ([顧客ID], [顧客枝番])
);
CREATE INDEX [IX_顧客情報_顧客番号] ON [顧客情報] ([顧客番号]);
CREATE INDEX [IX_顧客情報_フリガナ] ON [顧客情報] ([フリガナ1], [フリガナ2]);
CREATE INDEX [IX_顧客情報_名前] ON [顧客情報] ([名前1], [名前2]);

-- Medical charts. Rows are copied by position between branches, so the column order is fixed.
CREATE TABLE [顧客カルテ] (
    [顧客ID]        VARCHAR(12) NOT NULL,
    [顧客枝番]      SMALLINT NOT NULL,
    [カルテNo]      INTEGER NOT NULL,
    [カルテ番号]    VARCHAR(30),
    [病名原因]      VARCHAR(60),
    [左右区分]      VARCHAR(10),
    [入通院開始日]  DATETIME,
    [受注先No]      INTEGER,
    [受注先]        VARCHAR(80),
    [主治医No]      INTEGER,
    [主治医]        VARCHAR(50),
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    [編集者No]      INTEGER,
    [備考]          VARCHAR(255),
    PRIMARY KEY ([顧客ID], [顧客枝番], [カルテNo])
);
CREATE INDEX [IX_顧客カルテ_受注先No] ON [顧客カルテ] ([受注先No]);

-- Insurance-law categories of a customer.
CREATE TABLE [顧客保険] (
    [顧客ID]    VARCHAR(12) NOT NULL,
    [顧客枝番]  SMALLINT NOT NULL,
    [項番]      INTEGER NOT NULL,
    [法別No]    INTEGER,
    PRIMARY KEY ([顧客ID], [顧客枝番], [項番])
);
CREATE INDEX [IX_顧客保険_法別No] ON [顧客保険] ([法別No], [顧客ID]);

-- ---------------------------------------------------------------------------------------
-- Template estimates (header and lines, keyed by 製品ID)
-- A line's 単価 (per class on an element line) is the unit price the line keeps of its own where
-- it does not follow the price tables (a price typed by hand, or one the tables do not give):
-- NULL while the line follows them. It may hold a fraction (価格 ÷ 数量).
-- ---------------------------------------------------------------------------------------

CREATE TABLE [マスタ見積情報] (
    [製品ID]        VARCHAR(12) NOT NULL PRIMARY KEY,
    [製品コード]    VARCHAR(12),
    [製品名称]      VARCHAR(50),
    [価格設定年度]  VARCHAR(20),
    [小人価格]      CURRENCY,
    [中人価格]      CURRENCY,
    [大人価格]      CURRENCY,
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    [編集者No]      INTEGER,
    [備考]          VARCHAR(255)
);
CREATE INDEX [IX_マスタ見積情報_製品コード] ON [マスタ見積情報] ([製品コード]);

CREATE TABLE [マスタ見積種目] (
    [製品ID]        VARCHAR(12) NOT NULL,
    [製品種目No]    INTEGER NOT NULL,
    [種目]          VARCHAR(40),
    [採型区分]      VARCHAR(20),
    [名称]          VARCHAR(100),
    [形式]          VARCHAR(100),
    [採型採寸]      VARCHAR(10),
    [交付修理]      VARCHAR(10),
    PRIMARY KEY ([製品ID], [製品種目No])
);

CREATE TABLE [マスタ見積基本製作要素] (
    [製品ID]        VARCHAR(12) NOT NULL,
    [製品種目No]    INTEGER NOT NULL,
    [要素No]        INTEGER NOT NULL,
    [製作要素]      VARCHAR(50),
    [原材料等]      VARCHAR(100),
    [数量]          INTEGER,
    [小人価格]      CURRENCY,
    [中人価格]      CURRENCY,
    [大人価格]      CURRENCY,
    [小人単価]      DOUBLE,
    [中人単価]      DOUBLE,
    [大人単価]      DOUBLE,
    PRIMARY KEY ([製品ID], [製品種目No], [要素No])
);

CREATE TABLE [マスタ見積完成要素] (
    [製品ID]        VARCHAR(12) NOT NULL,
    [製品種目No]    INTEGER NOT NULL,
    [要素No]        INTEGER NOT NULL,
    [部品名称]      VARCHAR(100),
    [形式等]        VARCHAR(100),
    [メーカー名]    VARCHAR(50),
    [部品コード]    VARCHAR(30),
    [数量]          INTEGER,
    [価格]          CURRENCY,
    [単価]          DOUBLE,
    PRIMARY KEY ([製品ID], [製品種目No], [要素No])
);

-- ---------------------------------------------------------------------------------------
-- Customer estimates (header, items, lines, claims; keyed by 見積ID)
-- The small child rows are kept in the order of their keys (WITHOUT ROWID), so the items, lines
-- and claims of one estimate lie together and are read with one search; the wide header rows
-- stay in a table of their own order, found through the narrow index of their key.
-- A line's 単価 is its unit price of its own, as on the template lines.
-- ---------------------------------------------------------------------------------------

-- Estimate header. 処理区分 is the stage number; 品名 to 売掛区分 belong to the
-- receivables ledger. 見積番号 is the working year followed by the sequence "見積番号".
-- 見積名称 holds the automatic name of up to five items, so it is as wide as a text goes.
-- Discounts and the tax rate are percentages ("100", "95", "10"); amounts whole yen.
CREATE TABLE [顧客見積情報] (
    [見積ID]            VARCHAR(12) NOT NULL PRIMARY KEY,
    [顧客ID]            VARCHAR(12),
    [顧客枝番]          SMALLINT,
    [カルテNo]          INTEGER,
    [交付券番号]        VARCHAR(30),
    [見積番号]          VARCHAR(12),
    [見積名称]          VARCHAR(255),
    [処理区分]          INTEGER,
    [自費請求先]        VARCHAR(80),
    [受付日]            DATETIME,
    [見積作成日]        DATETIME,
    [製品コード]        VARCHAR(12),
    [製作担当者No]      INTEGER,
    [製作担当者]        VARCHAR(50),
    [耐用年数]          INTEGER,
    [耐用完了日]        DATETIME,
    [価格設定年度]      VARCHAR(20),
    [基本割引1]         DOUBLE,
    [基本割引2]         DOUBLE,
    [部品割引]          DOUBLE,
    [合計加算]          DOUBLE,
    [合計]              CURRENCY,
    [見積総合計]        CURRENCY,
    [部類識別]          VARCHAR(20),
    [骨格殻別]          VARCHAR(20),
    [券受日]            DATETIME,
    [採型日]            DATETIME,
    [仮合予定日]        DATETIME,
    [仮合実績日]        DATETIME,
    [完成予定日]        DATETIME,
    [完成実績日]        DATETIME,
    [納品予定日]        DATETIME,
    [納品実績日]        DATETIME,
    [請求予定日]        DATETIME,
    [請求完了日]        DATETIME,
    [入金予定日]        DATETIME,
    [入金完了日]        DATETIME,
    [見積書発行日]      DATETIME,
    [内訳書発行日]      DATETIME,
    [明細書発行日]      DATETIME,
    [意見書発行日]      DATETIME,
    [登録日]            DATETIME,
    [更新日]            DATETIME,
    [編集者No]          INTEGER,
    [備考]              VARCHAR(255),
    [品名]              VARCHAR(80),
    [装具名]            VARCHAR(80),
    [支払法名]          VARCHAR(10),
    [値引額]            CURRENCY,
    [売掛区分]          VARCHAR(2),
    [担当義肢装具士No]  INTEGER,
    [担当義肢装具士名]  VARCHAR(50)
);
CREATE INDEX [IX_顧客見積情報_顧客] ON [顧客見積情報] ([顧客ID], [顧客枝番], [カルテNo]);
CREATE INDEX [IX_顧客見積情報_見積番号] ON [顧客見積情報] ([見積番号]);
CREATE INDEX [IX_顧客見積情報_製品コード] ON [顧客見積情報] ([製品コード]);
CREATE INDEX [IX_顧客見積情報_処理区分] ON [顧客見積情報] ([処理区分]);
CREATE INDEX [IX_顧客見積情報_受付日] ON [顧客見積情報] ([受付日]);
CREATE INDEX [IX_顧客見積情報_見積作成日] ON [顧客見積情報] ([見積作成日]);
CREATE INDEX [IX_顧客見積情報_完成実績日] ON [顧客見積情報] ([完成実績日]);
CREATE INDEX [IX_顧客見積情報_仮合予定日] ON [顧客見積情報] ([仮合予定日]);
CREATE INDEX [IX_顧客見積情報_完成予定日] ON [顧客見積情報] ([完成予定日]);
CREATE INDEX [IX_顧客見積情報_納品予定日] ON [顧客見積情報] ([納品予定日]);
CREATE INDEX [IX_顧客見積情報_納品実績日] ON [顧客見積情報] ([納品実績日]);
CREATE INDEX [IX_顧客見積情報_入金完了日] ON [顧客見積情報] ([入金完了日]);
CREATE INDEX [IX_顧客見積情報_請求完了日] ON [顧客見積情報] ([請求完了日]);

CREATE TABLE [顧客見積種目] (
    [見積ID]        VARCHAR(12) NOT NULL,
    [見積種目No]    INTEGER NOT NULL,
    [種目]          VARCHAR(40),
    [採型区分]      VARCHAR(20),
    [名称]          VARCHAR(100),
    [形式]          VARCHAR(100),
    [採型採寸]      VARCHAR(10),
    [交付修理]      VARCHAR(10),
    [製作要素小計]  CURRENCY,
    [完成要素小計]  CURRENCY,
    PRIMARY KEY ([見積ID], [見積種目No])
) WITHOUT ROWID;

CREATE TABLE [顧客見積基本製作要素] (
    [見積ID]        VARCHAR(12) NOT NULL,
    [見積種目No]    INTEGER NOT NULL,
    [要素No]        INTEGER NOT NULL,
    [製作要素]      VARCHAR(50),
    [原材料等]      VARCHAR(100),
    [数量]          INTEGER,
    [価格]          CURRENCY,
    [単価]          DOUBLE,
    PRIMARY KEY ([見積ID], [見積種目No], [要素No])
) WITHOUT ROWID;

CREATE TABLE [顧客見積完成要素] (
    [見積ID]        VARCHAR(12) NOT NULL,
    [見積種目No]    INTEGER NOT NULL,
    [要素No]        INTEGER NOT NULL,
    [部品名称]      VARCHAR(100),
    [形式等]        VARCHAR(100),
    [メーカー名]    VARCHAR(50),
    [部品コード]    VARCHAR(30),
    [数量]          INTEGER,
    [価格]          CURRENCY,
    [単価]          DOUBLE,
    PRIMARY KEY ([見積ID], [見積種目No], [要素No])
) WITHOUT ROWID;

-- Claims of an estimate (請求No 1..n); 入金日 stays NULL while unpaid.
CREATE TABLE [顧客見積請求] (
    [見積ID]        VARCHAR(12) NOT NULL,
    [請求No]        INTEGER NOT NULL,
    [法別No]        INTEGER,
    [請求先No]      INTEGER,
    [請求先]        VARCHAR(80),
    [請求日]        DATETIME,
    [請求金額]      CURRENCY,
    [請求書発行日]  DATETIME,
    [入金日]        DATETIME,
    [領収金額]      CURRENCY,
    [領収書発行日]  DATETIME,
    [登録日]        DATETIME,
    [更新日]        DATETIME,
    PRIMARY KEY ([見積ID], [請求No])
) WITHOUT ROWID;
CREATE INDEX [IX_顧客見積請求_入金日] ON [顧客見積請求] ([入金日]);
CREATE INDEX [IX_顧客見積請求_法別No] ON [顧客見積請求] ([法別No]);

-- =======================================================================================
-- Rows that come with the database
-- =======================================================================================

-- System settings 1 to 44, and 99 the database version (this script is already the
-- schema of version 2.2.6, so no upgrade step is needed).
INSERT INTO [システム設定] ([No], [設定項目], [設定値], [備考]) VALUES
    ( 1, '年度初めの月',           '4',    '1～12'),
    ( 2, '仕入れ消費税',           '10',   '消費税率（％）'),
    ( 3, '消費税',                 '8',    '第二の消費税率（％）'),
    ( 4, '価格基準名',             '補装具費支給基準', '価格基準の表示名'),
    ( 5, '価格基準',               '1',    '補助設定 分類8 の設定値'),
    ( 6, 'パスワード',             NULL,   NULL),
    ( 7, '性別印刷',               '1',    '1：あり、2：なし'),
    ( 8, '生年月日印刷',           '1',    '1：年月日、2：年のみ、3：なし'),
    ( 9, '被保険者名印刷',         '1',    '1：あり、2：なし'),
    (10, '住所印刷',               '1',    '1：全て、2：なし'),
    (11, '電話番号印刷',           '1',    '1：あり、2：なし'),
    (12, '予備',                   NULL,   NULL),
    (13, '明細行数',               '20',   '帳票１ページの明細行数'),
    (14, 'デバッグ',               '0',    NULL),
    (15, '領収書控印刷',           '1',    '1：あり、2：なし'),
    (16, '予備',                   NULL,   NULL),
    (17, '左右区分反映',           '1',    '1：あり、2：なし'),
    (18, '修理交付反映',           '1',    '1：あり、2：なし、3：修理のみ'),
    (19, '採型採寸反映',           '1',    '1：あり、2：なし'),
    (20, '価格年度',               '2024', '使用中の価格年度'),
    (21, '見積書用紙サイズ',       '1',    '1：A4、2：B5'),
    (22, '見積書発行日付',         '1',    '1：年月日、2：年月、3：年、4：なし'),
    (23, '内訳書用紙サイズ',       '1',    '1：A4、2：B5'),
    (24, '内訳書発行日付',         '1',    '1：年月日、2：年月、3：年、4：なし'),
    (25, '明細書用紙サイズ',       '1',    '1：A4、2：B5'),
    (26, '明細書発行日付',         '1',    '1：年月日、2：年月、3：年、4：なし'),
    (27, '請求書用紙サイズ',       '1',    '1：A4、2：B5'),
    (28, '請求書発行日付',         '1',    '1：年月日、2：年月、3：年、4：なし'),
    (29, '領収書用紙サイズ',       '1',    '1：A4、2：B5'),
    (30, '領収書発行日付',         '1',    '1：年月日、2：年月、3：年、4：なし'),
    (31, '意見書用紙サイズ',       '1',    '1：A4、2：B5'),
    (32, '意見書書類タイプ',       '1',    '1：生年月日印刷、2：年齢印刷'),
    (33, '仮合予定日',             '7',    '採型日からの日数'),
    (34, '完成予定日',             '14',   '採型日からの日数'),
    (35, '納品予定日',             '21',   '採型日からの日数'),
    (36, '請求予定日',             '30',   '採型日からの日数'),
    (37, '入金予定日',             '60',   '採型日からの日数'),
    (38, '作成モード',             '1',    '1：通常、2：簡易'),
    (39, '請求書控印刷',           '1',    '1：あり、2：なし'),
    (40, '予定表用紙サイズ',       '1',    '1：A4、2：B5'),
    (41, '労災見積・内訳書',       '1',    '1：通常見積・内訳書、2：労災見積・内訳書'),
    (42, '振込先口座種別',         '1',    '1：当座、2：普通、3：なし'),
    (43, '労災請求書',             '1',    '1：通常請求書、2：労災請求書'),
    (44, 'マスタ見積名称利用',     '0',    '0：なし、1：あり'),
    (99, 'ＤＢバージョン',         '020206', 'ＤＢのバージョン番号');

-- Number sequences. 顧客番号 and 見積番号 are prefixed with the working year and restart
-- every year (a filled 年度); the price rows number the workshop's own rows above 9000000.
INSERT INTO [採番] ([項目名], [最終値], [桁], [年度]) VALUES
    ('顧客ID',           '00000000',   8,  NULL),
    ('顧客番号',         '00000',      5,  '2000'),
    ('見積ID',           '0000000000', 10, NULL),
    ('見積番号',         '00000',      5,  '2000'),
    ('製品ID',           '00000000',   8,  NULL),
    ('主治医コード',     '00000',      5,  NULL),
    ('製作担当者コード', '00000',      5,  NULL),
    ('価格種目ID',       '9000000',    7,  NULL),
    ('価格基本ID',       '9000000',    7,  NULL),
    ('価格加算ID',       '9000000',    7,  NULL),
    ('価格要素ID',       '9000000',    7,  NULL),
    ('価格部品ID',       '9000000',    7,  NULL);

-- Process stages.
INSERT INTO [処理区分] ([処理区分番号], [処理区分], [処理区分統計用]) VALUES
    ( 1, '入金済', '入金済'),
    ( 2, '入金待', '入金待'),
    ( 3, '完成後', '完成後'),
    ( 4, '仮合後', '仮合後'),
    ( 5, '採型後', '採型後'),
    ( 6, '券受後', '券受後'),
    ( 7, '見積後', '見積後'),
    ( 8, '受付後', '受付後'),
    ( 9, '受付前', '受付前'),
    (99, '未回収', '未回収');

-- Insurance-law categories. 14 is 労災, 99 the self-paying party; 9, 10 and 11 are the
-- 交事, 生保 and 身障 of the payment searches. 順番 lists them in number order.
INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES
    ( 1, '社保',         '20000101000099', 0),
    ( 2, '国保',         '20000101000098', 0),
    ( 3, '共済',         '20000101000097', 0),
    ( 4, '組合健保',     '20000101000096', 0),
    ( 5, '後期高齢',     '20000101000095', 0),
    ( 6, '船員',         '20000101000094', 0),
    ( 7, '退職',         '20000101000093', 0),
    ( 8, '自衛官',       '20000101000092', 0),
    ( 9, '交通事故',     '20000101000091', 0),
    (10, '生活保護',     '20000101000090', 0),
    (11, '身体障害者',   '20000101000089', 0),
    (12, '戦傷病者',     '20000101000088', 0),
    (13, '児童福祉',     '20000101000087', 0),
    (14, '労災',         '20000101000086', 0),
    (99, '自己負担',     '20000101000001', 0);

-- Code lists. Lists 1 and 2 store a code and show its name; lists 3, 5 and 6 store the
-- text that documents print, so their 設定値 equals 表示名.
INSERT INTO [補助設定] ([分類], [設定値], [表示名], [説明]) VALUES
    (1, '0',    'なし',   '採型採寸区分：対象外'),
    (1, '1',    '採型',   '採型採寸区分：採型'),
    (1, '2',    '採寸',   '採型採寸区分：採寸'),
    (2, '1',    '交付',   '交付修理区分：交付'),
    (2, '2',    '修理',   '交付修理区分：修理'),
    (3, '右',   '右',     '左右区分'),
    (3, '左',   '左',     '左右区分'),
    (3, '両',   '両',     '左右区分'),
    (3, 'なし', 'なし',   '左右区分：なし'),
    (5, '本人', '本人',   '本人区分'),
    (5, '家族', '家族',   '本人区分'),
    (6, '男',   '男',     '性別'),
    (6, '女',   '女',     '性別'),
    (8, '1',    '補装具費支給基準', '価格基準'),
    (8, '2',    '労災補装具費支給基準', '価格基準');

-- The company record (filled in on the settings dialog) and staff No 1, the editor of
-- every saved row.
INSERT INTO [企業情報] ([番号]) VALUES (1);
INSERT INTO [スタッフ] ([スタッフNo], [スタッフコード], [従業員]) VALUES (1, '0001', '管理者');

-- ---------------------------------------------------------------------------------------
-- The query planner's picture of the estimate tables
-- ---------------------------------------------------------------------------------------

-- SQLite chooses an index by the statistics in sqlite_stat1, which only ANALYZE writes. These
-- rows describe a workshop of about 100,000 estimates (dates spread over years, two claims per
-- estimate), so that the lists find their estimates through the index that narrows them most,
-- in a new database as in an old one: the stage for the open stages, the completion or payment
-- date for a range of dates. The stages are lopsided (most estimates are paid, stage 1; a few
-- hundred stand at each open stage) and the statistics can give only one number of rows per
-- stage: 900, what a search of the open stages meets, which keeps both the estimate list's
-- stage search (on the stage index, not the key) and a month of payment dates (on the date
-- index, not the stage's) as they should be. A new index of these tables adds its row here.
ANALYZE sqlite_master;
INSERT INTO sqlite_stat1 ([tbl], [idx], [stat]) VALUES
    ('顧客見積情報', 'sqlite_autoindex_顧客見積情報_1', '100000 1'),
    ('顧客見積情報', 'IX_顧客見積情報_顧客', '100000 4 4 3'),
    ('顧客見積情報', 'IX_顧客見積情報_見積番号', '100000 1'),
    ('顧客見積情報', 'IX_顧客見積情報_製品コード', '100000 500'),
    ('顧客見積情報', 'IX_顧客見積情報_処理区分', '100000 900'),
    ('顧客見積情報', 'IX_顧客見積情報_受付日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_見積作成日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_完成実績日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_納品予定日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_納品実績日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_入金完了日', '100000 40'),
    ('顧客見積情報', 'IX_顧客見積情報_請求完了日', '100000 40'),
    ('顧客見積請求', '顧客見積請求', '200000 2 1'),
    ('顧客見積請求', 'IX_顧客見積請求_入金日', '200000 80'),
    ('顧客見積請求', 'IX_顧客見積請求_法別No', '200000 20000'),
    ('顧客情報', 'sqlite_autoindex_顧客情報_1', '33000 1 1'),
    ('顧客情報', 'IX_顧客情報_顧客番号', '33000 1'),
    ('顧客情報', 'IX_顧客情報_フリガナ', '33000 1000 70'),
    ('顧客情報', 'IX_顧客情報_名前', '33000 1000 70'),
    ('顧客カルテ', 'sqlite_autoindex_顧客カルテ_1', '41000 2 2 1'),
    ('顧客カルテ', 'IX_顧客カルテ_受注先No', '41000 40'),
    ('顧客保険', 'sqlite_autoindex_顧客保険_1', '66000 3 2 1'),
    ('顧客保険', 'IX_顧客保険_法別No', '66000 7000 1');
ANALYZE sqlite_master;
