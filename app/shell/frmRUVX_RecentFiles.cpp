// The main window's recent-files list: the last ten documents loaded or saved, newest first,
// kept in the per-user settings (section "Recent Files", keys "RecentFile1" to "RecentFile10")
// and mirrored in the ten items of File > Recent files.
#include <QAction>
#include <QMenu>
#include <algorithm>

#include "app/shell/DocumentOpening.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

constexpr char kSection[] = "Recent Files";
constexpr int kItems = 10;

QString KeyOf(int number) { return "RecentFile" + QString::number(number); }

// A menu caption shows "&" as an access-key mark: the path is shown with "&&" and kept whole.
void SetItem(QAction* item, const QString& path) {
  item->setData(path);
  item->setText(QString(path).replace("&", "&&"));
}

// The section's keys in the order they were made, which is the order of their numbers.
QStringList ListingOrder(QStringList keys) {
  auto number = [](const QString& key) {
    bool ok = false;
    const int n = key.startsWith("RecentFile") ? key.mid(10).toInt(&ok) : 0;
    return ok ? n : 1000;
  };
  std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
    const int na = number(a), nb = number(b);
    return na != nb ? na < nb : a < b;
  });
  return keys;
}

}  // namespace

void frmRUVX::GetRecentFiles() {
  auto settings = UserSettings();
  settings->beginGroup(kSection);
  if (settings->value(KeyOf(1)).toString().isEmpty()) return;
  const QStringList keys = ListingOrder(settings->childKeys());
  for (int k = 0; k < keys.size() && k < kItems; ++k) {
    mnuRecentFileName[0]->setVisible(true);
    SetItem(mnuRecentFileName[k], settings->value(keys[k]).toString());
    mnuRecentFileName[k]->setVisible(true);
  }
}

void frmRUVX::WriteRecentFiles(const std::string& path) {
  auto settings = UserSettings();
  settings->beginGroup(kSection);
  for (int k = kItems - 1; k >= 0; --k) {
    const QString value = settings->value(KeyOf(k)).toString();
    if (!value.isEmpty()) settings->setValue(KeyOf(k + 1), value);
  }
  settings->setValue(KeyOf(1), ui::FileNameText(path));
  settings->sync();
}

bool frmRUVX::OnRecentFilesList(const std::string& path) const {
  for (int k = 0; k < kItems; ++k)
    if (RecentFileCaption(k) == path) return true;
  return false;
}

void frmRUVX::UpdateFileMenu(const std::string& path) {
  if (!OnRecentFilesList(path)) WriteRecentFiles(path);
  GetRecentFiles();
}

std::string frmRUVX::RecentFileCaption(int k) const {
  // A name that cannot be carried whole names no file the program can reach.
  const QString named = mnuRecentFileName.at(static_cast<size_t>(k))->data().toString();
  return ui::CarriedWhole(named) ? ui::FileNameBytes(named) : std::string();
}

void frmRUVX::mnuClearRecent_Click() {
  auto settings = UserSettings();
  settings->remove(kSection);
  settings->sync();
  for (int k = 0; k < kItems; ++k) {
    SetItem(mnuRecentFileName[k], QString());
    if (k > 0) mnuRecentFileName[k]->setVisible(false);
  }
}

void frmRUVX::mnuRecentFileName_Click(int index) {
  const std::optional<std::string> named =
      ChosenFileBytes(mnuRecentFileName.at(static_cast<size_t>(index))->data().toString());
  if (!named) return;
  PendingFilePath = *named;
  if (PendingFilePath.empty()) return;
  std::string errText;
  if (FileExistsOrFind(PendingFilePath, true, errText)) {
    OpenPendingDocument();
  } else {
    const QString missing = ui::FileNameText(PendingFilePath);
    PendingFilePath.clear();
    SayFileNotFound(missing);
  }
}

}  // namespace ruvx
