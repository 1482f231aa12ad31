// Linked into every test program of the program's folders, with its main: each test starts from
// the program-wide state of a fresh process, whatever the tests before it in the same process
// left, so that a test program passes run whole, filtered or shuffled alike; and a program
// started as one of its registered children (TestChild.h) runs that child instead of the tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/TestChild.h"
#include "app/growing/ModelSettings.h"
#include "app/shell/ProgramState.h"
#include "platform/ui/NumberForms.h"

namespace {

class FreshProgramState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // A shared window that the last test closed is gone before this one asks for it again, as
    // the event loop would have seen to between two commands.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ruvx::ResetProgramState();
    ruvx::SetSettingsFolder("");
  }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
  return true;
}();

}  // namespace

namespace ruvx::test {

namespace {
std::map<std::string, ChildMain>& Children() {
  static std::map<std::string, ChildMain> children;
  return children;
}
constexpr char kChildFlag[] = "--ruvx-child=";
}  // namespace

bool RegisterChild(const char* name, ChildMain main) {
  Children()[name] = main;
  return true;
}

std::optional<int> RunChildIfAsked(int argc, char** argv) {
  if (argc < 2 || std::strncmp(argv[1], kChildFlag, sizeof kChildFlag - 1) != 0) return std::nullopt;
  const auto child = Children().find(argv[1] + sizeof kChildFlag - 1);
  if (child == Children().end()) {
    std::fprintf(stderr, "%s: no child %s\n", argv[0], argv[1]);
    return 2;
  }
  QStringList arguments;
  for (int i = 2; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return child->second(arguments);
}

}  // namespace ruvx::test

int main(int argc, char** argv) {
  // As the program: numbers in the C locale's forms whatever the desk's, also in tests that
  // make no application object.
  ui::UseCNumbers();
  if (const std::optional<int> code = ruvx::test::RunChildIfAsked(argc, argv)) return *code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
