// An event filter of the whole application that lets the watched control handle an event first
// and then acts on what it did (Enter moves on, an open list marks no entry), installed once.
#pragma once

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>

class AppEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Whether the event is one that Deliver is passing on (the filter sees it again then).
    bool Delivering(const QEvent *event) const { return m_sending.contains(event); }
    // The receiver's own handling of the event, now, as if the event had reached it.
    void Deliver(QObject *receiver, QEvent *event)
    {
        m_sending.append(event);
        QCoreApplication::sendEvent(receiver, event);
        m_sending.removeOne(event);
    }

private:
    QList<const QEvent *> m_sending;
};

namespace AppEventFilters {

// The one installed filter of the kind (null when none).
template <class Filter>
QPointer<Filter> &Installed()
{
    static QPointer<Filter> filter;
    return filter;
}

// Installs the filter for every window of the application (once; again is harmless).
template <class Filter>
void Install()
{
    if (Installed<Filter>() || !qApp)
        return;
    Installed<Filter>() = new Filter(qApp);
    qApp->installEventFilter(Installed<Filter>());
}

// Removes it again.
template <class Filter>
void Remove()
{
    delete Installed<Filter>().data();
}

} // namespace AppEventFilters
