// The import/export window: copies the individual management database into an exchange
// workbook or a text file, writes the empty template workbook, and appends workbook rows back
// into the database. One shared instance, opened by a growing/finishing window with the
// database path; the main window stays minimised while it is open.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "app/exchange/ExchangeTables.h"
#include "platform/ui/Prompt.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ruvx {

class frmImpExp : public QWidget {
  Q_OBJECT
 public:
  // The opener's entry: the database to export or import and whether its results are a
  // simulated projection; minimises the main window and shows the shared instance.
  static frmImpExp& Open(const std::string& databasePath, bool projection);
  static frmImpExp& Shared();
  static bool IsLoaded();

  void ExportDatabase();
  void ExportTemplate();
  void ImportDatabase();

  ExportOptions Options() const;
  // Set by a command while it runs: a second command is refused meanwhile.
  bool Busy() const { return busy_; }

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;  // the database path
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> TypeImpExp{};  // "Excel via ActiveX", "Text file"
  QCheckBox* Check1 = nullptr;  // "Show file after exporting the data?"
  QCheckBox* Check2 = nullptr;  // "Export only the database fields?"
  QCheckBox* Check3 = nullptr;  // "Export results only?"
  QCheckBox* Check4 = nullptr;  // "Do not export results?"
  QCheckBox* Check5 = nullptr;  // "Hide output columns?"
  QCheckBox* Check6 = nullptr;  // "AutoFormat and freeze panes?"
  QCheckBox* Check7 = nullptr;  // "Change color of output columns?"
  QCheckBox* Check8 = nullptr;  // "Results are simulated Projection"
  QPushButton* Template = nullptr;
  QPushButton* Export = nullptr;
  QPushButton* Import = nullptr;
  QPushButton* Command3 = nullptr;  // "&Return"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmImpExp();
  void TypeImpExp_Click();
  // The chosen file's path; "" when the dialog was cancelled.
  std::string ChooseFile(ui::FileRequest::Kind kind, const QString& title, const QString& filter);
  void ExportWorkbookBranch(std::string& path, ExportCounts& counts, std::string& note, bool& done);
  void ExportTextBranch(std::string& path, ExportCounts& counts, std::string& note, bool& done);

  bool busy_ = false;
};

}  // namespace ruvx
