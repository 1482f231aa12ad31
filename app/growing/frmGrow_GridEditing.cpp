// In-cell editing of the window's three text grids: the period grid FG1, the monthly
// environment grid FG2 and the settings grid Fg3, each with its own hidden edit box. Enter
// moves on to the next cell, Esc drops the edit, Up and Down move between rows; a disabled grid
// (FG2 without "Use monthly average ...", Fg3 without "Enable changes ...") starts no edit.
// FG1 losing the focus also reads the periods into the period arrays.
#include <QEvent>
#include <functional>
#include <memory>
#include <QLineEdit>

#include "app/growing/frmGrow.h"
#include "app/shell/CellEditor.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// Runs an action when the watched widget loses the focus.
class FocusLoss : public QObject {
 public:
  FocusLoss(QObject* watched, std::function<void()> action) : action_(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) action_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace

void frmGrow::ConnectGridEditing() {
  FG1Editor = new CellEditor(FG1, TxtEditBox, CellEditor::EnterKey::MovesRight);
  FG2Editor = new CellEditor(FG2, TxtEdit, CellEditor::EnterKey::MovesRight);
  Fg3Editor = new CellEditor(Fg3, TxtEdit2, CellEditor::EnterKey::MovesRight);
  Fg1FocusWatcher = std::make_unique<FocusLoss>(FG1, [this] { Fg1_LostFocus(); });
}

void frmGrow::Fg1_LostFocus() {
  // A focus change cannot carry an error away: a grid that does not match the period count
  // (a refused count of 16 or more leaves the box ahead of the grid) is reported here.
  try {
    GetAnimalDietInfo();
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString("The growth periods could not be read: " + e.description()), ui::Buttons::OK,
               ui::Icon::Critical);
  }
}

}  // namespace ruvx
