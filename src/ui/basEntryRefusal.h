// What a screen says when it refuses a typed entry: the number boxes and the typed number combos
// name the box by its caption and the values it takes, with message 101
// ("「内金額」に0～999,999,999の数値を入力して下さい。"), the date boxes by their caption and the
// forms they read ("「生年月日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"),
// and keep the value they had.
//
// A box's caption is the one its screen gave it (SetEntryCaption, for boxes whose label does not
// name them alone, such as one column of a row of amounts), else the text of the label whose buddy
// it is, without its colon. Every box says it, on every screen (InstallRefusalNotices).
#pragma once

#include <QString>

class FlexGrid;
class ImDate;
class ImNumber;
class ImText;
class QComboBox;
class QWidget;

void SetEntryCaption(QWidget *box, const QString &caption);
// A caption's text as a message names its box: without its accelerator mark and its colon
// ("受付日：" is 受付日).
QString CaptionName(QString caption);
// The box's caption: the one its screen gave it, else the label whose buddy it is, else the caption
// that heads its line on the screen (the nearest label ending in a colon before it in its row, or
// heading the row of its grid: 氏名's two boxes are both 氏名); a combo's edit is named as the combo.
// "" when none names the box.
QString EntryCaption(const QWidget *box);
// Names the boxes of an address, which share one caption on the screen, by what each holds:
// 都道府県, 市区町村 and 住所１, 住所２ (住所 for one line alone). A box may be null.
void NameAddressBoxes(QWidget *pref, QWidget *city, QWidget *line1, QWidget *line2 = nullptr);
// "0～999,999,999", "-5～5", "0.5～9.5": the ends as the clerk types them, grouped by three.
QString EntryRangeText(double minValue, double maxValue, int decimals);

// The one rule by which every box of the program says why it refuses an entry, installed at the
// start (InstallScreenHooks; the test fixtures install it as the start does) as the notice of the
// platform's boxes (EntryRefusals): a number box, and a text box that takes a number
// (ImText::SetTakesNumber), that refuses an entry shows message 101 with its caption and range
// ("「内金額」に0～999,999,999の数値を入力して下さい。"; a text box the numbers of as many digits as
// it takes, "「仮合予定日」に0～99の整数を入力して下さい。"); a date box that refuses a typed, pasted,
// committed, dropped or set text that is no whole date (or, with the time part, date and time; in
// a year box, a year of four digits) shows message 101 naming the forms it reads
// ("「生年月日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。").
// The box has its value back, what follows it has followed, and, refused on Enter or on a command,
// it keeps the focus. A tab shown by the clerk takes the entry being typed in first
// (TakeFocusedEntry): one refused keeps the tab and the clerk in the box. No screen switches it on
// or off. (A box whose number is read as it is left, SetNumberCheckedOnLeaving, refuses nothing
// itself: its combo does, TakeNumbersOnly.)
void InstallRefusalNotices();

// What a date box or cell takes, as its refusal names it, with the forms it reads:
// "正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）"; withTime: those forms followed by the time.
QString DateEntryText(bool withTime = false);

// What a length limit takes, as a refusal names it: "30文字以内", or where bytes as counted in
// Shift JIS bind, "全角4文字（半角8文字）以内" (0 for no limit of that kind).
QString LengthLimitText(int maxChars, int maxBytes);
// What a text a save stores is refused as, the words of message 101 after the box's or cell's
// name: "保存できる文字" for a text holding half of a surrogate pair (stored, it would read "?"),
// "50文字以内の文字列" (LengthLimitText) for one longer than its limits; "" when it is stored whole.
// Every save's reading of a stored text box or cell asks this one rule.
QString StoredTextRefusal(const QString &text, int maxChars, int maxBytes = 0);
// What a text box (a combo's edit: the combo) says when it refuses a text put in at once that is
// longer than its limits (ImText::SetTooLongNotice): message 101 with its caption and limit
// ("「住所」に全角4文字（半角8文字）以内の文字列を入力して下さい。"), as a cell says it; the box keeps
// its text.
void SayWhyTooLong(ImText *box, int maxChars, int maxBytes);
// What a text box says when it refuses a text put in that holds half of a surrogate pair
// (ImText::SetUnstorableNotice): "「氏名」に保存できる文字を入力して下さい。", the box keeping its text.
void SayUnstorable(ImText *box);

// A typed combo that takes a number from minValue to maxValue with at most decimals decimals, or
// nothing: when the clerk leaves it, a typed text is read as the number boxes read theirs and
// shown as its plain number (full-width digits typed count as the digits they are, also against
// the combo's length limit); anything else shows message 101 ("「基本割引1」に0～100の整数を入力して
// 下さい。", "…の数値を…" where decimals are allowed) and the combo gets back the text it had when
// the clerk entered it. A text dropped onto the combo while the clerk is in another box is read so
// at once (refused, the combo has back the text it had just before). A text the clerk did not
// change is never refused, so a stored value outside the range still shows as it is (and the
// save's reading, ReadEntriesWhole, keeps it where it is the value the record was read with,
// ShowNumberAsRead).
void TakeNumbersOnly(QComboBox *combo, const QString &caption, double minValue, double maxValue, int decimals = 0);
// Shows in such a combo the number a stored record holds, as the value the record was read with:
// the save's reading (ReadEntriesWhole) keeps that one number as it is even outside the range
// (a stored value no one changed), and refuses any other number outside it, however it came into
// the combo (「0１５００」 set by another program's automation is 1500 %, refused).
void ShowNumberAsRead(QComboBox *combo, const QString &stored);
// A text combo whose text a column of maxChars characters stores: the save's reading
// (ReadEntriesWhole) refuses a longer text (or one holding what cannot be stored) however it came
// into the combo (a list entry picked, a program's set, automation), with message 101 naming the
// combo ("「市区郡」に40文字以内の文字列を入力して下さい。"), the focus in it; the text the record was
// read with (KeepTextAsRead) is kept as read whatever its length.
void SetComboColumnChars(QComboBox *combo, int maxChars);
// Notes the text a stored record holds, shown in such a combo, as the text it was read with.
void KeepTextAsRead(QComboBox *combo, const QString &stored);
// Whether the combo takes numbers only (TakeNumbersOnly).
bool TakesNumbersOnly(const QComboBox *combo);
// What such a combo stands for while the clerk is typing in it: the plain number it takes when
// left, or the text it had when entered when it would refuse what is typed, so that nothing
// computes with an entry that is then refused. Otherwise (and for any other combo) its text.
QString ComboTextInForce(const QComboBox *combo);

// A cell of the grid has refused what was typed in it (the message is shown, the cell has its
// text back): the cell keeps the focus as a box does after a refusal, and a command whose click
// left the cell stores nothing (see TakeFocusedEntry).
void CellRefused(FlexGrid *grid, int row, int col);

// Takes in the entry being typed in the window's focused box as leaving it would, for the
// commands that store (反映 by its key or its button): a number box, a combo of TakeNumbersOnly
// or a grid cell being edited (its edit ends; a cell that refuses says so with CellRefused).
// False when the entry was refused (the message was shown), and when the click that started the
// command left a box whose entry was refused: the command then stores nothing and says nothing
// more.
//
// After any refusal the box keeps its value and the focus: refused on Enter or on a command, the
// focus stays in (or comes back to) the box; on Tab or a click into another field it goes on. A
// refused cell stays current and, refused on a command, its editor opens on it again.
bool TakeFocusedEntry(const QWidget *window);
// The last gate of every save (and of every print of what the boxes show), after
// TakeFocusedEntry: every number box, date box, text box that takes a number and number combo of
// the window (on every tab) is read whole as the save stores it. The text each shows is its
// value's own, or reads whole as one (and is taken), or the box refuses it with its message 101,
// is brought to the front (its tab shown) with the focus in it, and the save stores nothing
// (false). A text can reach a box past the ways a clerk types, pastes and drops (another
// program's automation, a program's set that no check met); never is a default stored in place
// of what a box shows. Closing a screen without saving reads nothing.
bool ReadEntriesWhole(QWidget *window);
// What a save (a print of what the boxes show, a search or a list read by the conditions the boxes
// hold) begins with: TakeFocusedEntry, then ReadEntriesWhole. False when either refused; the save
// then stores nothing, the search reads nothing.
bool TakeEntriesForSave(QWidget *window);
