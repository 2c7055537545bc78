// main() of the tests without windows: the tests, or the role named on the command line
// (see prozess.h).
#include <gtest/gtest.h>

#include "support/prozess.h"

int main(int argc, char** argv) {
    if (const int code = testing_felmor::spiele_rolle(argc, argv); code >= 0) return code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
