// A module registers its windows by their instances alone; the name each is opened by is the
// class's own, whatever namespace the class is declared in.

#include "core/forms/windowopen.h"

#include <gtest/gtest.h>

namespace jxc::probe {

class TF_ProbeWindow : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_ProbeWindow"); }
};

}  // namespace jxc::probe

using namespace jxc;

namespace {

TEST(WindowRegistration, AnInstanceIsOpenedByItsClassNameWithoutTheNamespace)
{
    ui::FormInstance<probe::TF_ProbeWindow> F_ProbeWindow;
    registerFormInstances(F_ProbeWindow);
    const WindowFactory* f = findWindow(QStringLiteral("TF_ProbeWindow"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(findWindow(QStringLiteral("jxc::probe::TF_ProbeWindow")), nullptr);

    ui::Form* made = f->instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, F_ProbeWindow.peek());
    EXPECT_EQ(made->className(), QStringLiteral("TF_ProbeWindow"));
    f->release();
    EXPECT_FALSE(F_ProbeWindow.exists());
    unregisterWindow(QStringLiteral("TF_ProbeWindow"));
}

TEST(WindowRegistration, ClassNamesLoseEveryNamespaceLevel)
{
    EXPECT_EQ(windowClassName(probe::TF_ProbeWindow::staticMetaObject), QStringLiteral("TF_ProbeWindow"));
    EXPECT_EQ(windowClassName(QObject::staticMetaObject), QStringLiteral("QObject"));
}

}  // namespace

#include "windowregistration_test.moc"
