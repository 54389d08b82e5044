/*
 * Sets up the audit confirmation of a customer return by handing the shared check dialog its
 * document type, captions, empty settlement list and note length of 200.
 */
#include "sales/forms/xsth_check.h"

namespace jxc {

TF_Xsth_Check::TF_Xsth_Check()
    : CheckDialog({.type = posting::DocType::XT,
                   .partnerCaption = QStringLiteral("客户："),
                   .payableCaption = QStringLiteral("应付金额："),
                   .paidCaption = QStringLiteral("实付金额："),
                   .settlements = {},
                   .restText = QStringLiteral("余款记入应收帐款"),
                   .restCaptioned = true,
                   .noteLength = 200})
{
    kh_name = partnerLabel();
}

}  // namespace jxc
