/*
 * Lets the user take one of a goods' six prices into the caller's price box. One index runs
 * through everything: level i is row i, tspsj[i], btnSj[i] and entry i of the prices read on
 * activation. A click, a double click and Enter all end in choose(), which writes the price and
 * accepts the dialog; runPrice() wraps the whole use and reports the result.
 */
#include "sales/forms/price.h"

#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "sales/salesline.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

// `target` is kept as a plain pointer and not owned, so the caller's box must outlive the picker.
TF_Price::TF_Price(const QString& goodsSn, const QString& goodsName, grid::CurrencyEdit* target)
    : goods_(goodsSn), target_(target)
{
    setWindowTitle(QStringLiteral("商品售价选择"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    gsn = new QLabel(goodsSn, this);
    head->addWidget(gsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    gname = new QLabel(goodsName, this);
    gname->setWordWrap(true);
    head->addWidget(gname, 1, 1);
    head->setColumnStretch(1, 1);
    lay->addLayout(head);

    auto* box = new QGroupBox(QStringLiteral("商品售价："), this);
    auto* g = new QGridLayout(box);
    // The order must match sales::levelPrices(), since captions and prices are paired by index
    // alone.
    const std::array<QString, 6> captions{QStringLiteral("0.预设售价："),   QStringLiteral("1.一级批发价："), QStringLiteral("2.二级批发价："),
                                          QStringLiteral("3.三级批发价："), QStringLiteral("4.四级批发价："), QStringLiteral("5.五级批发价：")};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(captions[size_t(i)], box);
        auto* e = new grid::CurrencyEdit(box);
        // Gives tspsj for level 0 and tspsj1 to tspsj5 for the others.
        e->setObjectName(QStringLiteral("tspsj") + (i == 0 ? QString() : QString::number(i)));
        e->setReadOnly(true);
        // Tab walks the buttons; a price is still chosen by a double click.
        e->setFocusPolicy(Qt::ClickFocus);
        e->setMinimumWidth(110);
        // Double clicks on the box reach eventFilter() this way.
        e->installEventFilter(this);
        label->setBuddy(e);
        auto* b = new QPushButton(QStringLiteral("选择"), box);
        // Without this a dialog may press one of these buttons by itself on Enter; the key handler
        // below decides instead.
        b->setAutoDefault(false);
        // `i` is captured by value, so each button keeps its own level after the loop ends.
        ui::wire(b, &QPushButton::clicked, this, [this, i] { choose(i); });
        g->addWidget(label, i, 0);
        g->addWidget(e, i, 1);
        g->addWidget(b, i, 2);
        tspsj[size_t(i)] = e;
        btnSj[size_t(i)] = b;
    }
    auto* hint = new QLabel(QStringLiteral("双击价格或点") + QStringLiteral("\n\n") + QStringLiteral("击对应的按钮") + QStringLiteral("\n\n") +
                                QStringLiteral("选择价格"),
                            box);
    g->addWidget(hint, 0, 3, 6, 1, Qt::AlignCenter);
    lay->addWidget(box);

    auto* row = new ui::ButtonRow(this);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    btnExit->setAutoDefault(false);
    lay->addLayout(row);
    closeOnEscape();
    // Enter presses the button that has the focus, or takes the price that has it.
    keys().when(QKeyCombination(Qt::Key_Return), [this] {
        QWidget* f = QApplication::focusWidget();
        for (int i = 0; i < 6; ++i) {
            if (f == btnSj[size_t(i)] || f == tspsj[size_t(i)]) {
                choose(i);
                return true;
            }
        }
        if (f != btnExit) return false;
        closeForm();
        return true;
    });
}

// Prices are read on activation, not in the constructor. Focus starts on the preset price's
// button, so Enter at once takes level 0.
void TF_Price::FormActivate()
{
    applyUiFontSize(this);
    const std::array<double, 6> prices = sales::levelPrices(goods_);
    for (int i = 0; i < 6; ++i) {
        setMoneyEditFormat(tspsj[size_t(i)]);
        tspsj[size_t(i)]->setValue(prices[size_t(i)]);
    }
    btnSj[0]->setFocus();
}

void TF_Price::choose(int level)
{
    if (level < 0 || level > 5) return;
    // Takes the value from the box on screen, so the caller gets the price the user saw.
    if (target_) target_->setValue(tspsj[size_t(level)]->value());
    chosen_ = true;
    accept();
}

bool TF_Price::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i) {
            if (o == tspsj[size_t(i)]) {
                choose(i);
                // The double click is used up here; other events go on to the base filter.
                return true;
            }
        }
    }
    return Form::eventFilter(o, e);
}

// dlgFlag2 is set before the picker is made and cleared after the modal run, so the key does not
// linger for the next dialog that reads it.
bool runPrice(const QString& callerKey, const QString& goodsSn, const QString& goodsName, grid::CurrencyEdit* target)
{
    dlgFlag2 = callerKey;
    TF_Price dlg(goodsSn, goodsName, target);
    dlg.FormCreate();
    dlg.showModal();
    dlgFlag2.clear();
    return dlg.chosen();
}

}  // namespace jxc
