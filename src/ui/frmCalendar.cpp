/*
 * Shows a frameless month calendar and keeps the date it starts on or the user picks. A click in
 * the calendar and Enter both end in Pick, which stores the date and accepts; Esc and the cancel
 * label reject and leave the starting date in place. The keys and the label's click arrive through
 * one event filter.
 */
#include "frmCalendar.h"

#include "core/basMain.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/MonthCalendar.h"
#include "platform/widgets/WidgetKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmCalendar::frmCalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(WidgetKit::ScreenFont());
    // The computer clock's date, not the working date: the picker opens on today.
    m_date = QDate::currentDate();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(2);
    mvCalendar = new MonthCalendar(this);
    mvCalendar->setObjectName(QStringLiteral("mvCalendar"));
    mvCalendar->setMinimumSize(260, 180);
    lblCancel = new QLabel(QStringLiteral("ｷｬﾝｾﾙ(ESC)"), this);
    lblCancel->setObjectName(QStringLiteral("lblCancel"));
    lblCancel->setAlignment(Qt::AlignCenter);
    lblCancel->setFrameShape(QFrame::Panel);
    lblCancel->setFrameShadow(QFrame::Raised);
    lblCancel->setCursor(Qt::PointingHandCursor);
    lblCancel->setMinimumHeight(22);
    lay->addWidget(mvCalendar);
    lay->addWidget(lblCancel);

    connect(mvCalendar, &MonthCalendar::DateClick, this, &frmCalendar::Pick);
    lblCancel->installEventFilter(this);
    // The window sees the keys before its controls.
    mvCalendar->installEventFilter(this);
    // Keys go to whichever inner widget has the focus, so a filter on the calendar alone would
    // miss them.
    for (QWidget *w : mvCalendar->findChildren<QWidget *>())
        w->installEventFilter(this);
}

void frmCalendar::SetDate(const QDate &SDate)
{
    // An invalid date, such as one from an empty field, leaves the date set before, at first
    // today's.
    if (SDate.isValid())
        m_date = SDate;
}

void frmCalendar::Load()
{
    mvCalendar->SetValue(m_date);
    m_loaded = true;
}

void frmCalendar::showEvent(QShowEvent *e)
{
    // An opener that has called Load itself is not loaded again when the window shows.
    if (!m_loaded)
        Load();
    QDialog::showEvent(e);
}

void frmCalendar::Pick(const QDate &d)
{
    // Date and flag are set before accept closes the window, because the opener reads them
    // afterwards.
    m_date = d;
    m_selected = true;
    accept();
}

bool frmCalendar::eventFilter(QObject *obj, QEvent *ev)
{
    // A label has no click signal, so releasing the mouse button on it stands in for one.
    if (obj == lblCancel && ev->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        try {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Pick(mvCalendar->Value());
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        } catch (const AppError &e) {
            ShowError(e);
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
