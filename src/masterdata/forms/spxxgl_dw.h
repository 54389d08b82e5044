#pragma once
// TF_Spxxgl_Dw ("辅助单位设置") and TF_Spxxgl_Tm ("一品多码设置"): one extra unit or extra barcode
// of a goods item, in the mode of dlgFlag ("spxxgl_add", "spxxgl_modi" on the add window's draft
// rows; "spxxgl_add2", "spxxgl_modi2" on a stored item's rows). The edit modes edit the current row
// of Q_GoodsDw / Q_GoodsTmp. The calling goods window hands over its unit and barcode boxes, the
// goods code and (add window) its base prices in `goods` and `basePrices` before opening.

#include "masterdata/extraunits.h"
#include "platform/ui/form.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Spxxgl_Dw : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Dw();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Dw"); }

    void FormActivate() override;
    void btnSaveClick();
    void ComDwChange();
    void g_zhxsChange();

    static masterdata::GoodsContext goods;
    static masterdata::BasePrices basePrices;

    QComboBox* ComDw;
    grid::CurrencyEdit* g_zhxs;
    QLineEdit* g_sptm;
    grid::CurrencyEdit *g_jj, *g_sj, *g_lsj;
    std::array<grid::CurrencyEdit*, 5> g_sjn{};
    QPushButton *btnSave, *btnExit;

private:
    masterdata::ExtraMode mode_ = masterdata::ExtraMode::Add;
    qint64 id_ = 0;
    bool filling_ = false;
    std::array<QWidget*, 5> levelCaptions_{};
};

class TF_Spxxgl_Tm : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Tm();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Tm"); }

    void FormActivate() override;
    void btnSaveClick();

    static masterdata::GoodsContext goods;

    QLineEdit *g_sptm, *g_tmbz;
    QPushButton *btnSave, *btnExit;

private:
    masterdata::ExtraMode mode_ = masterdata::ExtraMode::Add;
    qint64 id_ = 0;
};

}  // namespace jxc
