#pragma once
// The end of both test mains. A run whose filter selects no test fails: CTest starts every
// case with a filter, and a case that moved to another test program would otherwise run
// nothing there and pass.

#include <cstdio>
#include <gtest/gtest.h>

inline int RunSelectedTests() {
    const int status = RUN_ALL_TESTS();
    if (GTEST_FLAG_GET(list_tests))
        return status;
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "No test matches the filter \"%s\": nothing was checked.\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return status;
}
