#include "purchasing/forms/purchasingwindows.h"

#include "core/forms/windowopen.h"
#include "purchasing/forms/cgjh.h"
#include "docframe/forms/modidatejh.h"
#include "purchasing/forms/cgjh_import.h"
#include "purchasing/forms/cgjh_sele.h"
#include "purchasing/forms/cgth.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Cgjh> F_Cgjh;
ui::FormInstance<TF_Cgth> F_Cgth;
// The import joins the lines of the receipt window, which is alive whenever it opens the import.
QPointer<TF_Cgjh_Import> F_Cgjh_Import;

}  // namespace

void registerPurchasingWindows()
{
    // The receipt window is kept between uses; its activation resets the entry.
    registerFormInstances(F_Cgjh);
    // So is the return window; the main window also opens it after a whole-receipt return.
    registerFormInstances(F_Cgth);
    // The line editor lives for the whole run, so that the quantity last left stays proposed.
    registerFormInstances(F_Cgjh_Sele);
    // The change-date dialog is kept too; registered so that it goes with its account set.
    registerFormInstances(docframe::F_ModiDateJh);
    // The line import, created for each use and freed.
    registerWindow(QStringLiteral("TF_Cgjh_Import"), {[] {
                                                          if (!F_Cgjh_Import) {
                                                              F_Cgjh_Import = new TF_Cgjh_Import(F_Cgjh.peek());
                                                              F_Cgjh_Import->FormCreate();
                                                          }
                                                          return static_cast<ui::Form*>(F_Cgjh_Import.data());
                                                      },
                                                      [] {
                                                          delete F_Cgjh_Import.data();
                                                          F_Cgjh_Import.clear();
                                                      }});
}

}  // namespace jxc
