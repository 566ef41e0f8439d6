// The element and parts tabs of the estimate screen: the lines of one item at a time in
// flxMkElm and flxCpElm, and the row buttons under the grids.
#include "estimates/frmCsEstimate.h"

void frmCsEstimate::ShadeMakeElmtGrid() { ShadeGridColumns(flxMkElm, {McPrice}); }

void frmCsEstimate::ShadeCmpltElmtGrid() { ShadeGridColumns(flxCpElm, {CcMaker, CcPrice}); }
