/*
 * Gives each test a shown, active main window and a recorder in place of real message boxes. SetUp
 * installs the recorder before it builds the form, and TearDown undoes this in reverse, so the
 * form's whole life is covered by the recorder.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/application.h"
#include "support/recording_presenter.h"
#include "support/worked_example.h"
#include "ui/Unit1.h"

namespace junction::testing {

// A fresh main window per test, shown offscreen, with the boxes recorded.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto presenter = std::make_unique<RecordingPresenter>();
        // Taken before the move, which leaves the unique_ptr empty.
        boxes = presenter.get();
        Application->SetPresenter(std::move(presenter));
        form = std::make_unique<TForm1>(nullptr);
        form->show();
        // Focus checks depend on this, because focusWidget() reports a widget only in the active
        // window.
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        Application->SetPresenter(std::make_unique<QtMessagePresenter>());
    }

    // Texts go to Edit1 through Edit6 in order, so there may be at most six.
    void setFields(const FieldTexts& texts) {
        TEdit* const edits[] = {form->Edit1, form->Edit2, form->Edit3,
                                form->Edit4, form->Edit5, form->Edit6};
        for (std::size_t i = 0; i < texts.size(); ++i)
            edits[i]->setText(QString::fromStdString(texts[i]));
    }
    void setWorkedExample() { setFields(workedExample()); }
    QString log() const { return form->Memo1->toPlainText(); }

    std::unique_ptr<TForm1> form;
    // Not owned here, and not to be used once TearDown has replaced the presenter.
    RecordingPresenter* boxes = nullptr;
};

// The worked example's seven capacitance lines and seven inverse-square lines.
inline const QString kCapacitanceLines = QString::fromUtf8(kWorkedCapacitanceLines);
inline const QString kInverseSquareLines = QString::fromUtf8(kWorkedInverseSquareLines);

}  // namespace junction::testing
