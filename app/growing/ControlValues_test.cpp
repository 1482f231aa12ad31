/*
 * Checks, on real widgets that are never shown, how check box states and radio button groups turn
 * into numbers.
 */
#include "app/growing/ControlValues.h"

#include <gtest/gtest.h>

#include "platform/ui/QtTestApp.h"

namespace {

TEST(ControlValues, AGreyedBoxReadsTwoAndIsNotTicked) {
  // Qt aborts when a widget is built before the application object, so this comes first.
  ui::QtTestApp();
  QCheckBox box;
  box.setTristate(true);
  struct Case {
    Qt::CheckState state;
    int value;
    bool ticked;
  };
  for (const Case& c : {Case{Qt::Unchecked, 0, false}, Case{Qt::Checked, 1, true}, Case{Qt::PartiallyChecked, 2, false}}) {
    box.setCheckState(c.state);
    EXPECT_EQ(ruvx::CheckValue(&box), c.value) << c.state;
    EXPECT_EQ(ruvx::Ticked(&box), c.ticked) << c.state;
  }
}

TEST(ControlValues, AnOptionGroupGivesThePositionOfItsChoice) {
  ui::QtTestApp();
  QWidget frame;  // one frame: choosing a button clears the others
  // The frame, as parent, deletes the buttons.
  const std::array<QRadioButton*, 3> group{new QRadioButton(&frame), new QRadioButton(&frame),
                                           new QRadioButton(&frame)};
  EXPECT_EQ(ruvx::SelectedOption(group), -1);
  // The scan stops at the lowest checked button, so the step from 1 to 2 reads 2 only if button 1
  // was cleared.
  for (int chosen : {1, 2, 0}) {
    group[static_cast<size_t>(chosen)]->setChecked(true);
    EXPECT_EQ(ruvx::SelectedOption(group), chosen);
  }
}

}  // namespace
