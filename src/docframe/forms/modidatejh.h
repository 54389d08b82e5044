#pragma once
// TF_ModiDateJh "修改开单日期": the change of a pending document's date, partner and note. The
// caller puts the document in (setDocument), shows it, and after a save (dateDlgFlag "1") reads
// the number, date, partner code and note back and rewrites the document through its pending
// service; the dialog itself writes nothing. A new date proposes the next number of that day for
// the number's prefix; going back to the first date shows the first number again. Kept between
// uses; the sales date dialog extends it.

#include "platform/ui/form.h"

#include <QString>

#include <functional>

class QComboBox;
class QGridLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::docframe {

class LaterDateGuard;

// The line table whose numbers a prefix draws from; "" for a prefix the dialog does not know.
QString lineTableOfPrefix(const QString& prefix);

class TF_ModiDateJh : public ui::Form {
    Q_OBJECT
public:
    TF_ModiDateJh();
    ~TF_ModiDateJh() override;
    QString className() const override { return QStringLiteral("TF_ModiDateJh"); }

    // The document: its number, date ("yyyy-MM-dd"), note, and its partner among the enabled ones
    // of `table` (shown `nameColumn`, keyed by `keyColumn`, rows by `where`). The document's own
    // partner is listed even when it is disabled, and chosen by its code.
    void setDocument(const QString& number, const QString& date, const QString& note, const QString& table,
                     const QString& nameColumn, const QString& keyColumn, const QString& where, const QString& partnerCode);

    // How the caller numbers the document for a date: the number shown is then the one the save
    // gives it. Without one, the next number of the date among the prefix's lines. Cleared by
    // passing {}.
    void setNumberProposal(std::function<QString(const QString& date)> propose) { propose_ = std::move(propose); }

    QString number() const;
    QString dateText() const;
    QString partnerCode() const;
    QString note() const;
    const QString& initialDate() const { return initialDate_; }

    void FormActivate() override;
    void dateCgChange();
    void dateCgCloseUp();
    void dateCgExit();
    void btnSaveClick();

    QLabel* gldjh = nullptr;
    QComboBox* comGhs = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tnote = nullptr;
    QLabel* storedDate = nullptr;  // a stored date that is not a date, shown as it is stored
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    LaterDateGuard* laterDate = nullptr;  // the question about a later date and its answer

protected:
    QLabel* partnerLabel = nullptr;
    // The fields' grid (label column 0, field column 1; rows 0 to 3 taken): a derived dialog adds
    // its fields below.
    QGridLayout* fieldGrid = nullptr;
    // Sets the date without asking the future-date question.
    void setDateQuietly(const QDate& d);
    // The document's stored date ('yyyy-MM-dd...'), quietly; one that is not a date is shown as
    // stored, and today is proposed instead.
    void setStoredDate(const QString& stored);

private:
    std::function<QString(const QString&)> propose_;
    QString initialNumber_;
    QString initialDate_;
};

extern ui::FormInstance<TF_ModiDateJh> F_ModiDateJh;

}  // namespace jxc::docframe
