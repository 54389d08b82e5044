/*
 * Defines the process-wide values that windows pass to each other and resets them together.
 */
#include "core/handover.h"

namespace jxc {

QString dlgFlag2;
QString dlgCaller;
QString djCaller;
QString scCaller;
QString curGoodsSn;
QString curGhsSn;
QString curKhSn;
QString curDeptSn;
QString toThDjh;
QString toBmlyDjh;
QString toJxcmxGoodsSn;
QString fromMenuFlag;
QString prinDjType;
QString dateDlgFlag;
QString unChkResult;
QString picFileName;
QString dlgValue;
QString payDocNo;
QString layoutEditFlag;
bool canClose = true;
bool tmpBool = false;

void clearHandoverValues()
{
    // dlgFlag is defined in loginstate.cpp but emptied here too. A new text value has to join this
    // list, or it survives the reset.
    for (QString* v : {&dlgFlag, &dlgFlag2, &dlgCaller, &djCaller, &scCaller, &curGoodsSn, &curGhsSn, &curKhSn,
                       &curDeptSn, &toThDjh, &toBmlyDjh, &toJxcmxGoodsSn, &fromMenuFlag, &prinDjType, &dateDlgFlag,
                       &unChkResult, &picFileName, &dlgValue, &payDocNo, &layoutEditFlag})
        v->clear();
    canClose = true;
    tmpBool = false;
}

}  // namespace jxc
