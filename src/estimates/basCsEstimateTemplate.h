// A customer estimate registered as a template estimate (マスタ見積へ登録), without widgets: the
// template's records from the draft's items and lines, priced anew from the price tables, and
// their storing in one transaction.
#pragma once

#include "estimates/clsCsEstimateDraft.h"

#include <QList>
#include <QString>

class Connection;
class clsMstCmpltElmt;
class clsMstEstimate;
class clsMstItem;
class clsMstMakeElmt;

// A line's amount: the unit price times the quantity (its leading number; empty or none counts
// 0), as a whole number with halves away from zero.
QString CsLineAmount(double Unit, const QString &Suryo);

// The template's records from the draft's items (numbered 1 to n) and their lines: element lines
// priced for 大人, 中人 and 小人, part lines once, at the tables' current prices whatever the lines
// carry; an ambiguous price is the first row's, silently. A line (or a class of it) the tables
// give no price keeps the line's own amount, so a hand-priced line arrives with its price. No
// 製品ID, no 要素No yet.
void GetMstItemInput(const clsCsEstimateDraft &Draft, QList<clsMstItem> &MstItems, QList<clsMstMakeElmt> &MstMkElms,
                     QList<clsMstCmpltElmt> &MstCpElms);

// Stores the draft's items and lines as a new template under Header's 製品コード and 製品名称
// (the price year and the editor as now): Header numbered with its class totals, items and lines
// with 製品ID and 要素No, all four tables or none. False, nothing stored, when a template holds
// the code by then (the code is checked again inside the transaction: another workstation may
// have stored one since the dialog's check); the caller says so with message 112. An error (an
// overflow of a total included) is raised after the rollback.
bool RegisterCsEstimateTemplate(Connection *Conn, const clsCsEstimateDraft &Draft, clsMstEstimate &Header);
