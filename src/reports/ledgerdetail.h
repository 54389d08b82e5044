#pragma once
// The stock ledger detail: every movement of a period in ledger order, one row per ledger row,
// with the movement's inbound or outbound quantity, price and amount and the stock before and
// after it; or, instead of the movements, the opening entries. Read only; every value is bound.
//
// Ten movement kinds, one table: each ledger row falls in at most one kind, so one pass over the
// ledger (driven by the goods item's index) gives what a union of one select per kind gives.

#include "reports/ledgerreport.h"

namespace jxc::reports {

struct LedgerDetailOptions {
    bool exact = false;        // the key equals a code, short code, name or size, instead of containing it
    bool openingOnly = false;  // the opening entries of all dates instead of the period's movements
    bool hideZero = false;     // opening entries of quantity 0 left out (with openingOnly)
    bool atCost = false;       // sales and customer returns valued at cost
};

// Rows: id, gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_kc, gl_pjjj, gl_kczje, gl_checker,
// gl_chkrq, gl_sqsl, gl_sqje, a_name, ghs_name, t_ph, gl_note, dnote, rkdj, rksl, rkje, ckdj,
// cksl, ckje, gc_name, dw_name, gg_name, color_name; ordered by goods code, date and id. The
// class narrows as a prefix; rows whose goods item or class no longer exists drop out.
LedgerReportSql ledgerDetailSql(const LedgerDetailOptions& o, const LedgerReportInput& in);

}  // namespace jxc::reports
