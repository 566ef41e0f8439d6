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

// The first entry of the list that shows something: a blank first line (the list's "none") is
// passed over. Invalid when every entry is blank.
QModelIndex FirstRealEntry(const QComboBox *combo)
{
    const QAbstractItemModel *model = combo->model();
    const QModelIndex root = combo->rootModelIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
        for (int c = 0; c < model->columnCount(root); ++c)
            if (!model->index(r, c, root).data(Qt::DisplayRole).toString().trimmed().isEmpty())
                return model->index(r, combo->modelColumn(), root);
    return {};
}

class ListFilter : public AppEventFilter {
public:
    using AppEventFilter::AppEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            // The first Down in a list with no entry marked marks its first real entry, in a box
            // and in a grid's cell alike.
            if (key == Qt::Key_Down && press->modifiers() == Qt::NoModifier) {
                QComboBox *combo = ComboOfList(watched);
                if (combo && combo->view()->isVisible() && !combo->view()->currentIndex().isValid()) {
                    const QModelIndex first = FirstRealEntry(combo);
                    if (first.isValid()) {
                        combo->view()->setCurrentIndex(first);
                        return true;
                    }
                }
                return false;
            }
            // Enter with no entry marked closes the list and chooses nothing (Qt would keep the
            // list open); the key goes on, so that Enter moves on from the box.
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
