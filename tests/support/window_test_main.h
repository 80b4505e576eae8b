// The window tests share one program: each file registers its test class in
// place of QTEST_MAIN, and the program runs the class its first argument
// names, by class or by file name:
//     velquor_window_tests TMainWindowWorkflowTest newUserWorkflow
//     velquor_window_tests main_window_workflow_wtest newUserWorkflow
#pragma once

#include <QObject>

namespace velquor::test {

using TWindowTestFactory = QObject* (*)();

bool RegisterWindowTest(const char* className, const char* file, TWindowTestFactory factory);

} // namespace velquor::test

#define VELQUOR_WINDOW_TEST(TestObject)                                                            \
    [[maybe_unused]] static const bool velquorWindowTestRegistered =                               \
        ::velquor::test::RegisterWindowTest(#TestObject, __FILE__,                                 \
                                            []() -> QObject* { return new TestObject; })
