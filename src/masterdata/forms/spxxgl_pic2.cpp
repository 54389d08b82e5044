/*
 * Shows one stored goods picture, fitted to the window. FormActivate() loads it at full size into
 * picture_, and showScaled() derives the displayed copy from that original after every resize, so
 * shrinking and enlarging the window costs no sharpness.
 */
#include "masterdata/forms/spxxgl_pic2.h"

#include "core/forms/uifont.h"
#include "core/handover.h"
#include "masterdata/goodspicture.h"
#include "platform/app/messages.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2()
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic2"));
    setWindowTitle(QStringLiteral("图片查看"));
    resize(520, 440);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 150);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addWidget(btnExit, 0, Qt::AlignRight);
    connect(btnExit, &QPushButton::clicked, this, [this] { closeForm(); });
}

QString TF_Spxxgl_Pic2::pictureFile(const QString& picFileName)
{
    QString code = picFileName;
    // Both spellings lead to one code: "A12.JPG" loses its last four characters and becomes "A12",
    // while "A12" stays as it is.
    if (code.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) code.chop(4);
    return masterdata::goodsPicturePath(code);
}

void TF_Spxxgl_Pic2::FormActivate()
{
    applyUiFontSize(this);
    Image1->clear();
    delete picture_;
    picture_ = nullptr;
    const QString file = pictureFile(picFileName);
    if (file.isEmpty() || !QFile::exists(file)) {
        ui::showInfo(QStringLiteral("图片不存在！"));
        return;
    }
    picture_ = new QPixmap(file);
    showScaled();
}

void TF_Spxxgl_Pic2::showScaled()
{
    // A resize can come before a picture is loaded, and a file that cannot be read as an image
    // gives a null pixmap; the label is left alone in both cases.
    if (picture_ && !picture_->isNull())
        Image1->setPixmap(picture_->scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Spxxgl_Pic2::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    showScaled();
}

bool TF_Spxxgl_Pic2::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        closeForm();
        return true;
    }
    return false;
}

}  // namespace jxc
