#include "platform/widgets/ComboListKeys.h"

#include "platform/widgets/AppEventFilter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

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

class ListFilter : public AppEventFilter {
public:
    using AppEventFilter::AppEventFilter;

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
        if (event->type() != QEvent::FocusIn || Delivering(event))
            return false;
        QComboBox *combo = ComboOfList(watched);
        if (!combo)
            return false;
        Deliver(watched, event);
        auto *view = static_cast<QAbstractItemView *>(watched);
        if (combo->currentIndex() < 0 && view->selectionModel() && !view->selectionModel()->hasSelection())
            view->selectionModel()->clearCurrentIndex();
        return true;
    }
};

} // namespace

namespace ComboListKeys {

void Install() { AppEventFilters::Install<ListFilter>(); }

void Remove() { AppEventFilters::Remove<ListFilter>(); }

} // namespace ComboListKeys
