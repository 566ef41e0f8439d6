// Shared routines of the screens around their list and combo boxes, grids, number and date
// cells, option-button groups and kana index tabs. None keeps state between calls. The record
// picker ShowSelectList is its screen's own (ui/frmSelectList.h). The fillers bound to the
// master, code-list, settings and price tables are in pickers/basTableFillers.h; they follow the
// rules below.
//
// List and combo boxes: a QListWidget or a QComboBox. Each row carries a display text and a
// signed 32-bit row value (its ItemData), which the screens use as the row's key. Handed any
// other kind of widget, a filler or setter does nothing and a getter answers its value for that
// case. Fillers with the two flags All and None first add "（全て）" (All set) or "（なし）"
// (only None set) with the row value -1. A filler reads its list before it clears the control,
// so a failed read leaves the old rows; no filler selects a row.
#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

class QAbstractButton;
class QWidget;
class FlexGrid;
class TabStrip;

// ---- list and combo box basics ----
bool IsListControl(const QWidget *ctl);
void ListClear(QWidget *ctl);
// Appends a row and answers its index (NewIndex); -1 for another kind of control.
int ListAddItem(QWidget *ctl, const QString &text);
int ListCount(const QWidget *ctl);
QString ListText(const QWidget *ctl, int index);
int32_t ListItemData(const QWidget *ctl, int index);
void ListSetItemData(QWidget *ctl, int index, int32_t value);
int ListIndex(const QWidget *ctl);
void ListSetIndex(QWidget *ctl, int index);

// ---- other fillers ----
// One row per element of a comma-separated text, taken as it is; an empty text adds none.
void SetCboList(QWidget *ctl, const QString &List);
// The price archives of a folder: files whose names end in "mdb" (lower case), except
// Kakaku_Org.mdb and Kbetu.mdb, without their extension; row values 0, 1, 2, ...
void SetCboKDBFile(QWidget *ctl, const QString &Path);
// Every file a path names (a folder, or a folder and a name pattern such as "*.mdb"), without
// its last four characters; row values 0, 1, 2, ...
void SetCboFile(QWidget *ctl, const QString &Path);

// ---- selection ----
// The selected row's value; -1 with no row selected, 0 for another kind of control.
int32_t GetCboItemData(const QWidget *ctl);
// Selects the first row with the value, none when no row has it.
void SetCboItemData(QWidget *ctl, int32_t Value);
// ---- kana index tabs ----
// The condition on a half-width katakana reading column for the selected tab of the customer
// list's kana tabs ("全", "あ" ... "わ", "他"); "" for "全" and unknown captions. The "他"
// condition comes in parentheses, so it can follow an AND.
QString GetKanaWhere(const TabStrip *tabs, const QString &Column);
QString GetKanaWhere(const QString &caption, const QString &Column);

// ---- grids ----
// The greatest number in the column's data cells; -1 without any. Empty and non-numeric cells
// are skipped. -1 for a widget that is not a grid.
double GetGridHighestNo(const QWidget *grid, int32_t Col);
// One more than the greatest whole number in the column's data cells; 0 without any. Past the
// Long range it raises the overflow error (6).
int32_t GetGridNextNo(const QWidget *grid, int32_t Col);
// Moves the header's sort mark " ▲" (order 1) or " ▼" (other orders) to the column; column -1
// only removes it.
void SetGridSortMark(FlexGrid *grid, int32_t Col, int32_t SortOrder);
// What a list grid shows after a header sort: the sort mark on the sorted column and the data
// rows numbered 1, 2, ... again, drawn once.
void ShowGridSorted(FlexGrid *grid, int32_t Col, int32_t SortOrder);
// A list screen's sort history: slots of {grid column, order code} as decimal texts, the
// filled ones at the front, oldest first; "" marks a free slot. The screen chooses the size.
using SortHistory = QVector<std::array<QString, 2>>;
SortHistory NewSortHistory(int SlotCount);
// Records a sort: a column sorted before moves to the end with its new order; when every slot
// holds another column nothing is recorded.
void AddSortCol(SortHistory &History, int32_t Col, int16_t SortOrder);
// The count label of a list: the number of rows formatted "#,##0" followed by "件".
QString RecCountText(qsizetype rows);
// Empties the cells of the rectangle, both ends included; an empty range changes nothing.
void ClearGridCells(FlexGrid *grid, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2);

// ---- number and date cells ----
// The key code when it may go into a number cell ("0"-"9", "+", "-", ",", Backspace, Ctrl+C,
// Ctrl+V, Ctrl+X), else 0.
int16_t FilterKeyNum(int16_t KeyAscii);
// The same for a date cell ("0"-"9", "/").
int16_t FilterKeyDate(int16_t KeyAscii);
// Whether the clipboard's text may be pasted into a number cell: true when it holds no text or only
// characters those cells take. The clipboard is never changed: the caller refuses a paste that is
// answered false (the user's clipboard stays as it was).
bool CheckClipNum();
// A key typed into a number cell's editor, as the editor then takes it: Esc, Enter and Backspace
// pass, and so does a point; any other key goes through FilterKeyNum, a full-width digit, sign,
// comma or point (a keyboard in a Japanese input mode, a remote desktop) as its half-width one; a paste (Ctrl+V) passes
// whatever the clipboard holds ("1e3" is refused whole when the cell is left, with the cell's
// message, never swallowed in silence). A number cell's editor cuts
// nothing: what the clerk types or pastes goes in whole, and TakeNumberCell reads it whole or
// refuses it whole when the cell is left.
int FilterNumCellKey(int KeyAscii);
// The same for a date cell's editor (FilterKeyDate; full-width digits and slashes count as theirs,
// and 年, 月 and 日 go in as a date box takes them):
// a paste goes in whole, and TakeDateCell reads it whole or refuses it whole, naming the cell
// (「１９５８年７月２１日」 is no date: it is refused as an input method's commit of it is, never
// swallowed in silence).
int FilterDateCellKey(int KeyAscii);
// Takes in what was typed into a number cell the moment it is left: the cell gets the plain
// number (ReadTypedNumber, the number boxes' reader too; the column's format shows it), an empty
// cell stays empty. Text that is no number (with WholeOnly, no whole number) is refused there:
// message 101 names the row and the column ("3行目の「価格」に数値を入力して下さい。", "…に整数…"), the cell gets Restore back,
// and the answer is false. With MaxDigits (0: no limit), a number of more digits before its point
// is refused the same way, the message naming the largest amount ("…に99,999,999以内の数値…"):
// the limit counts the number's digits, never its leading zeros, sign or commas.
bool TakeNumberCell(FlexGrid *Grid, int Row, int Col, const QString &Restore, bool WholeOnly = false,
                    int MaxDigits = 0);
// Takes in what was typed into a date cell the moment it is left: an empty cell, or a date
// (ReadTypedDate, the date boxes' reader too: "20260415", "2026/4/15" and "2026年4月15日" become
// "2026/04/15", blanks around it and what shows nothing, a zero-width space, count for nothing)
// that the cell then holds, as a box shows it.
// An impossible date ("2026/13/45", "20261345", "2026/02/30") is refused whole as TakeNumberCell
// refuses a number: message 101, naming the forms a date is read in
// ("3行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"), the cell gets Restore
// back and keeps the focus, and the answer is false. The cell stores a date alone: a date with a
// time of day ("2026/04/01 12:00") is refused the same way, never stored with its time.
bool TakeDateCell(FlexGrid *Grid, int Row, int Col, const QString &Restore);
// Marks a column of the grid as one of date cells (read by TakeDateCell): a text put into its
// editor at once (a paste, an input method's commit) that is longer than the cell takes is refused
// naming the forms a date is read in, as a date box refuses it
// ("3行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"), not by its
// length.
void SetDateColumn(FlexGrid *Grid, int Col);
bool IsDateColumn(const FlexGrid *Grid, int Col);
// The save's reading of a text cell it stores, as a text box is read: a text longer than MaxChars
// characters (counted as characters: 𠮷 is one) or holding what cannot be stored (half of a
// surrogate pair, which would be stored as "?") is refused with message 101 naming the row and the
// column ("3行目の「品名」に80文字以内の文字列を入力して下さい。"), the cell keeps its text and the
// focus, and the answer is false: nothing is cut to fit.
bool TakeTextCell(FlexGrid *Grid, int Row, int Col, int MaxChars);
// The same for a cell that stores an entry of its list (a FlexComboList text, "#;|#1;振込|#2;現金"):
// besides TakeTextCell, a text no entry puts into the cell (「小切手」, a full-width blank) is
// refused naming the entries ("3行目の「支払法名」に「振込」「現金」のいずれかを入力して下さい。");
// an empty cell is no entry and is taken.
bool TakeListCell(FlexGrid *Grid, int Row, int Col, int MaxChars, const QString &List);
// Makes every grid's cell editor name its cell when it refuses a text put in at once that is
// longer than the cell takes (FlexGrid::SetEditMaxLength): message 101 ("3行目の「入金日」に10文字
// 以内の文字列を入力して下さい。"), the editor keeping its text and the cell the focus; and every
// text box name itself so (SayWhyTooLong: "「氏名」に30文字以内の文字列を…"), the box keeping its
// text. Installed once at start-up.
void InstallLengthNotices();

// ---- option-button groups ----
// The group's buttons; each button's index is its property "Index" (its place in the list
// when it has none).
void SetOptIndex(const QList<QAbstractButton *> &Group, int32_t Index);
int32_t GetOptIndex(const QList<QAbstractButton *> &Group, int32_t Default);

// ---- disease names ----
// Puts the side word (左, 右, 両; "なし" for none) in place of the name's side word, or in
// front of a name without one.
QString ReplaceLR(const QString &Name, const QString &Side);
