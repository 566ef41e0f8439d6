// Where the long price operations (the revision-file import, the rebuild of the element pick
// list, the re-pricing of the templates) show how far they are: one row per step, each with a
// pair of counts (the running count and the total, shown as count "／" total) and a bar from 0
// to 1 (the fraction done). The price revision dialog shows every row; the price browser shows
// the pick-list rebuild on its bar alone. The operations call Yield after showing a total and
// after every row, so the screen can repaint.
#pragma once

class clsPriceProgress {
public:
    enum Row {
        Item,     // 価格種目
        Base,     // 価格基本
        Add,      // 価格加算
        Elmt,     // 価格要素
        Parts,    // 価格部品
        BsElm,    // 基本要素選択 (the pick-list rebuild)
        KakakuUp, // the template estimates
    };

    virtual ~clsPriceProgress() = default;

    // The total of the row (element 1 of its count labels).
    virtual void ShowTotal(Row row, long total) = 0;
    // The running count of the row (element 0 of its count labels).
    virtual void ShowCount(Row row, long count) = 0;
    // The row's bar: the fraction done, 0 to 1.
    virtual void ShowBar(Row row, double fraction) = 0;
    // Lets the screen repaint (the message loop runs once).
    virtual void Yield() = 0;
};
