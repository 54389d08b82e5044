#pragma once
// The settings cache: the system settings, the company header, the backup and mail settings and
// the operator's two price-visibility rights, read once by loadSettings into process-wide values
// so that windows need not go to the database for them.
//
// A yes/no setting is held as the column's text ("True"/"False"), an integer setting as its
// digits, an empty or NULL column as "". Test a flag with isTrueFlag, or, where a window treats an
// empty setting as on, with isFlagNotOff.

#include "core/loginstate.h"

#include <QString>

namespace jxc {

// Settings (first row of jxc_xtcs), named after their columns.
extern QString csCgdj;        // cs_cgdj: default purchase price 0 average cost, 1 last price, 2 preset
extern QString csXsdj;        // cs_xsdj: default sales price 0 preset, 1 customer's last price
extern QString csXgdj;        // cs_xgdj: sales price may be changed
extern QString csKc;          // cs_kc: stock shortfall only warns
extern QString csYsdh;        // cs_ysdh: outside document number
extern QString csSpbh;        // cs_spbh: sequential goods codes within a class
extern QString csHcj;         // cs_hcj: goods search on Enter
extern QString csCt;          // cs_ct: purchase returns only the supplier's goods
extern QString csXt;          // cs_xt: customer returns only goods sold to the customer
extern QString csShdj;        // cs_shdj: saving audits at once
extern QString csTx;          // cs_tx: reminders after login
extern QString csMryt;        // cs_mryt: tip of the day after login
extern QString csDjrq;        // cs_djrq: default document date 0 today, 1 previous document's
extern QString csDysx;        // cs_dysx: print order 0 entry, 1 goods code, 2 goods name
extern QString csCs001;       // cs_cs001: prepayment shortfall warning
extern QString csCs002;       // cs_cs002: sales cost price may be changed
extern QString csHbfh;        // cs_hbfh: currency symbol
extern QString csCs010;       // cs_cs010: choose the sales print format
extern QString csCs011;       // cs_cs011: choose the purchase print format
extern QString csCs013;       // cs_cs013: customer types select price levels 1 to 5
extern QString csCs014;       // cs_cs014: sales dates carry the time of day
extern QString csCs005;       // cs_cs005: sales prints padded to n lines (0 off)
extern QString csCs021;       // cs_cs021: part numbers shown
extern QString csCs006;       // cs_cs006: purchase prints padded to n lines (0 off)
extern QString csBcqdy;       // cs_bcqdy: no printing before saving
extern QString csCs016;       // cs_cs016: purchase documents printed on save
extern QString csDjzddy;      // cs_djzddy: sales documents printed on save
extern QString csTmzdsc;      // cs_tmzdsc: double-click in a picker adds at once
extern QString csBarcode;     // cs_barcode: repeated scans add to the quantity
extern QString csZjews;       // cs_zjews: totals keep their own decimals
extern QString totalDecimals; // cs_jews, bounded to 0..8 ("2" otherwise); moneyDecimals unless csZjews
extern int moneyDecimals;     // cs_xsws, bounded to 0..8 (2 otherwise)
extern int qtyDecimals;       // cs_cbjs, bounded to 0..8 (2 otherwise)
extern QString csPyjm;        // cs_pyjm: goods codes from the pinyin short code
extern QString csPossk;       // cs_possk: line note column shown
extern QString csYs;          // cs_ys: colour fields shown
extern QString csHuojia;      // cs_huojia: shelf fields shown
extern QString csChandi;      // cs_chandi: origin fields shown
extern QString csXsjgts;      // cs_xsjgts: due/paid difference 0 over the lines, 1 on the discount line
extern QString csActivatets;  // cs_activatets: default settlement 0 by payment, 1 on account
extern QString csActivate;    // cs_activate: sales history of the current customer only
extern QString csEmploy;      // cs_employ: purchase history of the current supplier only
extern int uiFontSize;        // cs_cs031 + 8: font size of every window
extern QString csCs023;       // cs_cs023: summary shows the difference band
extern QString csWxzf;        // cs_wxzf: barcode payment on
extern QString csMchid;       // cs_mchid: payment merchant number
extern QString csKey;         // cs_key: payment signing key
extern QString csCgje;        // cs_cgje: purchase paid amount default 0 payable, 1 zero
extern QString csXsje;        // cs_xsje: sales received amount default 0 receivable, 1 zero
extern QString csFzdw;        // cs_fzdw: extra units and barcodes per goods item
extern QString csCs003;       // cs_cs003: stock also in the first extra unit
extern QString csJhzk;        // cs_jhzk: goods discount function
extern QString csZdzk;        // cs_zdzk: lowest sales discount rate
extern QString csCs032;       // cs_cs032: cost method, "1" first in first out
extern QString csCs026;       // cs_cs026: requisitions carry a project

// Rights of the operator's role, read at loadSettings (qtcz positions 12 and 13).
extern bool showCostPrice;
extern bool showSalePrice;

// Report templates under report/, chosen by the two price rights (the print-format chooser may
// overwrite the first two).
extern QString cgjhReport;
extern QString spxsReport;
extern QString xsthReport;

// Backup and mail.
extern int backHours;         // back_sj: hours between automatic backups
extern QString backAuto;      // "1" when back_auto is set, else the column's text
extern QString backExit;      // "1" when back_exit is set, else the column's text
extern QString mailDue;       // "1" when the daily report mail is due, else "0"

// Fills every value above from the connected account set.
void loadSettings();

// The shared flag test: false for "", "0" and "False" exactly, true for anything else (so the
// lower-case "false" counts as true).
bool isTrueFlag(const QString& flag);

// The test some windows make in place: a flag is off only when it is "0" or "False", so an empty
// setting counts as on.
bool isFlagNotOff(const QString& flag);

// Empties every value (tests, and the state before the first load).
void resetSettings();

}  // namespace jxc
