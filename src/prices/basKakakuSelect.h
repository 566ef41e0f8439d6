// The rebuild of the production-element pick list 基本要素選択 from the price tables in use,
// after each change of price year and from the price browser.
#pragma once

class clsPriceProgress;

// Empties 基本要素選択 and writes it anew, IDs from 1 without gaps, in four blocks:
//  1. five fixed wheelchair rows (車椅子 ＊ 基本価格 オーダーメイド / レディメイド, 車椅子 ＊ 加算
//     調整加算（オーダーメイド） / 調整加算（レディメイド）, 電動車椅子 ＊ 加算 調整加算);
//  2. one 基本価格 row (原材料 "＊") per distinct 種目 and 採型区分 of 価格基本;
//  3. one 加算 row per distinct 種目, 採型区分 and 加算要素 of 価格加算 (原材料 the 加算要素);
//  4. one row per distinct 種目, 採型区分, 製作要素 and 原材料 of 価格要素;
// each block in ascending order of its columns, every row of the price tables counted whatever
// its 有効Flg, blocks not compared with each other. The counts and the bar go to the progress
// row BsElm. It runs in a transaction of its own on the working database (nested inside the
// caller's): on any failure that transaction is rolled back, so the table holds its rows from
// before, the error is reported (log and message 901) and the result is false. True when the
// table was rebuilt.
bool setKakakuSelect(clsPriceProgress &prgBsElm);
