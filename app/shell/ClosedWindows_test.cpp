// A shared window that is closed at any moment, even while it is being made, is made again at
// its next use.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "app/shell/frmStatus.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmStatus;

// The status window lets the events through once while it is first painted; one of them may
// close it (another operation unloads it, the user closes it), and the caller still gets a window.
TEST(ClosedWindows, TheStatusWindowClosedWhileItIsMadeIsMadeAgain) {
  ui::QtTestApp();
  ASSERT_FALSE(frmStatus::IsLoaded());
  int closes = 0;
  QTimer::singleShot(0, [&] {
    ++closes;
    frmStatus::Unload();
  });
  frmStatus& status = frmStatus::Shared();
  EXPECT_EQ(closes, 1);
  ASSERT_TRUE(frmStatus::IsLoaded());
  EXPECT_EQ(&status, &frmStatus::Shared());
  status.SetProgress(0.5);  // a window that is there
  EXPECT_TRUE(status.isVisible());
  frmStatus::Unload();
}

}  // namespace
