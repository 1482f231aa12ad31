// Linked into every test program of the program's folders: each test starts from the
// program-wide state of a fresh process, whatever the tests before it in the same process left,
// so that a test program passes run whole, filtered or shuffled alike.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "app/growing/ModelSettings.h"
#include "app/shell/ProgramState.h"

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
