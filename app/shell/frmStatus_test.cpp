#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "app/shell/frmStatus.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmStatus;

TEST(StatusWindow, LowerRightOnTopAndShownOnFirstReference) {
  ui::QtTestApp();
  EXPECT_FALSE(frmStatus::IsLoaded());
  frmStatus& status = frmStatus::Shared();
  EXPECT_TRUE(status.isVisible());
  EXPECT_EQ(status.windowTitle(), "Task status");
  EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect placed = status.frameGeometry();
  EXPECT_NEAR(screen.right() - placed.right(), ui::TwipsToPixelsX(100), 1);
  EXPECT_NEAR(screen.bottom() - placed.bottom(), ui::TwipsToPixelsY(500), 1);
  // Design state: only the bar shows, at 0.
  EXPECT_FALSE(status.TextInfo->isVisible());
  EXPECT_FALSE(status.PictureInfo->isVisible());
  EXPECT_TRUE(status.ProgressBar->isVisible());
  EXPECT_EQ(status.Progress(), 0);
  frmStatus::Unload();
}

// A document window filling the screen has its Close button at the lower right, where the
// status window stands by design: the status window moves up, clear of it.
TEST(StatusWindow, OpensClearOfTheButtonsOfAWindowFillingTheScreen) {
  ui::QtTestApp();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget document;
  document.setGeometry(screen);
  auto* close = new QPushButton("&Close", &document);
  close->setGeometry(screen.width() - 120, screen.height() - 60, 100, 30);
  document.show();
  QCoreApplication::processEvents();
  const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
  frmStatus& status = frmStatus::Shared();
  const QRect placed = status.frameGeometry();
  EXPECT_FALSE(placed.intersects(button)) << placed.bottom() << " " << button.top();
  EXPECT_NEAR(screen.right() - placed.right(), ui::TwipsToPixelsX(100), 1) << "still at the right";
  EXPECT_LT(placed.bottom(), button.top());
  frmStatus::Unload();
}

TEST(StatusWindow, StepsProgressHideAndUnload) {
  ui::QtTestApp();
  frmStatus& status = frmStatus::Shared();
  status.ShowIndicators();
  status.ShowStep("Compacting database ...");
  EXPECT_TRUE(status.TextInfo->isVisible());
  EXPECT_TRUE(status.PictureInfo->isVisible());
  EXPECT_EQ(status.TextInfo->text(), "Compacting database ...");
  status.SetProgress(0.3);
  EXPECT_EQ(status.ProgressBar->value() * 10, status.ProgressBar->maximum() * 3);
  status.SetProgress(1);
  EXPECT_EQ(status.ProgressBar->value(), status.ProgressBar->maximum());

  // Hide lets the operation go on; the next show brings the window back.
  status.Command1->click();
  EXPECT_FALSE(status.isVisible());
  status.SetProgress(0.6);
  EXPECT_DOUBLE_EQ(status.Progress(), 0.6);
  status.ShowWindow();
  EXPECT_TRUE(status.isVisible());

  frmStatus::Unload();
  EXPECT_FALSE(frmStatus::IsLoaded());
  frmStatus& fresh = frmStatus::Shared();
  EXPECT_FALSE(fresh.TextInfo->isVisible());
  EXPECT_EQ(fresh.Progress(), 0);
  frmStatus::Unload();
}

}  // namespace
