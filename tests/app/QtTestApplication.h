#pragma once

// The one application object of a widget test program (offscreen platform, set by CTest) and
// the fixture that makes it before a suite's first test.

#include <QApplication>

#include <gtest/gtest.h>

#include <cerrno>

namespace varnolt::testing {

/// Makes the application object unless there is one; it lives as long as the program.
inline void EnsureApplication()
{
    if (qApp != nullptr) return;
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    new QApplication(argc, argv);
}

/// A suite of tests on widgets.
class TQtWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

} // namespace varnolt::testing
