// What a box tells the program a text was dragged from once a drop has been read.
#pragma once

#include <QDropEvent>
#include <QString>

namespace DropTaken {

// A drop that put nothing into the box (refused whole, or leaving its text as it was) is not
// taken: the program the text was dragged from keeps it, even where it offered to move it and
// would otherwise delete it from where it stood.
inline void TellSource(QDropEvent *e, const QString &before, const QString &after)
{
    if (before != after)
        return;
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
}

} // namespace DropTaken
