#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/CellEditor.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

void FocusOut(QWidget* target) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(target, &out);
}

class GrowGridEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ASSERT_TRUE(settings_.ready());
    ui::PromptScript script;
    w = new frmGrow(main_);
  }
  void TearDown() override {
    {
      ui::PromptScript script;  // closing asks whether to quit the simulation
      w->SubWindow()->close();
    }
  }

  ruvx::TestHome home_;
  ruvx::TestSettingsFolder settings_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
  frmGrow* w = nullptr;
};

TEST_F(GrowGridEditing, TypingIntoAPeriodCellAndReadingItOnFocusLoss) {
  w->FG1->SetTextMatrix(2, 3, "12");
  w->FG1->SetCurrentCell(2, 3);
  Key(w->FG1, Qt::Key_7, "7");
  EXPECT_FALSE(w->TxtEditBox->isHidden());
  EXPECT_EQ(w->TxtEditBox->text(), "7");
  EXPECT_EQ(w->FG1->TextMatrix(2, 3), "12");
  Key(w->TxtEditBox, Qt::Key_Return, "\r");
  EXPECT_TRUE(w->TxtEditBox->isHidden());
  EXPECT_EQ(w->FG1->TextMatrix(2, 3), "7");
  EXPECT_EQ(w->FG1->Row(), 2);
  EXPECT_EQ(w->FG1->Col(), 4);
  // Esc after typing leaves the cell as it was.
  Key(w->FG1, Qt::Key_9, "9");
  Key(w->TxtEditBox, Qt::Key_Escape);
  EXPECT_EQ(w->FG1->TextMatrix(2, 4), "");
  // Down commits and moves a row; the grid losing the focus fills the arrays.
  Key(w->FG1, Qt::Key_Space, " ");
  w->TxtEditBox->setText("1.3");
  Key(w->TxtEditBox, Qt::Key_Down);
  EXPECT_EQ(w->FG1->Row(), 3);
  FocusOut(w->FG1);
  EXPECT_EQ(w->PeriodBCS(2), 7);
  EXPECT_EQ(w->PeriodActivity(2), 1.3);
  EXPECT_EQ(w->PeriodBCS(1), 0);  // the grid is the master copy
  // Choosing another cell with the box open writes into the cell where the edit started.
  w->FG1->SetCurrentCell(1, 5);
  Key(w->FG1, Qt::Key_4, "4");
  w->FG1->SetCurrentCell(1, 6);
  EXPECT_EQ(w->FG1->TextMatrix(1, 5), "4");
  EXPECT_EQ(w->FG1->TextMatrix(1, 6), "");
  EXPECT_TRUE(w->TxtEditBox->isHidden());
}

TEST_F(GrowGridEditing, FocusLossWithTheGridBehindTheCountIsReported) {
  ui::PromptScript script;
  w->InputCell(5)->setText("16");  // refused: the grid keeps 5 periods
  FocusOut(w->FG1);
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_TRUE(script.messages()[1].startsWith("The growth periods could not be read: "));
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
}

TEST_F(GrowGridEditing, EnvironmentAndSettingsGrids) {
  // The monthly grid is enabled at start.
  w->FG2->SetCurrentCell(1, 1);
  Key(w->FG2, Qt::Key_2, "2");
  Key(w->TxtEdit, Qt::Key_Return, "\r");
  EXPECT_EQ(w->FG2->TextMatrix(1, 1), "2");
  EXPECT_EQ(w->FG2->Col(), 2);
  // The settings grid takes no key and no double click until its changes are enabled.
  const QString before = w->Fg3->TextMatrix(1, 1);
  w->Fg3->SetCurrentCell(1, 1);
  Key(w->Fg3, Qt::Key_5, "5");
  emit w->Fg3->cellDoubleClicked(0, 1);
  EXPECT_TRUE(w->TxtEdit2->isHidden());
  EXPECT_EQ(w->Fg3->TextMatrix(1, 1), before);
  w->Fg3->setEnabled(true);
  Key(w->Fg3, Qt::Key_5, "5");
  EXPECT_FALSE(w->TxtEdit2->isHidden());
  Key(w->TxtEdit2, Qt::Key_Return, "\r");
  EXPECT_EQ(w->Fg3->TextMatrix(1, 1), "5");
}

}  // namespace
