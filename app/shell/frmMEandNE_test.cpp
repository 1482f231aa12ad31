/*
 * Drives the conversion window through its public widgets and compares the label texts to three
 * decimals. Setting a box's text emits the same change signal as typing, so results can be read on
 * the next line without an event loop; only the modal test needs one. Most numbers revolve around
 * a metabolizable energy of 2.8 Mcal/kg, converted in both directions and in both units.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/shell/frmMEandNE.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmMEandNE;

TEST(frmMEandNE, StartsEmptyInMcalPerKgForMaintenance) {
  ui::QtTestApp();
  frmMEandNE w;
  EXPECT_EQ(w.windowTitle(), "ME and NE Conversion");
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.Option1[0]->isChecked());
  EXPECT_TRUE(w.Option1[3]->isChecked());
  EXPECT_FALSE(w.Check1->isChecked());
  EXPECT_EQ(w.Text1->text(), "");
  EXPECT_EQ(w.Text2->text(), "");
  EXPECT_EQ(w.Option1[1]->text(), "Mcal/lb");
  EXPECT_EQ(w.Option1[2]->text(), "Growth");
  EXPECT_EQ(w.Command2->text(), "&Close");
}

TEST(frmMEandNE, MEIntoNetEnergiesAtEveryKeystroke) {
  ui::QtTestApp();
  frmMEandNE w;
  w.Text2->setText("2.8");
  EXPECT_EQ(w.Label6->text(), "1.865");
  EXPECT_EQ(w.Label8->text(), "1.230");
  // The ionophore tick alone recomputes the results: NEm rises from 1.865 to 2.088, about 12
  // percent, while NEg stays.
  w.Check1->click();
  EXPECT_EQ(w.Label6->text(), "2.088");
  EXPECT_EQ(w.Label8->text(), "1.230");
  // Empty, 0 and negative inputs leave the results as they were.
  for (const char* nothing : {"", "0", "-1"}) {
    w.Text2->setText(nothing);
    EXPECT_EQ(w.Label6->text(), "2.088") << nothing;
    EXPECT_EQ(w.Label8->text(), "1.230") << nothing;
  }
}

TEST(frmMEandNE, NetEnergyIntoME) {
  ui::QtTestApp();
  struct Case {
    const char* ne;
    bool growth, ionophore;
    const char* me;
  };
  // Each row leads back to an ME of 2.8. The first gives 2.801 because 1.865 is 1.864576 rounded
  // up, and the inverse starts from the rounded text.
  const Case cases[] = {
      {"1.865", false, false, "2.801"},
      {"2.088", false, true, "2.800"},
      {"1.230", true, false, "2.800"},
      {"1.230", true, true, "2.800"},
  };
  for (const Case& c : cases) {
    frmMEandNE w;
    if (c.growth) w.Option1[2]->click();
    if (c.ionophore) w.Check1->click();
    w.Text1->setText(c.ne);
    EXPECT_EQ(w.Label3->text(), c.me) << c.ne;
  }
  // Changing the NE type converts again.
  frmMEandNE w;
  w.Text1->setText("1.230");
  const QString asMaintenance = w.Label3->text();
  w.Option1[2]->click();
  EXPECT_EQ(w.Label3->text(), "2.800");
  EXPECT_NE(asMaintenance, "2.800");
}

TEST(frmMEandNE, UnitSwitchRewritesTheBoxes) {
  ui::QtTestApp();
  frmMEandNE w;
  w.Text2->setText("2.8");
  w.Option1[1]->click();
  // A pound is about 0.4536 kg, so 2.8 per kg is 1.270 per lb; going back, the rounded 1.270 gives
  // 2.7999, shown as 2.800.
  EXPECT_EQ(w.Text2->text(), "1.270");
  EXPECT_EQ(w.Label6->text(), "0.846");  // the results follow in Mcal/lb
  EXPECT_EQ(w.Label8->text(), "0.558");
  EXPECT_EQ(w.Text1->text(), "");        // an empty box stays empty
  w.Option1[0]->click();
  EXPECT_EQ(w.Text2->text(), "2.800");
  EXPECT_EQ(w.Label6->text(), "1.865");

  // Here the unit is chosen while the boxes are empty, so 1.27 is read as Mcal/lb from the start
  // and must give the same results as the switched window.
  frmMEandNE lb;
  lb.Option1[1]->click();
  lb.Text2->setText("1.27");
  EXPECT_EQ(lb.Label6->text(), "0.846");
  EXPECT_EQ(lb.Label8->text(), "0.558");
}

TEST(frmMEandNE, FindMEAndTheModalShow) {
  ui::QtTestApp();
  ui::PromptScript script;
  frmMEandNE w;
  EXPECT_NEAR(w.FindME(1.864576, 0), 2.8, 1e-6);
  EXPECT_EQ(w.FindME(0, 0), 0);

  bool shown = false;
  // Queued before ShowModal blocks, this runs inside the dialog's own event loop; its click on
  // Close is what lets ShowModal return.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<frmMEandNE*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    shown = window->isVisible();
    window->Command2->click();
  });
  frmMEandNE::ShowModal();
  EXPECT_TRUE(shown);
}

}  // namespace
