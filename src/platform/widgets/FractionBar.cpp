/*
 * Keeps the clamped fraction beside the bar's integer position, which is rounded from it.
 */
#include "FractionBar.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSteps = 10000;
}

FractionBar::FractionBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(false);
}

void FractionBar::SetValue(double fraction)
{
    // NaN would pass through clamp unchanged, so it becomes 0 first.
    m_fraction = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
    const int step = int(std::lround(m_fraction * kSteps));
    if (step != value())
        setValue(step);
}
