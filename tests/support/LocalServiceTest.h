#pragma once

// A test fixture with the project's local service running for the whole suite and a fresh
// scratch folder for each test.

#include "localservice/TLocalServiceProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnolt::testing {

class LocalServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Service() = new TLocalServiceProcess(); }
    static void TearDownTestSuite()
    {
        delete Service();
        Service() = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Service()->IsRunning()) << Service()->Error();
        scratch =
            std::filesystem::path(Env("VARNOLT_TEST_SCRATCH")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
    }
    static TLocalServiceProcess*& Service()
    {
        static TLocalServiceProcess* service = nullptr;
        return service;
    }
    static std::string BaseUrl() { return Service()->BaseUrl(); }

    std::filesystem::path scratch;
};

} // namespace varnolt::testing
