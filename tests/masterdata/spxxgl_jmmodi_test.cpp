// The short-code editor: the key filter, the save, the catalogue's query back on the same item.

#include "masterdatafixture.h"

#include "masterdata/forms/spxxgl_jmmodi.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Each character goes out as its own key press with text and no key code, because the filter under
// test works on keystrokes and setText() would send none.
void typeCodeKeys(QLineEdit* e, const QString& text)
{
    e->setFocus();
    QApplication::processEvents();
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
    }
}

class JmModiWindowTest : public test::MasterdataTest {};

TEST_F(JmModiWindowTest, TypedSignsAreSwallowedAndTheListStaysOnTheItem)
{
    for (const char* sn : {"20000001", "20000002", "20000003"}) storeGoods(QString::fromLatin1(sn));
    c().exec(QStringLiteral("update jxc_goods set g_name='铅笔',g_jm='QB' where g_sn='20000002'"));
    db::Query goods(&c(), {});
    // The list leaves out the item 00000000 and is ordered by code, so 20000002 lies between two
    // neighbours and a list that jumped to its first or last row would show.
    goods.open(QStringLiteral("select * from jxc_goods where g_sn<>'00000000' order by g_sn"));
    ASSERT_TRUE(goods.locate(QStringLiteral("g_sn"), QStringLiteral("20000002")));

    dialogs->onModal(QStringLiteral("TF_Spxxgl_JmModi"), [](ui::Form* f) {
        auto* w = static_cast<TF_Spxxgl_JmModi*>(f);
        EXPECT_EQ(w->lName->text(), u"铅笔");
        EXPECT_EQ(w->tjm->text(), u"QB");
        w->tjm->clear();
        // Of the typed signs ' , and ! are dropped, while letters keep their case and the Chinese
        // character passes: a'b,c!铅x leaves abc铅x.
        typeCodeKeys(w->tjm, QStringLiteral("a'b,c!铅x"));
        EXPECT_EQ(w->tjm->text(), u"abc铅x");
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(w->tjm, &f5);
    });
    TF_Spxxgl_JmModi w;
    w.setGoods(&goods);
    w.FormCreate();
    w.showModal();
    // F5 in the box saved and closed the window. The code is upper-cased on the way to the table:
    // abc铅x is stored as ABC铅X.
    EXPECT_EQ(text(QStringLiteral("select g_jm from jxc_goods where g_sn='20000002'")), u"ABC铅X");
    EXPECT_EQ(goods.field(QStringLiteral("g_sn")).asString(), u"20000002");
    EXPECT_EQ(goods.field(QStringLiteral("g_jm")).asString(), u"ABC铅X");
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
