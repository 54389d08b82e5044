#pragma once
// The internal documents' line imports (requisition, production receipt, stock take) on the
// document-line import window: each kind's engine, built over the window's service, takes the
// document by setDocument(number, date) and tells number() after an import. A kind gives its
// window's name, texts and preview columns.

#include "docframe/forms/lineimportform.h"

#include <utility>

namespace jxc {

template <class Engine>
class InternalLineImportForm : public docframe::DocumentLineImportForm {
protected:
    template <class Service>
    InternalLineImportForm(Texts texts, docframe::DocWindow* window, Service& service)
        : DocumentLineImportForm(std::move(texts), window), import_(service)
    {
    }

    docframe::LineImport& engine() override { return import_; }
    void takeDocument(const QString& number, const QString& date) override { import_.setDocument(number, date); }
    QString importedNumber() const override { return import_.number(); }

    Engine import_;
};

}  // namespace jxc
