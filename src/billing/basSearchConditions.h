// The condition controls the search and print-condition screens of the estimate list, payments,
// receivables and statistics share, each with one behaviour wherever it stands:
//  - the 受注先 code box with its name box and picker (and the 請求先 and 製品コード boxes of the
//    estimate list, the same behaviour on another table): clsCodePicker with the sources below;
//  - the from/to date pair: LinkDatePair;
//  - the 作業状況 list of stage names: FillStatusList;
//  - the four insurance-exclusion ticks, remembered in the settings file (section PaySearch, key
//    PayChkIns, one character per tick, shared by the unpaid search and the paid export).
// Each screen reads the values itself: texts right-trimmed, dates "yyyy/mm/dd" or "".
#pragma once

#include "ui/clsCodePicker.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

class ImDate;
class ImText;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// ---- frames ----
// A group frame of conditions, named and captioned, laid out as rows of a caption (right-aligned)
// and the controls side by side (grid receives its layout).
QGroupBox *MakeConditionFrame(QWidget *parent, const QString &name, const QString &caption, QGridLayout *&grid);
// A box of the row that has no caption of its own is named in its messages by the row's
// (EntryCaption finds it).
void AddConditionRow(QGridLayout *grid, const QString &caption, std::initializer_list<QWidget *> controls);
// The "～" between the boxes of a pair.
QLabel *MakeTilde(QWidget *parent);

// ---- code boxes ----
// What the product picker lists: the template estimates by code (title "製作マスタ"). The
// 受注先 and 請求先 sources are the shared picker's (OrderSource, ClaimSource).
clsCodePicker::Source ProductSource();

// A code box (Latin input), its name box (Japanese input; null when nameName is empty) and the
// small "▼" button, named as given.
struct CodeBoxes {
    ImText *Code = nullptr;
    ImText *Name = nullptr;
    QPushButton *Button = nullptr;
};
CodeBoxes MakeCodeBoxes(QWidget *parent, const QString &codeName, int codeChars, const QString &nameName, int nameChars,
                        const QString &buttonName);

// ---- typed lists ----
// An editable drop-down (the 製作担当者, 主治医, 都道府県 and 市区郡 conditions) whose typed text is
// limited to a number of characters, Japanese input, of a fixed width.
QComboBox *MakeCharCombo(QWidget *parent, const QString &name, int maxChars, int widthTwips);

// ---- date pairs ----
// A date box named as given; index >= 0 marks a member of a control array (property "Index").
ImDate *MakeDateBox(QWidget *parent, const QString &name, int index = -1);
// When the from box comes to hold a date while the to box is empty, the to box takes the same
// date. A to date already present stays, also one earlier than the from date. A typed date
// counts once the box is left (or Enter is pressed); a date set by the program at once. A refusal
// names the boxes by the pair's caption: "受付日（から）", "受付日（まで）".
void LinkDatePair(ImDate *from, ImDate *to, const QString &caption);

// ---- 作業状況 ----
// The stage names matching the condition, in stage order, without a first entry; the entry of
// the default stage selected.
void FillStatusList(QComboBox *cboStatus, const QString &where, int32_t defaultNo);

// ---- insurance-exclusion ticks ----
// Left to right: 労災 (法別No 14), 生保 (10), 交事 (9), 身障 (11). A ticked kind leaves out the
// estimates of customers holding a 顧客保険 row of that 法別No.
struct InsKind {
    const char16_t *Caption;
    int InsNo;
};
extern const std::array<InsKind, 4> kInsKinds;
using InsTicks = std::array<QCheckBox *, 4>;
// The caption "[検索対象外の保険種類]" over the label "保険種類：" and the four ticks (objectName
// "chkIns", property Index 0 to 3), all ticked as designed.
QWidget *MakeInsTicks(QWidget *parent, InsTicks &chkIns);
// Applies the remembered ticks: the character at position index + 1 of PayChkIns, "0" unticks,
// "1" ticks, anything else (a missing character too) leaves the box as it is.
void LoadInsTicks(const InsTicks &chkIns);
// Writes the four ticks in index order as "0"/"1" to PayChkIns.
void SaveInsTicks(const InsTicks &chkIns);
