// The small builders the tabs of the estimate editor lay their controls out with: captions,
// keys, amounts, dates, lists, small buttons, rows, form grids and frames, sizes in twips.
#pragma once

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basScreenKit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <tuple>

namespace CsEstimateLayoutKit {

using WidgetKit::TwipsToPx;

inline constexpr int kGap = 90; // twips between fields
inline constexpr int kDateWidth = 1400;
inline constexpr int kAmountWidth = 1300;

inline QLabel *Caption(QWidget *parent, const QString &text) { return MakeCaption(parent, text); }

// A caption that reads on from the field before it ("年", "％", notes).
inline QLabel *Text(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// A label that holds a key of the screen: kept, never shown.
inline QLabel *KeyLabel(QWidget *parent, const QString &name)
{
    QLabel *l = MakeDisplayLabel(parent, name, 0);
    l->setVisible(false);
    return l;
}

inline QLabel *Amount(QWidget *parent, const QString &name, int widthTwips = kAmountWidth)
{
    QLabel *l = MakeDisplayLabel(parent, name, widthTwips, Qt::AlignRight);
    l->setFixedWidth(TwipsToPx(widthTwips));
    return l;
}

inline ImDate *MakeDate(QWidget *parent, const QString &name)
{
    auto *d = new ImDate(parent);
    d->setObjectName(name);
    d->setFixedWidth(TwipsToPx(kDateWidth));
    return d;
}

inline ImNumber *MakeNumber(QWidget *parent, const QString &name, const QString &format, double maxValue,
                            int widthTwips)
{
    auto *n = new ImNumber(parent);
    n->setObjectName(name);
    n->SetFormat(format);
    n->SetRange(0, maxValue);
    n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    n->setFixedWidth(TwipsToPx(widthTwips));
    return n;
}

// A choose-only list.
inline QComboBox *MakeList(QWidget *parent, const QString &name, int widthTwips)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setFixedWidth(TwipsToPx(widthTwips));
    return c;
}

// A typed combo; its byte limit is set with the lists when the screen loads.
inline QComboBox *MakeTyped(QWidget *parent, const QString &name, int widthTwips)
{
    QComboBox *c = MakeTextCombo(parent, name, 0);
    c->setFixedWidth(TwipsToPx(widthTwips));
    return c;
}

// The small "▼" / "〒" / "＊" buttons beside a field.
inline QPushButton *SmallButton(QWidget *parent, const QString &name, const QString &caption, int widthTwips = 360)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFixedWidth(TwipsToPx(widthTwips));
    return b;
}

// Widgets side by side, with an optional stretch at the end.
inline QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(TwipsToPx(kGap));
    for (QWidget *w : widgets)
        h->addWidget(w);
    if (stretch)
        h->addStretch();
    return h;
}

inline QGridLayout *FormGrid()
{
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(TwipsToPx(kGap));
    g->setVerticalSpacing(TwipsToPx(60));
    return g;
}

inline QGroupBox *MakeGroup(QWidget *parent, const QString &name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

// Puts a frame's fields into it, inside the usual margins (twips).
inline void Contain(QWidget *box, QLayout *fields, int side = 120, int top = 60, int bottom = 90)
{
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(TwipsToPx(side), TwipsToPx(top), TwipsToPx(side), TwipsToPx(bottom));
    l->addLayout(fields);
}

// A button that keeps its place while hidden in a mode, so that nothing beside it moves.
inline void KeepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// A grid that shows all its rows without scrolling.
inline void FitRows(FlexGrid *g, int dataRows)
{
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFixedHeight(g->horizontalHeader()->height() + dataRows * g->verticalHeader()->defaultSectionSize() +
                      2 * g->frameWidth() + 2);
}

// Width of a grid's visible columns plus its frame.
inline void FitColumns(FlexGrid *g, int extraPx = 0)
{
    int w = 0;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c))
            w += TwipsToPx(g->ColWidth(c));
    g->setFixedWidth(w + 2 * g->frameWidth() + extraPx);
}

} // namespace CsEstimateLayoutKit
