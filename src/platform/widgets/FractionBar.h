// A progress bar whose value is the fraction done, from 0 (minimum) to 1 (maximum), as the long
// operations of the price screens show their progress. The bar draws the fraction in steps of
// one ten-thousandth; Value() gives back the fraction it was set to.
#pragma once

#include <QProgressBar>

class FractionBar : public QProgressBar {
    Q_OBJECT
public:
    explicit FractionBar(QWidget *parent = nullptr);

    // Sets the fraction; values below 0 or above 1 are held at the ends.
    void SetValue(double fraction);
    double Value() const { return m_fraction; }

private:
    double m_fraction = 0;
};
