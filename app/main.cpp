// The program ruvx: the main window performs the whole start-up; the program ends with it.
#include <QApplication>

#include "app/shell/StartUp.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/Prompt.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("RUVX");
  QApplication::setOrganizationName("KELO");
  ui::InstallLibraryMessageSink();

  ruvx::frmRUVX main;
  if (!main.StartUp(ruvx::CommandLineOf(QApplication::arguments()))) return 0;
  return QApplication::exec();
}
