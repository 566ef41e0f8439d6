// How far a long run over many rows has come (a list file written, the rows of a list stored),
// in a window over the screen that started it. Only runs of at least kMinRows rows get one; it
// shows itself once the run lasts half a second, moves every kStep rows but at most every
// kIntervalMs milliseconds (each move paints the window and lets the screen answer, which a run
// of hundreds of rows a millisecond need not wait for), reaches the run's last row whenever that
// comes (1,234 rows end at 1,234) and goes with the object.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

class clsRowProgress {
public:
    static constexpr qsizetype kMinRows = 1000;
    static constexpr qsizetype kStep = 500;
    static constexpr qint64 kIntervalMs = 100;

    // No window without a parent or for fewer than kMinRows rows.
    clsRowProgress(QWidget *parent, const QString &objectName, const QString &label, qsizetype rows);
    ~clsRowProgress();
    clsRowProgress(const clsRowProgress &) = delete;
    clsRowProgress &operator=(const clsRowProgress &) = delete;

    // done rows of the run are through.
    void SetDone(qsizetype done);
    // Takes the window away before the object goes.
    void Close();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_moved; // since the window last moved
};
