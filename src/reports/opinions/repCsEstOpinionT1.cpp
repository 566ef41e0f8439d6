/*
 * Binds each type-1 form to its layout name and to the font fits of its paper. The T141 classes
 * pass their own name through the protected T1 constructor, so a change to a T1 form's fields or
 * fits reaches both.
 */
#include "reports/opinions/repCsEstOpinionT1.h"

repCsEstOpinionA4T1::repCsEstOpinionA4T1() : repCsEstOpinionA4T1(QStringLiteral("repCsEstOpinionA4T1")) {}

repCsEstOpinionA4T1::repCsEstOpinionA4T1(const QString &layoutName)
    : repCsEstOpinionFrame(layoutName, Type1Fields(), Type1Fits(false))
{}

repCsEstOpinionA4T141::repCsEstOpinionA4T141() : repCsEstOpinionA4T1(QStringLiteral("repCsEstOpinionA4T141")) {}

repCsEstOpinionB5T1::repCsEstOpinionB5T1() : repCsEstOpinionB5T1(QStringLiteral("repCsEstOpinionB5T1")) {}

repCsEstOpinionB5T1::repCsEstOpinionB5T1(const QString &layoutName)
    : repCsEstOpinionFrame(layoutName, Type1Fields(), Type1Fits(true))
{}

repCsEstOpinionB5T141::repCsEstOpinionB5T141() : repCsEstOpinionB5T1(QStringLiteral("repCsEstOpinionB5T141")) {}
