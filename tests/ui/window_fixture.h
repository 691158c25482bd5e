#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "platform/application.h"
#include "ui/Unit1.h"
#include "ui/recording_presenter.h"

namespace junction::testing {

// A fresh main window per test, shown offscreen, with the boxes recorded.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto presenter = std::make_unique<RecordingPresenter>();
        boxes = presenter.get();
        Application->SetPresenter(std::move(presenter));
        form = std::make_unique<TForm1>(nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        Application->SetPresenter(std::make_unique<QtMessagePresenter>());
    }

    void setFields(const QStringList& texts) {
        TEdit* const edits[] = {form->Edit1, form->Edit2, form->Edit3,
                                form->Edit4, form->Edit5, form->Edit6};
        for (int i = 0; i < 6; ++i)
            edits[i]->setText(texts[i]);
    }
    void setWorkedExample() { setFields({"1e16", "11.9", "0.8", "1", "-6", "0"}); }
    QString log() const { return form->Memo1->toPlainText(); }

    std::unique_ptr<TForm1> form;
    RecordingPresenter* boxes = nullptr;
};

// The worked example's seven capacitance lines and seven inverse-square lines.
inline const QString kCapacitanceLines =
    "-6 => 1.11405091894401E-13\n-5 => 1.2062727046282E-13\n-4 => 1.32598581723184E-13\n"
    "-3 => 1.49027940333348E-13\n-2 => 1.73612296511509E-13\n-1 => 2.16532577225691E-13\n"
    "0 => 3.24798865838537E-13";
inline const QString kInverseSquareLines =
    "-6 => 8.05730711340567E25\n-5 => 6.87240900849307E25\n-4 => 5.68751090358047E25\n"
    "-3 => 4.50261279866788E25\n-2 => 3.31771469375528E25\n-1 => 2.13281658884268E25\n"
    "0 => 9.47918483930079E24";

}  // namespace junction::testing
