#include "masterdata/forms/masterdatawindows.h"

#include "core/forms/windowopen.h"
#include "masterdata/forms/partneredit.h"
#include "masterdata/forms/partnerimportform.h"
#include "masterdata/forms/partnerlist.h"
#include "masterdata/forms/cgjh_goods_add.h"
#include "masterdata/forms/goodsdicts.h"
#include "masterdata/forms/sideimportforms.h"
#include "masterdata/forms/spxxgl.h"
#include "masterdata/forms/spxxgl_add.h"
#include "masterdata/forms/spxxgl_batch.h"
#include "masterdata/forms/spxxgl_dw.h"
#include "masterdata/forms/spxxgl_import.h"
#include "masterdata/forms/spxxgl_jmmodi.h"
#include "masterdata/forms/spxxgl_modi.h"
#include "masterdata/forms/spxxgl_move.h"
#include "masterdata/forms/spxxgl_pic.h"
#include "masterdata/forms/spxxgl_pic2.h"
#include "masterdata/forms/spxxgl_sele.h"
#include "masterdata/forms/tmdy.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Ghsgl> F_Ghsgl;
ui::FormInstance<TF_Khgl> F_Khgl;
ui::FormInstance<TF_Ghsgl_Add> F_Ghsgl_Add;
ui::FormInstance<TF_Ghsgl_Modi> F_Ghsgl_Modi;
ui::FormInstance<TF_Khgl_Add> F_Khgl_Add;
ui::FormInstance<TF_Khgl_Modi> F_Khgl_Modi;
ui::FormInstance<TF_Spxxgl> F_Spxxgl;
ui::FormInstance<TF_Spxxgl_Add> F_Spxxgl_Add;
ui::FormInstance<TF_Spxxgl_Modi> F_Spxxgl_Modi;
ui::FormInstance<TF_Spxxgl_JmModi> F_Spxxgl_JmModi;
ui::FormInstance<TF_Cgjh_Goods_Add> F_Cgjh_Goods_Add;
ui::FormInstance<TF_Spxxgl_Dw> F_Spxxgl_Dw;
ui::FormInstance<TF_Spxxgl_Tm> F_Spxxgl_Tm;
ui::FormInstance<TF_Spxxgl_Pic> F_Spxxgl_Pic;
ui::FormInstance<TF_Spxxgl_Pic2> F_Spxxgl_Pic2;
ui::FormInstance<TF_Spxxgl_Sele> F_Spxxgl_Sele;
ui::FormInstance<TF_Color> F_Color;
ui::FormInstance<TF_Dwgl> F_Dwgl;
ui::FormInstance<TF_HJxx> F_HJxx;
ui::FormInstance<TF_Spxxgl_Import> F_Spxxgl_Import;
ui::FormInstance<TF_Spxxgl_PlImport> F_Spxxgl_PlImport;
ui::FormInstance<TF_Spxxgl_ImportFzdw> F_Spxxgl_ImportFzdw;
ui::FormInstance<TF_Spxxgl_ImportDj> F_Spxxgl_ImportDj;
ui::FormInstance<TF_Spxxgl_ImportKw> F_Spxxgl_ImportKw;
ui::FormInstance<TF_Ghsgl_Import> F_Ghsgl_Import;
ui::FormInstance<TF_Khgl_Import> F_Khgl_Import;
ui::FormInstance<TF_Spxxgl_Move> F_Spxxgl_Move;
ui::FormInstance<TF_Spxxgl_Class> F_Spxxgl_Class;
ui::FormInstance<TF_Spxxgl_Pfj> F_Spxxgl_Pfj;
ui::FormInstance<TF_Spxxgl_Dele> F_Spxxgl_Dele;
ui::FormInstance<TF_Spxxgl_Zdkc> F_Spxxgl_Zdkc;
ui::FormInstance<TF_Tmdy> F_Tmdy;

}  // namespace

void registerMasterdataWindows()
{
    // The lists are kept between uses; the partner editors, which the document windows open on
    // the row of the shared partner query, are freed by their openers.
    registerFormInstances(F_Ghsgl, F_Khgl, F_Ghsgl_Add, F_Ghsgl_Modi, F_Khgl_Add, F_Khgl_Modi);

    // The goods catalogue, a module window kept between uses.
    registerFormInstances(F_Spxxgl);

    // Goods windows. The add window and the gift picker's quick add are kept for the whole run
    // (their activation resets them); the modify and short-code windows are freed by the catalogue after each use,
    // and the dialogs and dictionaries by their openers (the quick add keeps those it opens).
    registerFormInstances(F_Spxxgl_Add, F_Spxxgl_Modi, F_Spxxgl_JmModi, F_Cgjh_Goods_Add, F_Spxxgl_Dw, F_Spxxgl_Tm,
                          F_Spxxgl_Pic, F_Spxxgl_Pic2, F_Spxxgl_Sele, F_Color, F_Dwgl, F_HJxx);

    // The imports, created on demand by the catalogue and the goods editors and freed after use.
    registerFormInstances(F_Spxxgl_Import, F_Spxxgl_PlImport, F_Spxxgl_ImportFzdw, F_Spxxgl_ImportDj,
                          F_Spxxgl_ImportKw);
    // The partner imports, created on demand by the supplier and customer lists and freed.
    registerFormInstances(F_Ghsgl_Import, F_Khgl_Import);

    // The catalogue's class move, reassignment, batch tools and label queue, created for one use.
    registerFormInstances(F_Spxxgl_Move, F_Spxxgl_Class, F_Spxxgl_Pfj, F_Spxxgl_Dele, F_Spxxgl_Zdkc, F_Tmdy);
}

TF_Spxxgl* catalogueWindow() { return F_Spxxgl.peek(); }

}  // namespace jxc
