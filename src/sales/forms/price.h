#pragma once
// TF_Price: the price-level picker ("商品售价选择") of the sales line editors. It shows the goods'
// six prices (preset and the five wholesale levels); a price's button or a double click on it
// writes that price into the caller's price box and closes; Esc closes without a change. The
// sales editor and the customer-return editor open it through runPrice with their caller key.

#include "platform/ui/form.h"

#include <QString>

#include <array>

class QLabel;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Price : public ui::Form {
    Q_OBJECT
public:
    // `goodsSn` and `goodsName` as the caller shows them; `target` the caller's price box (tgsj),
    // written when a price is chosen.
    TF_Price(const QString& goodsSn, const QString& goodsName, grid::CurrencyEdit* target);
    QString className() const override { return QStringLiteral("TF_Price"); }

    void FormActivate() override;
    // Writes price `level` (0 preset, 1…5 the wholesale levels) into the caller's box and closes.
    void choose(int level);
    bool chosen() const { return chosen_; }

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    std::array<grid::CurrencyEdit*, 6> tspsj{};
    std::array<QPushButton*, 6> btnSj{};
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString goods_;
    grid::CurrencyEdit* target_;
    bool chosen_ = false;
};

// Shows the picker for the caller ("spxs" the sales editor, "xsth" the customer-return editor;
// dlgFlag2 holds it while the picker is open); returns whether a price was written into `target`.
bool runPrice(const QString& callerKey, const QString& goodsSn, const QString& goodsName, grid::CurrencyEdit* target);

}  // namespace jxc
