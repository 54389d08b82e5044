#include "stockdocs/forms/bmthquery.h"

#include "posting/forms/cancelflow.h"
#include "stockdocs/forms/bmlyquery.h"
#include "stockdocs/forms/bmth.h"

namespace jxc {

docframe::QueryTabSpec returnQueryTabSpec(TF_Bmth* window)
{
    InternalQueryValues v;
    v.prefix = QStringLiteral("LT");
    v.verb = QStringLiteral("退回");
    v.templates = QStringLiteral("bmth");
    v.cancelRight = 15;
    // The summary's detail shows the returned base quantity.
    v.detailQtyField = "ly_zsl";
    v.view = [window](const QString& number) { window->previewSaved(number); };
    v.cancel = [](const QString& number) { return posting::cancelAuditRequisitionReturn(number); };
    return internalQueryTabSpec(v);
}

}  // namespace jxc
