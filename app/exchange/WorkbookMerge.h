// Export into an existing workbook: this program's sheets ("Animal" ... "Result") are replaced
// inside the workbook's own package, and every other part (the user's sheets with their values,
// formulas, formats and comments, charts, drawings, pictures, macros, names and properties) is
// copied byte for byte. Only the parts that list the sheets change: the workbook part, its
// relationships and the content types; the styles part gains the few formats of the new sheets;
// a calculation chain that named a replaced sheet is left out (spreadsheet programs rebuild it).
//
// The written sheets stand together in front of the sheet that was active, in the order of the
// package this program wrote them into. The sheet that was active stays the one shown, so no
// sheet of the user's is touched to move the selection; when it was one of the replaced sheets,
// the first written sheet is shown. The workbook keeps its date system (WorkbookPackage.h).
//
// A workbook that cannot be merged safely is refused before anything is written, with the
// reason: a file that is no workbook package, a binary or strict-form workbook, a workbook whose
// structure is protected, a sheet whose name differs from one of the seven only in letter case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/OperationLimits.h"

namespace ruvx {

class WorkbookMerge {
 public:
  // Reads and checks the workbook at `path`; raises kWorkbookError with the reason when it
  // cannot be merged. `replaced`: the names of the sheets this program owns there.
  WorkbookMerge(const std::string& path, const std::vector<std::string>& replaced);
  ~WorkbookMerge();

  // Whether the workbook counts its date serials from 1904 (WorkbookPackage.h): the new sheets'
  // dates must be written in its system, which the merge keeps.
  bool dates1904() const;

  // The workbook, as the bytes of its package, with its sheets of the replaced names removed and
  // the sheets of `sheetsPackage` (a workbook this program wrote that holds only its new sheets)
  // put in their place; the caller saves it. `cancelled` is asked between the sheets and while
  // the package is compressed: a Cancel ends it as a cancelled statement does.
  std::string write(const std::string& sheetsPackage, const CancelCheck& cancelled = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ruvx
