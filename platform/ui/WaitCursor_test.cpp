// A long run asks for the hourglass many times over; one request to end it brings the pointer back.
#include "platform/ui/WaitCursor.h"

#include <gtest/gtest.h>

#include "platform/ui/QtTestApp.h"

namespace {

TEST(BusyPointer, RepeatedRequestsMakeOneHourglass) {
  ui::QtTestApp();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ui::BusyPointer pointer;
  pointer.set(true);
  pointer.set(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  pointer.set(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  pointer.set(false);  // nothing more to take back: a pointer set by someone else stays
  {
    ui::WaitCursor other;
    pointer.set(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
