/*
 * Shows a modal progress window for runs of at least kMinRows rows; without a parent or for fewer
 * rows, no dialog is made and SetDone does nothing.
 */
#include "ui/clsRowProgress.h"

#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <climits>

clsRowProgress::clsRowProgress(QWidget *parent, const QString &objectName, const QString &label, qsizetype rows)
{
    if (!parent || rows < kMinRows)
        return;
    m_dialog = std::make_unique<QProgressDialog>(label, QString(), 0, int(std::min<qsizetype>(rows, INT_MAX)), parent);
    m_dialog->setObjectName(objectName);
    m_dialog->setWindowTitle(parent->window()->windowTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    // Otherwise reaching the maximum would reset and hide the window; it stays until Close or
    // destruction.
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_moved.start();
}

clsRowProgress::~clsRowProgress() = default;

void clsRowProgress::SetDone(qsizetype done)
{
    if (!m_dialog)
        return;
    // The last row always shows, whatever step and interval it falls on: the window ends at the
    // run's count.
    const bool last = done >= m_dialog->maximum();
    if (!last && (done % kStep != 0 || m_moved.elapsed() < kIntervalMs))
        return;
    // On a modal progress dialog setValue also processes pending events, so the throttling above
    // limits that too.
    m_dialog->setValue(int(std::min<qsizetype>(done, m_dialog->maximum())));
    m_moved.restart();
}

void clsRowProgress::Close() { m_dialog.reset(); }
