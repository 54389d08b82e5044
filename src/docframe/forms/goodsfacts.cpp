/*
 * Makes the labels that show one goods item in a line editor and fills them from its row. Both
 * layouts run through eachFact, which fixes the order and the captions and calls back for each
 * label, so a layout only decides where a caption and its value go. A caller keeps the returned
 * GoodsFacts and passes it to showGoodsFacts whenever the goods changes.
 */
#include "docframe/forms/goodsfacts.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "platform/ui/kit.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <functional>

namespace jxc::docframe {

namespace {

// The facts in the kind's reading order, each with its caption and the member it fills.
void eachFact(GoodsFacts& f, const GoodsFactsStyle& s, const std::function<QLabel*(const QString&, QLabel** caption)>& add)
{
    f.gsn = add(QStringLiteral("商品编号："), nullptr);
    f.gname = add(QStringLiteral("商品名称："), nullptr);
    f.ggname = add(QStringLiteral("规格型号："), nullptr);
    f.dwname = add(s.unit, nullptr);
    // With colourFirst the colour is the fifth fact, otherwise the sixth; the maker takes the
    // other place.
    if (s.colourFirst) f.colorname = add(s.colour, &f.lColor);
    f.gsccs = add(QStringLiteral("生产厂商："), nullptr);
    if (!s.colourFirst) f.colorname = add(s.colour, &f.lColor);
    f.gkc = add(QStringLiteral("当前库存："), nullptr);
    f.gbz = add(s.note, nullptr);
}

}  // namespace

GoodsFacts addGoodsFactsBox(QWidget* parent, QBoxLayout* lay, const GoodsFactsStyle& style)
{
    auto* info = new QGroupBox(parent);
    auto* ig = new QGridLayout(info);
    int at = 0;
    GoodsFacts f;
    eachFact(f, style, [&](const QString& caption, QLabel** captionOut) {
        auto* c = new QLabel(caption, info);
        // Even positions go left and odd ones right: at = 3 gives row 1, caption in column 2 and
        // value in column 3.
        ig->addWidget(c, at / 2, at % 2 * 2);
        if (captionOut) *captionOut = c;
        auto* value = new QLabel(info);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        // An ignored width hint lets the column set the width, so long text wraps instead of
        // pushing the box wider.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ig->addWidget(value, at / 2, at % 2 * 2 + 1);
        ++at;
        return value;
    });
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    lay->addWidget(info);
    return f;
}

GoodsFacts addGoodsFactsRows(ui::FieldGrid* grid, QWidget* owner, const GoodsFactsStyle& style)
{
    GoodsFacts f;
    eachFact(f, style, [&](const QString& caption, QLabel** captionOut) {
        auto* value = grid->field(caption, new QLabel(owner));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(220);
        // The grid makes the caption itself, so it can be asked for only once the field is in.
        if (captionOut) *captionOut = grid->captionOf(value);
        return value;
    });
    return f;
}

double showGoodsFacts(const GoodsFacts& f, const QString& goods)
{
    db::Query& q = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {goods});
    auto text = [&](const char* field) { return q.isEmpty() ? QString() : q.field(QString::fromLatin1(field)).asString(); };
    f.gsn->setText(text("g_sn"));
    f.gname->setText(text("g_name"));
    f.ggname->setText(text("gg_name"));
    f.dwname->setText(text("dw_name"));
    f.gsccs->setText(text("g_sccs"));
    f.colorname->setText(text("color_name"));
    f.gkc->setText(text("g_kc"));
    f.gbz->setText(text("g_bz"));
    // Read before the close, as are the texts above: they all come from the open row.
    const double stock = q.isEmpty() ? 0.0 : q.field(QStringLiteral("g_kc")).asFloat();
    q.close();
    const bool colours = isTrueFlag(csYs);
    f.colorname->setVisible(colours);
    f.lColor->setVisible(colours);
    return stock;
}

}  // namespace jxc::docframe
