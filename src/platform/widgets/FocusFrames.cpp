/*
 * Sets Qt::WA_KeyboardFocusChange on the window of a widget as it gains the focus, through an
 * event filter that AppEventFilters adds and removes by its type.
 */
#include "platform/widgets/FocusFrames.h"

#include "platform/widgets/AppEventFilter.h"

#include <QEvent>
#include <QWidget>

namespace {

class FrameFilter : public AppEventFilter {
public:
    using AppEventFilter::AppEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the control handles its focus event, which repaints it with the frame.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (!window->testAttribute(Qt::WA_KeyboardFocusChange))
                window->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        // False passes the event on, so the control still gets its focus event, with its window
        // already marked.
        return false;
    }
};

} // namespace

namespace FocusFrames {

void Install() { AppEventFilters::Install<FrameFilter>(); }

void Remove() { AppEventFilters::Remove<FrameFilter>(); }

} // namespace FocusFrames
