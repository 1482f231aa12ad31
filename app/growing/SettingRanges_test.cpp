// Each model setting keeps to the range its meaning allows, whichever road a value takes (Apply,
// Save, the settings file): 0, -1, 1e300 and text are refused in words naming the setting, the
// value before stays in use, and the window goes on working in both units.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/TestSamples.h"
#include "app/shell/ProgramState.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"

namespace ruvx {
namespace {

class SettingRanges : public GrowWindowTest {
 protected:
  // The sample document in a window of its own; a question asked while it loads fails the test.
  frmGrow* OpenSample() {
    ui::PromptScript script;
    auto* w = new frmGrow(main_, samples_.document());
    EXPECT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
    return w;
  }
  // One Calculate, which for the sample asks nothing; the end points' days it reached.
  static std::vector<int> Calculate(frmGrow& w) {
    ui::PromptScript script;
    w.Calculate->click();
    EXPECT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
    return {SimulationContext.EndPointDay(1), SimulationContext.EndPointDay(2), SimulationContext.EndPointDay(3)};
  }

  TestSamples samples_;
};

TEST_F(SettingRanges, EachSettingRefusesZeroNegativeHugeAndTextOnEveryRoad) {
  ASSERT_TRUE(samples_.ready());
  frmGrow* w = OpenSample();
  const std::vector<int> before = Calculate(*w);
  ASSERT_GT(before[0], 0);
  const QString file = settings_.settingsFile();
  const QByteArray delivered = Contents(file);

  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    const double inUse = w->ModelSettings(k);
    const QString shown = w->Fg3->TextMatrix(cell.row, cell.col);
    const QString name = "\"" + QString::fromStdString(SettingName(k)) + "\": ";
    for (const char* typed : {"0", "-1", "1e300", "abc"}) {
      SCOPED_TRACE(SettingName(k) + " at " + typed);
      const QString refused = name + "\"" + typed + "\" is " +
                              (QString(typed) == "abc" ? "not a number" : "outside the range its meaning allows: ");
      struct Road {
        const char* what;
        QToolButton* button;
        const char* head;
      };
      for (const Road& road : {Road{"Apply", w->Command19, "These settings were not applied and keep the values they had:"},
                               Road{"Save", w->Command18,
                                    "The settings file was not saved: these settings cannot be used and keep the "
                                    "values they had:"}}) {
        SCOPED_TRACE(road.what);
        w->Fg3->SetTextMatrix(cell.row, cell.col, typed);
        ui::PromptScript prompts;
        road.button->click();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QString(road.head) + "\n   " + refused))
            << prompts.messages()[0].toStdString();
        EXPECT_EQ(prompts.messages()[0].count('\n'), 1);
        EXPECT_EQ(prompts.last().message.icon, ui::Icon::Critical);
        EXPECT_EQ(w->ModelSettings(k), inUse);
        EXPECT_EQ(w->Fg3->TextMatrix(cell.row, cell.col), shown);
        EXPECT_EQ(Contents(file), delivered);
      }
      {
        SCOPED_TRACE("Settings.DAT");
        QList<QByteArray> lines = delivered.split('\n');
        lines[k] = QByteArray(" ") + typed + " \r";
        settings_.write(lines.join('\n'));
        ui::PromptScript prompts;
        w->SetSettings();
        ASSERT_EQ(prompts.messages().size(), 1u);
        const QString said = prompts.messages()[0];
        EXPECT_TRUE(said.startsWith("RUVX Settings file: these lines cannot be used; their settings take the values "
                                    "delivered with the program:\n   line " +
                                    QString::number(k + 1) + ", " + refused))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith("; " + QString::fromStdString(SettingsValueText(DeliveredSetting(k))).trimmed() +
                                  " is used"))
            << said.toStdString();
        EXPECT_EQ(w->ModelSettings(k), DeliveredSetting(k));
        EXPECT_EQ(w->ModelSettings(k), inUse);  // the sample's own settings are the delivered ones
        settings_.write(delivered);
      }
    }
  }

  // The window goes on: its units switch both ways and Calculate reaches the same end points.
  {
    ui::PromptScript prompts;
    w->Unit[1]->setChecked(true);
    EXPECT_TRUE(prompts.messages().empty());
  }
  EXPECT_EQ(Calculate(*w), before);
  {
    ui::PromptScript prompts;
    w->Unit[0]->setChecked(true);
    EXPECT_TRUE(prompts.messages().empty());
  }
  EXPECT_EQ(Calculate(*w), before);
}

// Settings of 0 from a missing file: the unit switch divides by the kilograms a pound, and its
// error is told in words; the window stays and the program goes on.
TEST_F(SettingRanges, AnErrorOfTheUnitSwitchIsToldAndTheWindowStays) {
  QFile::remove(settings_.settingsFile());
  frmGrow* w = nullptr;
  {
    ui::PromptScript prompts;
    w = new frmGrow(main_);
  }
  QPointer<frmGrow> alive = w;
  w->InputCell(1)->setText("300");
  ui::PromptScript prompts;
  w->Unit[1]->setChecked(true);
  EXPECT_EQ(prompts.messages(), std::vector<QString>{"Run-time error '11':\n\nDivision by zero"});
  EXPECT_EQ(prompts.last().message.icon, ui::Icon::Critical);
  EXPECT_FALSE(alive.isNull());
  // Settings in range put in use by Apply, the switch works.
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    w->Fg3->SetTextMatrix(cell.row, cell.col, QString::fromStdString(SettingsValueText(DeliveredSetting(k))));
  }
  w->Command19->click();
  w->Unit[0]->setChecked(true);
  w->Unit[1]->setChecked(true);
  EXPECT_EQ(prompts.messages().size(), 1u);
}

}  // namespace
}  // namespace ruvx
