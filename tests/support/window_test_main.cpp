// The main of the window test program: one test class per run, with a
// QApplication of its own, as QTEST_MAIN would give it.
#include "support/window_test_main.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velquor::test {

namespace {

struct TWindowTest {
    std::string ClassName;
    std::string FileName; // without folder and extension
    const char* File;
    TWindowTestFactory Factory;
};

std::vector<TWindowTest>& Registry() {
    static std::vector<TWindowTest> tests;
    return tests;
}

std::string BaseName(std::string_view file) {
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file.substr(0, file.rfind('.')));
}

const TWindowTest* Find(std::string_view name) {
    for (const TWindowTest& t : Registry())
        if (name == t.ClassName || name == t.FileName) return &t;
    return nullptr;
}

int Usage(const char* program) {
    std::vector<const TWindowTest*> tests;
    for (const TWindowTest& t : Registry()) tests.push_back(&t);
    std::sort(tests.begin(), tests.end(),
              [](const TWindowTest* a, const TWindowTest* b) { return a->FileName < b->FileName; });
    std::fprintf(stderr, "usage: %s TEST [Qt Test options] [test functions]\nTEST is one of:\n",
                 program);
    for (const TWindowTest* t : tests)
        std::fprintf(stderr, "  %s (%s)\n", t->FileName.c_str(), t->ClassName.c_str());
    return 2;
}

} // namespace

bool RegisterWindowTest(const char* className, const char* file, TWindowTestFactory factory) {
    Registry().push_back({className, BaseName(file), file, factory});
    return true;
}

} // namespace velquor::test

int main(int argc, char* argv[]) {
    const velquor::test::TWindowTest* test = argc >= 2 ? velquor::test::Find(argv[1]) : nullptr;
    if (!test) return velquor::test::Usage(argv[0]);
    // Qt and Qt Test see the arguments after the test's name, as in a program of its own.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTest::setMainSourcePath(test->File);
    const std::unique_ptr<QObject> object(test->Factory());
    return QTest::qExec(object.get(), count, args.data());
}
