#include "core/forms/mainform.h"

#include "core/appstate.h"
#include "core/backup.h"
#include "core/dbo.h"
#include "core/forms/artwork.h"
#include "core/forms/mryt.h"
#include "core/forms/rjbz.h"
#include "core/forms/skin.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/forms/xtsd.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/product.h"
#include "platform/format/datetime.h"
#include "platform/ui/kit.h"
#include "platform/ui/dialogs.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

TF_MainForm* F_MainForm = nullptr;

namespace {

// A quick action of a panel: a gate button's function under a shorter caption, or the skins.
struct Shortcut {
    const char* button;
    const char* runs;  // a gate button, or "skin"
    const char* caption;
};

struct PanelLayout {
    const char* title;
    const char* subtitle;
    const char* glyph;
    QColor color;
    std::vector<Shortcut> shortcuts;
};

const Shortcut kGoods{"", "btn_Menu6_Btn1", "商品信息"};
const Shortcut kSuppliers{"", "btn_Menu6_Btn2", "供货商"};
const Shortcut kCustomers{"", "btn_Menu6_Btn3", "客户资料"};
const Shortcut kSkin{"", "skin", "更换皮肤"};

Shortcut named(Shortcut s, const char* button)
{
    s.button = button;
    return s;
}

const std::vector<PanelLayout>& panelLayouts()
{
    static const std::vector<PanelLayout> layouts{
        {"采购管理", "采购入库、采购退货、生产入库与次品返工", "购", QColor(0x2f, 0x7f, 0xd1),
         {named(kGoods, "btn_Menu1_Right1"), named(kSuppliers, "btn_Menu1_Right2"), named(kSkin, "btn_Menu1_Right5")}},
        {"销售管理", "商品销售、顾客退货、部门领用与退回", "销", QColor(0xe6, 0x7e, 0x22),
         {named(kGoods, "btn_Menu2_Right1"), named(kCustomers, "btn_Menu2_Right2"), named(kSkin, "btn_Menu2_Right5")}},
        {"库存管理", "库存盘点、库存报警与商品库存查询", "库", QColor(0x27, 0xa0, 0x5e),
         {named(kGoods, "btn_Menu3_Right1"), named(kSkin, "btn_Menu3_Right4")}},
        {"统计报表", "进销存明细与汇总、对帐单、成本与毛利", "统", QColor(0x8e, 0x4c, 0xb0),
         {named(kGoods, "btn_Menu4_Right1"), named(kSuppliers, "btn_Menu4_Right2"),
          named(kCustomers, "btn_Menu4_Right3"), named(kSkin, "btn_Menu4_Right4")}},
        {"往来帐款", "应收应付登记、收款付款与往来帐表", "帐", QColor(0xd0, 0x4a, 0x3c),
         {named(kSkin, "btn_Menu5_Right5")}},
        {"系统维护", "基础资料、操作员与权限、帐套、备份与结算", "设", QColor(0x16, 0x9c, 0x8a),
         {named(kSkin, "btn_Menu6_Right5")}},
    };
    return layouts;
}

const QSize kTileSize(148, 130);
const int kTileSpacing = 18;

const QColor kTilePalette[] = {QColor(0x2f, 0x7f, 0xd1), QColor(0x16, 0x9c, 0x8a), QColor(0xe6, 0x7e, 0x22),
                               QColor(0x8e, 0x4c, 0xb0), QColor(0xd0, 0x4a, 0x3c), QColor(0x27, 0xa0, 0x5e),
                               QColor(0x34, 0x5d, 0x9d), QColor(0xc2, 0x8a, 0x12)};

QLabel* pane(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setProperty("statusPane", true);
    return l;
}

// The common dress of the window's picture buttons.
void dressButton(QToolButton* b, const QPixmap& icon, Qt::ToolButtonStyle style, const char* kind, QSize size)
{
    b->setIcon(icon);
    b->setIconSize(icon.size());
    b->setToolButtonStyle(style);
    b->setProperty(kind, true);
    b->setFixedSize(size);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
}

QFrame* separator(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setObjectName(QStringLiteral("footSeparator"));
    return f;
}

}  // namespace

std::function<void(const QString&)>& TF_MainForm::applySkinHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<bool()>& TF_MainForm::loginHook()
{
    static std::function<bool()> hook;
    return hook;
}

std::function<void()>& TF_MainForm::sendMailHook()
{
    static std::function<void()> hook;
    return hook;
}

TF_MainForm::TF_MainForm()
{
    setObjectName(QStringLiteral("F_MainForm"));
    ui::Form::setMainForm(this);
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Kestrova管理系统"));
    setMinimumSize(1024, 680);
    // Restored from maximised on a small screen (1366 by 768 is common), the window and the frame
    // a window manager draws around it (a title bar of 20 to 40 pixels) stay on the screen. Form
    // corrects the rest once the real frame is known.
    QSize normal(1280, 800);
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        normal = normal.boundedTo(avail.size() - QSize(16, 48)).expandedTo(minimumSize());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, normal, avail));
    } else {
        resize(normal);
    }
    setWindowState(Qt::WindowMaximized);
    bg_ = backgroundTile();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildTopBar();
    root->addWidget(RzPanel_Top);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    buildLeftBar();
    middle->addWidget(RzPanel_Left);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("RzPanel_Client"));
    RzPanel_Client = client;
    auto* cl = new QVBoxLayout(client);
    cl->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= 6; ++n) {
        QWidget* p = buildPanel(n);
        panels_[n] = p;
        cl->addWidget(p);
        p->setVisible(false);
    }
    middle->addWidget(client, 1);
    root->addLayout(middle, 1);
    root->addWidget(buildFooter());
    // Tab runs from the navigation to the tiles and the quick actions, then along the top bar; the
    // window opens with the focus on the navigation.
    QWidget* prev = previousInFocusChain();
    for (QToolButton* b : topButtons_) {
        setTabOrder(prev, b);
        prev = b;
    }

    Timer1.setEnabled(false);
    TimerBackUp.setEnabled(false);
    Timeremail.setEnabled(false);
    ui::wire(&Timer1, &ui::Timer::timeout, this, &TF_MainForm::Timer1Timer);
    ui::wire(&TimerBackUp, &ui::Timer::timeout, this, &TF_MainForm::TimerBackUpTimer);
    ui::wire(&Timeremail, &ui::Timer::timeout, this, &TF_MainForm::TimeremailTimer);
    clockTimer.setInterval(1000);
    connect(&clockTimer, &QTimer::timeout, this, [this] { updateClock(); });
    clockTimer.start();
    updateClock();
    keys().on(Qt::Key_F1, [] { win::openPage(win::programPath(QStringLiteral("readme.htm"))); })
        .on(Qt::Key_F2, [this] { lockScreen(); });
    closeOnEscape();
    // By keyboard: Tab goes from the navigation to the tiles to the quick actions; arrows move
    // between tiles and up and down the navigation; Enter opens what has the focus.
    keys().when(Qt::Key_Left, [this] { return moveFocus(-1, 0); })
        .when(Qt::Key_Right, [this] { return moveFocus(1, 0); })
        .when(Qt::Key_Up, [this] { return moveFocus(0, -1); })
        .when(Qt::Key_Down, [this] { return moveFocus(0, 1); })
        .when(Qt::Key_Return, [this] {
            auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget());
            if (!b || b->window() != this) return false;
            b->click();
            return true;
        });
    // The focus mark: a frame in the highlight colour, whatever the skin draws around a button
    // (the top bar's buttons take theirs in colourTopIcons).
    setStyleSheet(QStringLiteral("QToolButton:focus{border:2px solid palette(highlight);border-radius:6px;}"));
    showPanel(1);
    // Without any skin (its files missing) no style change ever comes: the icons must already
    // stand out against the plain buttons.
    colourTopIcons();
}

QToolButton* TF_MainForm::addButton(const QString& name, QToolButton* b)
{
    b->setObjectName(name);
    buttons_[name] = b;
    return b;
}

QToolButton* TF_MainForm::button(const QString& name) const
{
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

void TF_MainForm::buildTopBar()
{
    RzPanel_Top = new QFrame(this);
    RzPanel_Top->setObjectName(QStringLiteral("RzPanel_Top"));
    RzPanel_Top->setFixedHeight(76);
    auto* h = new QHBoxLayout(RzPanel_Top);
    h->setContentsMargins(18, 6, 12, 6);
    h->setSpacing(4);
    auto* mark = new QLabel(RzPanel_Top);
    mark->setPixmap(brandMark(46));
    mark->setObjectName(QStringLiteral("brandMark"));
    h->addWidget(mark);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    lTitle = new QLabel(productTitle(), RzPanel_Top);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    // On a narrow screen the title gives way to the buttons, elided with "…" (the whole in its tooltip).
    lTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lTitle->setMinimumWidth(60);
    lTitle->installEventFilter(this);
    titleText_ = productTitle();
    homeUrl = new QLabel(RzPanel_Top);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setCursor(Qt::PointingHandCursor);
    homeUrl->installEventFilter(this);
    titles->addStretch();
    titles->addWidget(lTitle);
    titles->addWidget(homeUrl);
    titles->addStretch();
    h->addSpacing(8);
    // The title takes the room the buttons leave (its size policy is Ignored, so without a
    // stretch of its own it would get only its minimum and show "Orl…" on a wide screen).
    h->addLayout(titles, 1);

    // The general commands; a gated one (no caption here) takes its caption and icon from its gate.
    struct Top {
        const char* name;
        const char* caption;
        const char* glyph;
        void (TF_MainForm::*handler)();
    };
    const Top tops[] = {
        {"btn_Bqjl", "便签记录", "签", &TF_MainForm::btn_BqjlClick},
        {"btn_Login", "重新登录", "登", &TF_MainForm::btn_LoginClick},
        {"btn_ModiPwd", "修改密码", "密", &TF_MainForm::btn_ModiPwdClick},
        {"btn_Djcx", nullptr, nullptr, &TF_MainForm::btn_DjcxClick},
        {"btn_Help", "帮助文档", "助", &TF_MainForm::btn_HelpClick},
        {"btn_Rjbz", "软件帮助", "帮", &TF_MainForm::btn_RjbzClick},
        {"btn_Spjc", "视频教程", "视", &TF_MainForm::btn_SpjcClick},
        {"btn_Tcxt", "退出系统", "退", &TF_MainForm::btn_TcxtClick},
    };
    for (const Top& t : tops) {
        const QString name = QString::fromLatin1(t.name);
        const WindowGate* g = t.caption ? nullptr : findGate(name);
        const QString glyph = g ? g->glyph : QString::fromUtf8(t.glyph);
        auto* b = addButton(name, new QToolButton(RzPanel_Top));
        b->setText(g ? g->caption : QString::fromUtf8(t.caption));
        b->setProperty("glyph", glyph);
        dressButton(b, lineIcon(glyph, Qt::white, 30), Qt::ToolButtonTextUnderIcon, "topButton", QSize(72, 62));
        // Reached by Tab after the quick actions, and by the arrows along the bar.
        b->setFocusPolicy(Qt::StrongFocus);
        ui::wire(b, &QToolButton::clicked, this, t.handler);
        h->addWidget(b);
        topButtons_.push_back(b);
    }
}

void TF_MainForm::buildLeftBar()
{
    RzPanel_Left = new QFrame(this);
    RzPanel_Left->setObjectName(QStringLiteral("RzPanel_Left"));
    RzPanel_Left->setFixedWidth(184);
    auto* v = new QVBoxLayout(RzPanel_Left);
    v->setContentsMargins(0, 14, 0, 12);
    v->setSpacing(2);
    auto* head = new QLabel(QStringLiteral("功能导航"), RzPanel_Left);
    head->setObjectName(QStringLiteral("leftHeader"));
    v->addWidget(head);
    v->addSpacing(6);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const auto& layouts = panelLayouts();
    for (int n = 1; n <= 6; ++n) {
        const PanelLayout& s = layouts[n - 1];
        auto* b = addButton(QStringLiteral("menu%1_btn").arg(n), new QToolButton(RzPanel_Left));
        b->setText(QStringLiteral("  ") + QString::fromUtf8(s.title));
        dressButton(b, glyphIcon(QString::fromUtf8(s.glyph), s.color, 28), Qt::ToolButtonTextBesideIcon, "menuButton",
                    QSize(184, 50));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        group->addButton(b);
        ui::wire(b, &QToolButton::clicked, this, [this, n] { showPanel(n); });
        v->addWidget(b);
    }
    v->addStretch(1);
    homeUrl_Left = new QLabel(RzPanel_Left);
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setCursor(Qt::PointingHandCursor);
    homeUrl_Left->installEventFilter(this);
    homeUrl_Left->setAlignment(Qt::AlignCenter);
    v->addWidget(homeUrl_Left);
}

QWidget* TF_MainForm::buildPanel(int n)
{
    const PanelLayout& s = panelLayouts()[n - 1];
    auto* p = new QFrame(this);
    p->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(n));
    p->setProperty("modulePanel", true);
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(28, 22, 22, 22);
    h->setSpacing(22);

    auto* centre = new QFrame(p);
    centre->setObjectName(QStringLiteral("panelCentre"));
    auto* cv = new QVBoxLayout(centre);
    cv->setContentsMargins(28, 22, 28, 22);
    cv->setSpacing(6);
    auto* title = new QLabel(QString::fromUtf8(s.title), centre);
    title->setObjectName(QStringLiteral("panelTitle"));
    auto* sub = new QLabel(QString::fromUtf8(s.subtitle), centre);
    sub->setObjectName(QStringLiteral("panelSubtitle"));
    auto* rule = new QFrame(centre);
    rule->setObjectName(QStringLiteral("panelRule"));
    rule->setFixedHeight(3);
    rule->setFixedWidth(56);
    rule->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(s.color.name()));
    cv->addWidget(title);
    cv->addWidget(sub);
    cv->addSpacing(4);
    cv->addWidget(rule);
    cv->addSpacing(18);
    // The tiles wrap into as many columns as the panel's width holds, from the left however few
    // they are; the panel scrolls only when even then they do not fit its height.
    auto* scroll = new QScrollArea(centre);
    scroll->setObjectName(QStringLiteral("tileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* tileArea = new QWidget;
    tileArea->setObjectName(QStringLiteral("tileArea"));
    scroll->setStyleSheet(QStringLiteral("#tileScroll,#tileArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kTileSpacing);
    grid->setVerticalSpacing(kTileSpacing);
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addLayout(grid);
    centring->addStretch(1);
    auto* tv = new QVBoxLayout(tileArea);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->addLayout(centring);
    tv->addStretch(1);
    scroll->setWidget(tileArea);
    scroll->viewport()->installEventFilter(this);
    scrolls_[n] = scroll;
    const std::vector<const WindowGate*> gates = panelGates(n);
    const int perRow = gates.size() > 8 ? 5 : 4;
    int i = 0;
    for (const WindowGate* g : gates) {
        const QString bn = g->button;
        auto* b = addButton(bn, new QToolButton(tileArea));
        b->setText(g->caption);
        const QColor color = kTilePalette[(i + n) % std::size(kTilePalette)];
        dressButton(b, glyphIcon(g->glyph, color, 58), Qt::ToolButtonTextUnderIcon, "tile", kTileSize);
        b->setFocusPolicy(Qt::StrongFocus);
        ui::wire(b, &QToolButton::clicked, this, [this, bn] {
            if (bn == QStringLiteral("btn_Menu1_Btn1")) btn_Menu1_Btn1Click();
            else gateClick(bn);
        });
        tiles_[n].push_back(b);
        ++i;
    }
    grids_[n] = grid;
    perRow_[n] = perRow;
    layoutTiles(n);
    cv->addWidget(scroll, 1);
    h->addWidget(centre, 1);

    auto* right = new QFrame(p);
    right->setObjectName(QStringLiteral("panelRight"));
    right->setFixedWidth(188);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(14, 18, 14, 18);
    rv->setSpacing(8);
    auto* rh = new QLabel(QStringLiteral("快捷操作"), right);
    rh->setObjectName(QStringLiteral("rightHeader"));
    rv->addWidget(rh);
    rv->addSpacing(4);
    for (const Shortcut& sc : s.shortcuts) {
        const QString bn = QString::fromLatin1(sc.button);
        const QString runs = QString::fromLatin1(sc.runs);
        auto* b = addButton(bn, new QToolButton(right));
        b->setText(QStringLiteral(" ") + QString::fromUtf8(sc.caption));
        const bool skin = runs == QStringLiteral("skin");
        const QString glyph = skin ? QStringLiteral("皮") : findGate(runs)->glyph;
        dressButton(b, glyphIcon(glyph, s.color, 24), Qt::ToolButtonTextBesideIcon, "rightButton", QSize(158, 40));
        b->setFocusPolicy(Qt::StrongFocus);
        ui::wire(b, &QToolButton::clicked, this, [this, runs, skin] {
            if (skin) showSkinChooser();
            else gateClick(runs);
        });
        rv->addWidget(b);
    }
    rv->addStretch(1);
    auto* hint = new QLabel(QStringLiteral("F1 帮助文档\nF2 锁定屏幕\nEsc 退出系统"), right);
    hint->setObjectName(QStringLiteral("rightHint"));
    rv->addWidget(hint);
    h->addWidget(right);
    return p;
}

QFrame* TF_MainForm::buildFooter()
{
    RzPanel_Foot = new QFrame(this);
    RzPanel_Foot->setObjectName(QStringLiteral("RzPanel_Foot"));
    RzPanel_Foot->setFixedHeight(30);
    auto* h = new QHBoxLayout(RzPanel_Foot);
    h->setContentsMargins(14, 0, 14, 0);
    h->setSpacing(12);
    RzStatusPane_Rj = pane(RzPanel_Foot, "RzStatusPane_Rj");
    RzStatusPane_Admin = pane(RzPanel_Foot, "RzStatusPane_Admin");
    RzStatusPane_Clock = pane(RzPanel_Foot, "RzStatusPane_Clock");
    RzStatusPane_Btns = pane(RzPanel_Foot, "RzStatusPane_Btns");
    RzStatusPane_Btns->setText(QStringLiteral("按F2键锁定屏幕"));
    RzStatusPane_Help = pane(RzPanel_Foot, "RzStatusPane_Help");
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    RzStatusPane_Help->installEventFilter(this);
    h->addWidget(RzStatusPane_Rj);
    h->addWidget(separator(RzPanel_Foot));
    h->addWidget(RzStatusPane_Admin);
    h->addWidget(separator(RzPanel_Foot));
    h->addWidget(RzStatusPane_Clock);
    h->addWidget(separator(RzPanel_Foot));
    h->addWidget(RzStatusPane_Btns);
    h->addStretch(1);
    h->addWidget(RzStatusPane_Help);
    return RzPanel_Foot;
}

bool TF_MainForm::moveFocus(int dx, int dy)
{
    QWidget* focus = QApplication::focusWidget();
    std::vector<QToolButton*> visible;
    for (QToolButton* b : tiles_[currentPanel_])
        if (!b->isHidden()) visible.push_back(b);
    auto tile = std::find(visible.begin(), visible.end(), focus);
    if (tile != visible.end()) {
        const int i = int(tile - visible.begin());
        const int step = dx != 0 ? dx : dy * perRow_[currentPanel_];
        const int j = i + step;
        if (j >= 0 && j < int(visible.size())) visible[j]->setFocus(Qt::TabFocusReason);
        return true;
    }
    auto top = std::find(topButtons_.begin(), topButtons_.end(), focus);
    if (top != topButtons_.end()) {
        if (dx == 0) return false;
        const int j = int(top - topButtons_.begin()) + dx;
        if (j >= 0 && j < int(topButtons_.size())) topButtons_[size_t(j)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    for (int n = 1; n <= 6 && dy != 0; ++n) {
        if (focus != button(QStringLiteral("menu%1_btn").arg(n))) continue;
        const int m = n + dy;
        if (m >= 1 && m <= 6) {
            showPanel(m);
            button(QStringLiteral("menu%1_btn").arg(m))->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return false;
}

int TF_MainForm::tilesPerRow(int n) const
{
    auto it = scrolls_.find(n);
    if (it == scrolls_.end()) return perRow_.at(n);
    const int width = it->second->viewport()->width() - it->second->verticalScrollBar()->sizeHint().width();
    return std::max(1, (width + kTileSpacing) / (kTileSize.width() + kTileSpacing));
}

void TF_MainForm::layoutTiles(int n)
{
    // Hidden buttons leave no gap: the visible ones close up in their order.
    QGridLayout* grid = grids_[n];
    for (QToolButton* b : tiles_[n]) grid->removeWidget(b);
    int i = 0;
    for (QToolButton* b : tiles_[n]) {
        if (b->isHidden()) continue;
        grid->addWidget(b, i / perRow_[n], i % perRow_[n], Qt::AlignLeft | Qt::AlignTop);
        ++i;
    }
}

void TF_MainForm::elideTitle()
{
    // The name is shown whole on every screen from 1024 wide: in the skin's size where it fits,
    // else smaller, then with the company on a second line; cut with "…" only where even that
    // does not fit.
    if (fittingTitle_) return;
    fittingTitle_ = true;
    if (titleSkinSize_ <= 0) {
        lTitle->ensurePolished();
        titleSkinSize_ = lTitle->font().pointSizeF();
    }
    const int room = lTitle->width();
    const int height = RzPanel_Top->contentsRect().height() - RzPanel_Top->layout()->contentsMargins().top() -
                       RzPanel_Top->layout()->contentsMargins().bottom() - homeUrl->sizeHint().height();
    const qsizetype dot = titleText_.indexOf(QStringLiteral("  ·  "));
    const QStringList twoLines{titleText_.left(dot), titleText_.mid(dot + 2)};
    QFont f = lTitle->font();
    QString shown;
    auto fits = [&](const QStringList& lines) {
        const QFontMetrics fm(f);
        if (fm.lineSpacing() * lines.size() > height) return false;
        for (const QString& l : lines)
            if (fm.horizontalAdvance(l) > room) return false;
        return true;
    };
    for (qreal size = titleSkinSize_; size >= 10 && shown.isEmpty(); size -= 0.5) {
        f.setPointSizeF(size);
        if (fits({titleText_})) shown = titleText_;
        else if (dot > 0 && fits(twoLines)) shown = twoLines.join(u'\n');
    }
    if (shown.isEmpty() || titleSkinSize_ <= 0) {
        if (titleSkinSize_ > 0) f.setPointSizeF(titleSkinSize_);
        shown = QFontMetrics(f).elidedText(titleText_, Qt::ElideRight, room);
    }
    const QString sheet = titleSkinSize_ > 0 && f.pointSizeF() < titleSkinSize_
                              ? QStringLiteral("font-size: %1pt;").arg(f.pointSizeF())
                              : QString();
    if (lTitle->styleSheet() != sheet) lTitle->setStyleSheet(sheet);
    lTitle->setText(shown);
    lTitle->setToolTip(QString(shown).replace(u'\n', QStringLiteral("  ")) == titleText_ ? QString() : titleText_);
    fittingTitle_ = false;
}

void TF_MainForm::changeEvent(QEvent* e)
{
    ui::Form::changeEvent(e);
    if (e->type() != QEvent::StyleChange) return;
    // The top bar's icons take the text colour of the skin, once the buttons have their new style.
    // The title is fitted again from the new skin's size.
    QTimer::singleShot(0, this, [this] {
        colourTopIcons();
        lTitle->setStyleSheet({});
        titleSkinSize_ = 0;
        elideTitle();
    });
}

void TF_MainForm::colourTopIcons()
{
    for (const auto& [name, b] : buttons_) {
        const QString glyph = b->property("glyph").toString();
        if (glyph.isEmpty()) continue;
        b->ensurePolished();
        const QColor text = b->palette().color(QPalette::ButtonText);
        b->setIcon(lineIcon(glyph, text, 30));
        // The focus mark of a top-bar button is drawn in its text colour: the bar's ground is the
        // skin's, dark in some skins and white in others.
        if (b->property("topButton").toBool()) {
            const QString focus = QStringLiteral("QToolButton:focus{border:2px solid %1;border-radius:6px;}").arg(text.name());
            if (b->styleSheet() != focus) b->setStyleSheet(focus);
        }
    }
}

void TF_MainForm::updateClock() { RzStatusPane_Clock->setText(fmt::dateTimeText(fmt::now())); }

void TF_MainForm::refreshTooltips()
{
    for (const WindowGate& g : windowGates()) {
        QToolButton* b = button(g.button);
        if (!b) continue;
        const QString target = g.then.isEmpty() ? g.window : findGate(g.then)->window;
        b->setToolTip(isWindowBuilt(target) ? g.caption : g.caption + QStringLiteral("：") + kWindowNotBuilt);
    }
    const std::pair<const char*, const char*> plain[] = {{"btn_Bqjl", "TF_Bqjl"}, {"btn_ModiPwd", "TF_PwdModi"}};
    for (const auto& [name, window] : plain) {
        QToolButton* b = button(QString::fromLatin1(name));
        b->setToolTip(isWindowBuilt(QString::fromLatin1(window)) ? b->text() : b->text() + QStringLiteral("：") + kWindowNotBuilt);
    }
}

QString TF_MainForm::applyStartupSkin()
{
    // A start-up database without its skin table still leads to the login, with the default skin.
    QString skin;
    try {
        skin = getSqlValue(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
    } catch (const std::exception&) {
        skin.clear();
    }
    if (skin.isEmpty()) skin = kDefaultSkin;
    if (applySkinHook()) applySkinHook()(skin);
    else F_Skin.get()->ChangeSkin(skin);
    return skin;
}

void TF_MainForm::FormShow()
{
    if (firstShown) return;
    firstShown = true;
    setWindowTitle(productTitle() + QStringLiteral(" ") + productVersion);
    homeUrl->setText(QStringLiteral("　OrlentaKestrova"));
    homeUrl_Left->setText(QStringLiteral("　OrlentaKestrova"));
    refreshTooltips();

    startupSkin = applyStartupSkin();

    if (loginHook()) {
        if (!loginHook()()) {
            requestProgramEnd(0);
            return;
        }
        showLoginState();
        // The operator's own skin (the login applies it too; applying it twice changes nothing).
        if (!adminName.isEmpty()) F_Skin.get()->setAdminSkin();
    }
    // The keyboard starts on the navigation, not on the first button Qt finds.
    button(QStringLiteral("menu1_btn"))->setFocus(Qt::OtherFocusReason);
    Timer1.setInterval(200);
    Timer1.setEnabled(true);
}

void TF_MainForm::showLoginState()
{
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + adminName);
    RzStatusPane_Rj->setText(QStringLiteral("当前帐套:") + ztName);
}

void TF_MainForm::FormActivate()
{
    if (programEnding()) return;
    RzStatusPane_Help->setText(QStringLiteral("按F1键查看帮助文档  ") + productWebAddress +
                               QStringLiteral("  欢迎访问我们的网站"));
    showPanel(1);
    loadSettings();
    applyUiFontSize(this);
    homeUrl->setToolTip(productWebAddress);
    homeUrl_Left->setToolTip(productWebAddress);
    fromMenuFlag.clear();
    toThDjh.clear();
    setWindowTitle(productTitle() + QStringLiteral(" [") + companyShortName + QStringLiteral("] ") + productVersion);
    titleText_ = productTitle() + (companyShortName.isEmpty() ? QString() : QStringLiteral("  ·  ") + companyShortName);
    elideTitle();
    refreshTooltips();
    // A timer already running with the same interval keeps counting: coming back to the window
    // often must not keep postponing the backup. Hours of 0 never fire; long intervals are
    // counted down in steps (ui::Timer).
    const auto arm = [](ui::Timer& t, qint64 ms) {
        if (t.enabled() && t.interval() == ms) return;
        t.setInterval(ms);
        t.setEnabled(true);
    };
    if (backAuto == QStringLiteral("1")) arm(TimerBackUp, qint64(backHours) * 3600000);
    else TimerBackUp.setEnabled(false);  // switched off, or a restored set that has it off
    if (mailDue == QStringLiteral("1")) arm(Timeremail, 120000);
    setVisible(true);
}

void TF_MainForm::showPanel(int n)
{
    if (n < 1 || n > 6) return;
    if (n == 2) {
        button(QStringLiteral("btn_Menu2_BtnC"))->setVisible(isTrueFlag(csWxzf));
        layoutTiles(2);
    }
    for (auto& [k, p] : panels_) p->setVisible(k == n);
    if (QToolButton* b = button(QStringLiteral("menu%1_btn").arg(n))) b->setChecked(true);
    currentPanel_ = n;
}

void TF_MainForm::dispMsg(const QString& functionName) { ui::showInfo(refusalText(functionName)); }

void TF_MainForm::gateClick(const QString& name)
{
    const WindowGate* g = findGate(name);
    if (!g) return;
    if (!gateGranted(*g)) {
        dispMsg(g->refusal);
        return;
    }
    if (!g->then.isEmpty()) {
        gateClick(g->then);
        return;
    }
    const bool sales = name == QStringLiteral("btn_Menu2_Btn1");
    if (sales) {
        fromMenuFlag = QStringLiteral("0");
        toThDjh.clear();
    }
    openWindowOrSay(g->window, g->keep);
    if (!sales) return;
    // Whole-sale return: the sales window left the sale's number for the customer return.
    if (!toThDjh.isEmpty()) openWindow(QStringLiteral("TF_Xsth"), Keep::Kept);
    toThDjh.clear();
}

void TF_MainForm::btn_Menu1_Btn1Click()
{
    const WindowGate* g = findGate(QStringLiteral("btn_Menu1_Btn1"));
    if (!gateGranted(*g)) {
        dispMsg(g->refusal);
        return;
    }
    fromMenuFlag = QStringLiteral("0");
    toThDjh.clear();
    openWindowOrSay(g->window, g->keep);
    // Whole-receipt return and whole-receipt requisition: the purchase window left a number.
    if (!toThDjh.isEmpty()) openWindow(QStringLiteral("TF_Cgth"), Keep::Kept);
    // The requisition is a function of its own: opening it checks its right.
    if (!toBmlyDjh.isEmpty()) openWindow(QStringLiteral("TF_Bmly"), Keep::Kept);
    toThDjh.clear();
    toBmlyDjh.clear();
}

void TF_MainForm::lockScreen()
{
    // While locked nothing of the account set shows: not its panels, not its name in the caption.
    const QString caption = windowTitle();
    QWidget* const parts[] = {RzPanel_Top, RzPanel_Left, RzPanel_Client, RzPanel_Foot};
    for (QWidget* w : parts) w->setVisible(false);
    setWindowTitle(productTitle());
    {
        TF_Xtsd lock;
        lock.showModal();
    }
    for (QWidget* w : parts) w->setVisible(true);
    setWindowTitle(caption);
}

void TF_MainForm::showSkinChooser() { F_Skin.get()->showModal(); }

void TF_MainForm::btn_BqjlClick() { openWindowOrSay(QStringLiteral("TF_Bqjl"), Keep::Kept); }

void TF_MainForm::btn_LoginClick()
{
    dlgFlag = QStringLiteral("hb");
    if (loginHook()) loginHook()();
    dlgFlag.clear();
    showLoginState();
    loadSettings();
    if (!adminName.isEmpty()) F_Skin.get()->setAdminSkin();
}

void TF_MainForm::btn_ModiPwdClick() { openWindowOrSay(QStringLiteral("TF_PwdModi"), Keep::Kept); }

void TF_MainForm::btn_HelpClick() { win::openPage(win::programPath(QStringLiteral("readme2.htm"))); }

void TF_MainForm::btn_RjbzClick()
{
    TF_Rjbz hub;
    hub.showModal();
}

void TF_MainForm::btn_SpjcClick() { win::openPage(productWebAddress + QStringLiteral("/video/")); }

void TF_MainForm::RzStatusPane_HelpClick() { win::openPage(productWebAddress); }

void TF_MainForm::Timer1Timer()
{
    Timer1.setEnabled(false);
    if (csMryt != QStringLiteral("0") && csMryt != QStringLiteral("False")) showTipOfTheDay();
    // The reminders come unasked: an operator without their right is not shown them, nor told so.
    const QString reminders = QStringLiteral("TF_Kcbj");
    if (csTx != QStringLiteral("0") && csTx != QStringLiteral("False") && windowRefusal(reminders).isEmpty())
        openWindow(reminders, Keep::Freed);
}

void TF_MainForm::TimeremailTimer()
{
    Timeremail.setEnabled(false);
    if (sendMailHook()) sendMailHook()();
}

void TF_MainForm::TimerBackUpTimer()
{
    bool damaged = false;
    const QString failed = automaticBackup(ztName, kTimedBackup, &damaged);
    // A damaged set is said on the screen, once for the set: every later hour finds it so again,
    // and the clerk must stop entering work in it now, not read it in the log later.
    if (!damaged) {
        // A copy made: the set is sound (restored, say), and damage found later is said again.
        if (failed.isEmpty()) damageShownFor_.clear();
        return;
    }
    const QString set = ztDbName;
    // Damage met after a restore is other damage than that said before it.
    if (damageShownFor_ == set && damageShownBefore_ == restoresMade()) return;
    damageShownFor_ = set;
    damageShownBefore_ = restoresMade();
    ui::showInfo(failed);
}

int TF_MainForm::deleteBackupFiles(const QString& folder) { return jxc::deleteBackupFiles(folder); }

bool TF_MainForm::FormCloseQuery()
{
    if (exitConfirmed_) return true;
    exitConfirmed_ = ui::askYesNo(QStringLiteral("是否要退出系统？"));
    return exitConfirmed_;
}

void TF_MainForm::FormClose()
{
    // Nothing on the way out may keep the program from ending.
    try {
        writeLog(QStringLiteral("退出系统"));
    } catch (const std::exception&) {
    }
    // A backup the clerk counts on and did not get is said before the program ends, so that he
    // can free the disk and copy the set another way; the log keeps it too.
    QString failed;
    try {
        if (backExit == QStringLiteral("1") || (backAuto != QStringLiteral("1") && !hasBackupSettings()))
            failed = automaticBackup(ztName, kExitBackup);
    } catch (const std::exception&) {
    }
    if (!failed.isEmpty()) ui::showInfo(failed);
    requestProgramEnd(0);
}

void TF_MainForm::paintEvent(QPaintEvent* e)
{
    ui::Form::paintEvent(e);
    QPainter p(this);
    p.drawTiledPixmap(rect(), bg_);
}

bool TF_MainForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        for (const auto& [n, scroll] : scrolls_) {
            if (o != scroll->viewport()) continue;
            const int perRow = tilesPerRow(n);
            if (perRow != perRow_[n]) {
                perRow_[n] = perRow;
                layoutTiles(n);
            }
        }
        if (o == lTitle) elideTitle();
    }
    if ((o == RzStatusPane_Help || o == homeUrl || o == homeUrl_Left) && e->type() == QEvent::MouseButtonRelease) {
        ui::guarded([this] { RzStatusPane_HelpClick(); });
        return true;
    }
    return ui::Form::eventFilter(o, e);
}

}  // namespace jxc
