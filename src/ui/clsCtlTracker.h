// The change trackers: each watches one input control and raises Edited when the control's
// content changes while the control is open to the user, for as long as the content differs from
// what was read (the content before that change: an entry refused and put back, or a text typed
// and typed back, is no change). Only a write clears Edited; the content then is what was read.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class clsCtlTracker : public QObject {
    Q_OBJECT
public:
    bool Edited() const { return m_edited && m_control && Content() != m_read; }
    void SetEdited(bool value);
    // The watched control; the tracker lives as long as it does.
    QWidget *Control() const { return m_control; }

protected:
    void Watch(QWidget *control);
    // Called on each watched event: a qualifying change marks the tracker edited.
    void OnEvent();
    virtual bool Qualifies() const = 0;
    // The control's content as compared with what was read.
    virtual QString Content() const = 0;

    QPointer<QWidget> m_control;
    bool m_edited = false;
    QString m_read;
};

// The content of a date or number box: its value, and with it a text the box shows that it has not
// taken yet (typed, and taken as the focus leaves; or put there past every way in, and read by the
// save).
template <class ValueBox>
QString ValueBoxContent(const ValueBox *box)
{
    if (!box)
        return QString();
    const QString value = box->Value();
    const QString shown = box->text();
    if (shown == value || shown == box->DisplayText())
        return value;
    return value + QLatin1Char('\n') + shown;
}

// Any tracker of the list edited.
bool AnyEdited(const QList<clsCtlTracker *> &trackers);
void SetEditedAll(const QList<clsCtlTracker *> &trackers, bool value);
