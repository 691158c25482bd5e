// Test main for the window's tests: one application object, offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    junction::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
