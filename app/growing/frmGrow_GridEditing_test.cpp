#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestGrowWindow.h"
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

class GrowGridEditing : public ruvx::GrowWindowTest {
 protected:
  void TearDown() override {
    {
      ui::PromptScript script;  // closing asks whether to quit the simulation
      window_->SubWindow()->close();
    }
  }
};

TEST_F(GrowGridEditing, TypingIntoAPeriodCellAndReadingItOnFocusLoss) {
  window_->FG1->SetTextMatrix(2, 3, "12");
  window_->FG1->SetCurrentCell(2, 3);
  Key(window_->FG1, Qt::Key_7, "7");
  EXPECT_FALSE(window_->TxtEditBox->isHidden());
  EXPECT_EQ(window_->TxtEditBox->text(), "7");
  EXPECT_EQ(window_->FG1->TextMatrix(2, 3), "12");
  Key(window_->TxtEditBox, Qt::Key_Return, "\r");
  EXPECT_TRUE(window_->TxtEditBox->isHidden());
  EXPECT_EQ(window_->FG1->TextMatrix(2, 3), "7");
  EXPECT_EQ(window_->FG1->Row(), 2);
  EXPECT_EQ(window_->FG1->Col(), 4);
  // Esc after typing leaves the cell as it was.
  Key(window_->FG1, Qt::Key_9, "9");
  Key(window_->TxtEditBox, Qt::Key_Escape);
  EXPECT_EQ(window_->FG1->TextMatrix(2, 4), "");
  // Down commits and moves a row; the grid losing the focus fills the arrays.
  Key(window_->FG1, Qt::Key_Space, " ");
  window_->TxtEditBox->setText("1.3");
  Key(window_->TxtEditBox, Qt::Key_Down);
  EXPECT_EQ(window_->FG1->Row(), 3);
  FocusOut(window_->FG1);
  EXPECT_EQ(window_->PeriodBCS(2), 7);
  EXPECT_EQ(window_->PeriodActivity(2), 1.3);
  EXPECT_EQ(window_->PeriodBCS(1), 0);  // the grid is the master copy
  // Choosing another cell with the box open writes into the cell where the edit started.
  window_->FG1->SetCurrentCell(1, 5);
  Key(window_->FG1, Qt::Key_4, "4");
  window_->FG1->SetCurrentCell(1, 6);
  EXPECT_EQ(window_->FG1->TextMatrix(1, 5), "4");
  EXPECT_EQ(window_->FG1->TextMatrix(1, 6), "");
  EXPECT_TRUE(window_->TxtEditBox->isHidden());
}

TEST_F(GrowGridEditing, FocusLossWithTheGridBehindTheCountIsReported) {
  ui::PromptScript script;
  window_->InputCell(5)->setText("16");  // refused: the grid keeps 5 periods
  FocusOut(window_->FG1);
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_TRUE(script.messages()[1].startsWith("The growth periods could not be read: "));
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
}

TEST_F(GrowGridEditing, EnvironmentAndSettingsGrids) {
  // The monthly grid is enabled at start.
  window_->FG2->SetCurrentCell(1, 1);
  Key(window_->FG2, Qt::Key_2, "2");
  Key(window_->TxtEdit, Qt::Key_Return, "\r");
  EXPECT_EQ(window_->FG2->TextMatrix(1, 1), "2");
  EXPECT_EQ(window_->FG2->Col(), 2);
  // The settings grid takes no key and no double click until its changes are enabled.
  const QString before = window_->Fg3->TextMatrix(1, 1);
  window_->Fg3->SetCurrentCell(1, 1);
  Key(window_->Fg3, Qt::Key_5, "5");
  emit window_->Fg3->cellDoubleClicked(0, 1);
  EXPECT_TRUE(window_->TxtEdit2->isHidden());
  EXPECT_EQ(window_->Fg3->TextMatrix(1, 1), before);
  window_->Fg3->setEnabled(true);
  Key(window_->Fg3, Qt::Key_5, "5");
  EXPECT_FALSE(window_->TxtEdit2->isHidden());
  Key(window_->TxtEdit2, Qt::Key_Return, "\r");
  EXPECT_EQ(window_->Fg3->TextMatrix(1, 1), "5");
}

}  // namespace
