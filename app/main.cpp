// The program ruvx: the main window performs the whole start-up; the program ends with it.
#include <QApplication>

#include "app/shell/StartUp.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/runtime/Error.h"
#include "platform/ui/CommandErrors.h"
#include "platform/ui/Prompt.h"

int main(int argc, char* argv[]) {
  // Its last handler tells an error that reached the event loop and lets the program go on.
  ui::Application app(argc, argv);
  QApplication::setApplicationName("RUVX");
  ui::InstallLibraryMessageSink();
  // A database statement that runs long can be cancelled from the status window.
  ruvx::LongStatementWatch longStatements;

  ruvx::frmRUVX main;
  try {
    if (!main.StartUp(ruvx::CommandLineOf(argc, argv))) return 0;
  } catch (const rt::Error& e) {
    // The start-up has no handler of its own: a failing step ends the program with its error.
    ui::MsgBox(ui::CommandErrorText(e), ui::Buttons::OK, ui::Icon::Critical);
    return 1;
  }
  return QApplication::exec();
}
