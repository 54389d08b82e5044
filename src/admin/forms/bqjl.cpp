/*
 * Edits a single rich-text note with a formatting toolbar and a search box. FormActivate loads the
 * note through admin::readNote and FormClose hands it to admin::saveNote; the handlers in between
 * change only the editor. Format travels both ways: the toolbar handlers write a choice into
 * RichEdit1, and showCursorFormat copies the cursor's bold, italic and underline back to their
 * buttons. The font, size and colour boxes do not follow the cursor and keep showing the last
 * choice made in them.
 */
#include "admin/forms/bqjl.h"

#include "admin/notepad.h"
#include "core/forms/uifont.h"
#include "platform/format/datetime.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kDefaultFont = QStringLiteral("宋体");
constexpr int kDefaultSize = 12;

// The colours of the colour list, black first.
const std::vector<std::pair<QString, QColor>>& noteColours()
{
    // Built on the first call and returned by reference afterwards. FormActivate selects index 0
    // in the colour box and takes front() as the text colour, so the default has to stay first.
    static const std::vector<std::pair<QString, QColor>> colours = {
        {QStringLiteral("黑色"), QColor(0, 0, 0)},       {QStringLiteral("红色"), QColor(255, 0, 0)},
        {QStringLiteral("绿色"), QColor(0, 128, 0)},     {QStringLiteral("蓝色"), QColor(0, 0, 255)},
        {QStringLiteral("黄色"), QColor(255, 255, 0)},   {QStringLiteral("紫色"), QColor(128, 0, 128)},
        {QStringLiteral("褐色"), QColor(128, 0, 0)},     {QStringLiteral("灰色"), QColor(128, 128, 128)},
        {QStringLiteral("橙色"), QColor(255, 128, 0)},   {QStringLiteral("白色"), QColor(255, 255, 255)},
    };
    return colours;
}

// The caption is drawn in the style the button stands for, so the B is bold and the U underlined.
QToolButton* toggle(QWidget* parent, const QString& text, QFont::Weight weight, bool italic, bool underline)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    QFont f = b->font();
    f.setWeight(weight);
    f.setItalic(italic);
    f.setUnderline(underline);
    b->setFont(f);
    b->setMinimumWidth(28);
    return b;
}

}  // namespace

TF_Bqjl::TF_Bqjl()
{
    setWindowTitle(QStringLiteral("便签记录"));
    resize(760, 540);
    auto* lay = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    btnTime = new QToolButton(this);
    btnTime->setText(QStringLiteral("时间"));
    btnTime->setToolTip(QStringLiteral("插入当前时间"));
    tools->addWidget(btnTime);
    tools->addWidget(new QLabel(QStringLiteral("字体"), this));
    // The installed families, with the notepad's own font first where the machine lacks it (its
    // text then shows in a substitute, and keeps the family for a machine that has it).
    cxFontName = new QComboBox(this);
    QStringList families = QFontDatabase::families();
    // The box is not editable, so setCurrentText in FormActivate can select the default family
    // only if it is in the list.
    if (!families.contains(kDefaultFont)) families.prepend(kDefaultFont);
    cxFontName->addItems(families);
    cxFontName->setMinimumWidth(140);
    tools->addWidget(cxFontName);
    tools->addWidget(new QLabel(QStringLiteral("大小"), this));
    cxFontSize = new QSpinBox(this);
    cxFontSize->setRange(8, 36);
    tools->addWidget(cxFontSize);
    cxColor = new QComboBox(this);
    for (const auto& [name, colour] : noteColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(colour);
        // The colour travels as the item's data, which lets cxColorChange read it back without
        // looking up the name.
        cxColor->addItem(QIcon(swatch), name, QVariant::fromValue(colour));
    }
    cxColor->setToolTip(QStringLiteral("颜色"));
    tools->addWidget(cxColor);
    btnBold = toggle(this, QStringLiteral("B"), QFont::Bold, false, false);
    btnItalic = toggle(this, QStringLiteral("I"), QFont::Normal, true, false);
    btnUnderline = toggle(this, QStringLiteral("U"), QFont::Normal, false, true);
    for (QToolButton* b : {btnBold, btnItalic, btnUnderline}) tools->addWidget(b);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息："), this));
    tfind = new QLineEdit(this);
    tfind->setMinimumWidth(100);
    tools->addWidget(tfind, 1);
    btnFind = new QPushButton(QStringLiteral("查找(F5)"), this);
    btnFind->setAutoDefault(false);
    tools->addWidget(btnFind);
    lay->addLayout(tools);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setAcceptRichText(true);
    // The note is paper: dark text on white in every skin, so the colours chosen for it stay readable.
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit { background: #ffffff; color: #000000; }"));
    lay->addWidget(RichEdit1, 1);

    ui::wire(btnTime, &QToolButton::clicked, this, &TF_Bqjl::btnTimeClick);
    ui::wire(cxFontName, &QComboBox::textActivated, this, &TF_Bqjl::cxFontNameChange);
    // Wired after RichEdit1 exists: setRange moves the spin box from 0 to 8, and that valueChanged
    // would have reached cxFontSizeChange too early. The two boxes beside it use activated
    // signals, which fire on a user's choice and not on changes made by code.
    ui::wire(cxFontSize, &QSpinBox::valueChanged, this, &TF_Bqjl::cxFontSizeChange);
    ui::wire(cxColor, &QComboBox::activated, this, &TF_Bqjl::cxColorChange);
    ui::wire(btnBold, &QToolButton::clicked, this, &TF_Bqjl::btnBoldClick);
    ui::wire(btnItalic, &QToolButton::clicked, this, &TF_Bqjl::btnItalicClick);
    ui::wire(btnUnderline, &QToolButton::clicked, this, &TF_Bqjl::btnUnderlineClick);
    ui::wire(btnFind, &QPushButton::clicked, this, &TF_Bqjl::btnFindClick);
    ui::wire(tfind, &QLineEdit::returnPressed, this, &TF_Bqjl::btnFindClick);
    ui::wire(RichEdit1, &QTextEdit::currentCharFormatChanged, this, &TF_Bqjl::showCursorFormat);
    keys().defaultAction([this] { btnFindClick(); }).escape([this] { closeForm(); });
}

void TF_Bqjl::FormActivate()
{
    applyUiFontSize(this);
    // What is typed without choosing anything is in the font and size the toolbar shows.
    RichEdit1->document()->setDefaultFont(QFont(kDefaultFont, kDefaultSize));
    const QString note = admin::readNote();
    // saveNote is given HTML, but a stored note may also be plain text. That goes in through
    // setPlainText, which keeps its line breaks instead of parsing it as markup.
    if (Qt::mightBeRichText(note)) RichEdit1->setHtml(note);
    else RichEdit1->setPlainText(note);
    {
        // Resetting the toolbar must not count as a choice. If the size was left at 20, setting it
        // to 12 would emit valueChanged and apply a format to the note just loaded.
        const QSignalBlocker a(cxFontName), b(cxFontSize), c(cxColor);
        cxFontSize->setValue(kDefaultSize);
        cxFontName->setCurrentText(kDefaultFont);
        cxColor->setCurrentIndex(0);
    }
    // Set directly, because selecting index 0 in the colour box does not reach cxColorChange.
    RichEdit1->setTextColor(noteColours().front().second);
    tfind->clear();
    RichEdit1->setFocus();
}

void TF_Bqjl::FormClose()
{
    // A note of nothing but blanks or empty lines is replaced by kEmptyNote before saving. The
    // replacement also passes through toHtml, so what is saved is HTML in both cases.
    if (RichEdit1->toPlainText().trimmed().isEmpty()) RichEdit1->setPlainText(admin::kEmptyNote);
    admin::saveNote(RichEdit1->toHtml());
}

void TF_Bqjl::btnTimeClick()
{
    // Goes in at the cursor, to the minute, and takes the place of selected text.
    RichEdit1->insertPlainText(fmt::now().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    RichEdit1->setFocus();
}

void TF_Bqjl::btnFindClick()
{
    const QString word = tfind->text().trimmed();
    if (word.isEmpty()) return;
    // The search starts at position 0 whatever the cursor's place, so pressing again finds the
    // same first match. Without flags, QTextDocument::find ignores case.
    const QTextCursor found = RichEdit1->document()->find(word, 0);
    if (found.isNull()) return;  // the cursor stays where it was
    QTextCursor c(RichEdit1->document());
    c.setPosition(found.selectionStart());
    // Selects the first character of the match, not the whole word: a match starting at 10 selects
    // from 10 to 11.
    c.setPosition(found.selectionStart() + 1, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(c);
    RichEdit1->setFocus();
}

// Like the other format handlers, this changes the selected text or, with nothing selected, what
// is typed next.
void TF_Bqjl::cxFontNameChange() { RichEdit1->setFontFamily(cxFontName->currentText()); }

void TF_Bqjl::cxFontSizeChange() { RichEdit1->setFontPointSize(cxFontSize->value()); }

void TF_Bqjl::cxColorChange() { RichEdit1->setTextColor(cxColor->currentData().value<QColor>()); }

// clicked arrives after the button has switched, so isChecked() is already the state wanted.
void TF_Bqjl::btnBoldClick() { RichEdit1->setFontWeight(btnBold->isChecked() ? QFont::Bold : QFont::Normal); }

void TF_Bqjl::btnItalicClick() { RichEdit1->setFontItalic(btnItalic->isChecked()); }

void TF_Bqjl::btnUnderlineClick() { RichEdit1->setFontUnderline(btnUnderline->isChecked()); }

void TF_Bqjl::showCursorFormat()
{
    const QTextCharFormat f = RichEdit1->currentCharFormat();
    const QSignalBlocker a(btnBold), b(btnItalic), c(btnUnderline);
    // Weights above bold, such as black, light the button too, while semi-bold does not.
    btnBold->setChecked(f.fontWeight() >= QFont::Bold);
    btnItalic->setChecked(f.fontItalic());
    btnUnderline->setChecked(f.fontUnderline());
}

}  // namespace jxc
