#pragma once
// The values windows hand to each other: a window sets one right before it opens the window (or
// calls the routine) that reads it, and usually clears it when that modal window returns. They are
// process-wide and unsynchronised; only one modal chain runs at a time, on the GUI thread.

#include "core/loginstate.h"  // dlgFlag, which the login window reads too, is defined with the login state

#include <QString>

namespace jxc {

// dlgFlag (login state): mode handed to a modal dialog ("add", "modi", "hb", ...); some return a result in it
extern QString dlgFlag2;        // second mode or result ("kcpd" makes the cancel routines skip their question)
extern QString dlgCaller;       // key of the window that opened a small dictionary picker
extern QString djCaller;        // key of the document window that opens goods pickers and line editors
extern QString scCaller;        // "scrk" or "sctk": the production window the production dialogs serve
extern QString curGoodsSn;      // goods code handed to a line or goods editor, or back from an add-goods window
extern QString curGhsSn;        // supplier code of the current purchase document or report filter
extern QString curKhSn;         // customer code of the current sales document or customer filter
extern QString curDeptSn;       // department code of the internal stock document being entered
extern QString toThDjh;         // document handed to the return window by a whole-document return
extern QString toBmlyDjh;       // purchase receipt handed to the department requisition
extern QString toJxcmxGoodsSn;  // goods code handed from the stock query to the stock-ledger detail
extern QString fromMenuFlag;    // "0" when the main window has just opened the purchase or sales window
extern QString prinDjType;      // "cgjh" or "spxs": the document family the print-format chooser offers
extern QString dateDlgFlag;     // key of the window that opened the change-date or payment dialog; "1" back after a save
extern QString unChkResult;     // "ok" when a cancel-audit routine finished
extern QString picFileName;     // goods picture name handed to the picture viewer and upload dialogs
extern QString dlgValue;        // value handed to and back from a dialog (amount to collect, picture path)
extern QString payDocNo;        // the sales number handed to the payment window
extern QString layoutEditFlag;  // "1" once the operator confirmed the grid-layout tip
extern bool canClose;           // inside the document windows' close handlers only
extern bool tmpBool;            // scratch value inside single activation handlers

// Empties every value (tests, and a fresh login).
void clearHandoverValues();

}  // namespace jxc
