// The change trackers: each watches one input control and raises Edited when the control's
// content changes while the control is open to the user. Only a write clears Edited.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class clsCtlTracker : public QObject {
    Q_OBJECT
public:
    bool Edited() const { return m_edited; }
    void SetEdited(bool value) { m_edited = value; }
    // The watched control; the tracker lives as long as it does.
    QWidget *Control() const { return m_control; }

protected:
    void Watch(QWidget *control);
    // Called on each watched event: a qualifying change marks the tracker edited.
    void OnEvent();
    virtual bool Qualifies() const = 0;

    QPointer<QWidget> m_control;
    bool m_edited = false;
};

// Any tracker of the list edited.
bool AnyEdited(const QList<clsCtlTracker *> &trackers);
void SetEditedAll(const QList<clsCtlTracker *> &trackers, bool value);
