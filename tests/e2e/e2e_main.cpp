// Entry of the end-to-end test program: GoogleTest's own switches, and --update, which makes the
// case runner rewrite the expected screens and files from what the programs did.
#include "support/case_runner.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--update") == 0) brask::setUpdatingCases(true);
    return RUN_ALL_TESTS();
}
