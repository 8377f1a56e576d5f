// SPDX-License-Identifier: MIT
#include "platform/Application.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this must be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
