#include "platform/widgets/ComboListKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QList>
#include <QPointer>

namespace {

// The combo box whose open list the widget is; nullptr for any other widget.
QComboBox *ComboOfList(QObject *o)
{
    auto *view = qobject_cast<QAbstractItemView *>(o);
    if (!view || !view->window() || view->window()->windowType() != Qt::Popup)
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(view->window()->parentWidget());
    return combo && combo->view() == view ? combo : nullptr;
}

class ListFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Enter with no entry marked closes the list and chooses nothing (Qt would keep the
            // list open); the key goes on, so that Enter moves on from the box.
            const int key = static_cast<QKeyEvent *>(event)->key();
            QComboBox *combo = key == Qt::Key_Return || key == Qt::Key_Enter ? ComboOfList(watched) : nullptr;
            if (combo && combo->view()->isVisible() && !combo->view()->currentIndex().isValid())
                combo->hidePopup();
            return false;
        }
        // The list takes the focus as it opens, and a list view taking the focus without a
        // current entry makes its first entry current.
        if (event->type() != QEvent::FocusIn || m_sending.contains(event))
            return false;
        QComboBox *combo = ComboOfList(watched);
        if (!combo)
            return false;
        m_sending.append(event);
        QCoreApplication::sendEvent(watched, event);
        m_sending.removeOne(event);
        auto *view = static_cast<QAbstractItemView *>(watched);
        if (combo->currentIndex() < 0 && view->selectionModel() && !view->selectionModel()->hasSelection())
            view->selectionModel()->clearCurrentIndex();
        return true;
    }

private:
    QList<QEvent *> m_sending;
};

QPointer<ListFilter> &Filter()
{
    static QPointer<ListFilter> filter;
    return filter;
}

} // namespace

namespace ComboListKeys {

void Install()
{
    if (Filter() || !qApp)
        return;
    Filter() = new ListFilter(qApp);
    qApp->installEventFilter(Filter());
}

void Remove() { delete Filter().data(); }

} // namespace ComboListKeys
