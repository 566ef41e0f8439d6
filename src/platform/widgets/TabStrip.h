// Tab strip: numbered tabs from 0, each with an optional page of controls. Click fires
// when the user (or the program) changes the current tab, with the tab that was current.
// A page shown while its window is on the screen takes the caret in its first entry box (or its
// first grid cell) once the screen has handled Click, so that the next keys type into the page
// shown, never into a control of a hidden page or onto a button; a clerk moving along the tab
// row with the arrow keys keeps the focus there. Before the clerk changes the tab (a click or a
// wheel turn on the tab row, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp/PageDown) the entry being typed
// is taken in (EntryRefusals::TakeBeforeLeaving): one that is refused keeps the tab shown, the
// clerk in the box.
#pragma once

#include <QTabWidget>

class TabStrip : public QTabWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    // Adds a tab with an empty page and returns the page (controls go on it).
    QWidget *AddTab(const QString &caption);
    int Tabs() const { return count(); }
    int Tab() const { return currentIndex(); }
    void SetTab(int index);
    QString Caption(int index) const { return tabText(index); }
    QString SelectedCaption() const { return tabText(currentIndex()); }
    void SetTabEnabled(int index, bool on) { setTabEnabled(index, on); }
    bool TabEnabled(int index) const { return isTabEnabled(index); }
    // A strip without pages (kana index tabs): only the tab row shows.
    void SetTabsOnly(bool on);

signals:
    void Click(int previousTab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FocusShownPage();

    int m_previous = -1;
    bool m_tabsOnly = false;
};
