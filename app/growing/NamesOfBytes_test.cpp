// A file is named by its bytes: a name whose bytes are no text comes from the file dialog with
// U+FFFD in their place, and no command may write another file under that text and say it
// succeeded. Through Save As, New, Re-create, Compact and both exports, the file named is the
// file written, or the name is refused in words and nothing is written.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/exchange/frmImpExp.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestGrowWindow.h"
#include "app/shell/DatabaseCommands.h"
#include "platform/db/Database.h"
#include "platform/ui/FileName.h"
#include "platform/db/TestFolder.h"

namespace ruvx {
namespace {

namespace fs = std::filesystem;

using db::Bytes;

// The names in a folder that hold U+FFFD's bytes: files made under a text that lost a name's bytes.
int MadeUnderLostBytes(const std::string& folder) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find("\xEF\xBF\xBD") != std::string::npos) ++found;
  return found;
}

class NamesOfBytes : public GrowWindowTest {
 protected:
  // Removed by its bytes: a name that is no text cannot be named to Qt's own removal.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    GrowWindowTest::TearDown();
  }
  std::string Folder() const { return home_.file("named").toStdString(); }
};

TEST_F(NamesOfBytes, TheFileNamedIsTheFileWrittenOrTheNameIsRefused) {
  fs::create_directories(Folder());
  const std::string sample = Folder() + "/Sample.mdb";
  CopyTemplate(TemplateDatabasePath(), sample);
  const struct {
    const char* what;
    const char* suffix;  // of the file the command writes
    bool existing;       // the command writes over a file there (made first)
    std::function<void(const QString& chosen)> run;  // with the dialog answering `chosen`
  } commands[] = {
      {"Save As", ".RVX", false, [this](const QString&) { window_->SaveDocumentAs(); }},
      {"New", ".mdb", false, [this](const QString&) { window_->CreateAllocationDatabase(); }},
      {"Re-create", ".mdb", true,
       [](const QString&) { RecreateDatabaseCommand(fs::path(TemplateDatabasePath()).parent_path().string()); }},
      {"Compact", ".mdb", true,
       [this](const QString& chosen) {
         window_->InputCell(frmGrow::kDatabaseBox)->setText(chosen);
         window_->CompactOpenDatabase();
       }},
      {"the text export", ".txt", false,
       [&sample](const QString&) {
         frmImpExp& exports = frmImpExp::Open(sample, false);
         exports.TypeImpExp[1]->click();
         exports.Export->click();
         exports.close();
       }},
      {"the workbook export", ".xlsx", false,
       [&sample](const QString&) {
         frmImpExp& exports = frmImpExp::Open(sample, false);
         exports.TypeImpExp[0]->click();
         exports.Export->click();
         exports.close();
       }},
  };
  const struct {
    const char* what;
    std::string name;  // its bytes
    bool text;         // the bytes are text: the file is written
  } names[] = {
      {"bytes that are no text", "bad\xff\xfe" "byte", false},
      {"a lone lead byte", "\xc3", false},
      {"letters beyond ASCII", "B\xc3\xa9tail \xc3\xbc", true},
  };
  int made = 0;
  for (const auto& command : commands) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::string(command.what) + ", " + name.what);
      const std::string path = Folder() + "/" + name.name + std::to_string(++made) + command.suffix;
      if (command.existing) CopyTemplate(TemplateDatabasePath(), path);
      const std::string before = command.existing ? Bytes(path) : std::string();
      const QString chosen = ui::FileNameText(path);
      ui::PromptScript script;
      script.choose(chosen).answer(ui::Answer::Yes);
      command.run(chosen);
      if (name.text) {
        ASSERT_TRUE(fs::exists(path));
        EXPECT_GT(fs::file_size(path), 0u);
        if (std::string(command.suffix) == ".mdb")
          EXPECT_TRUE(db::Database::Open(path, db::Database::Mode::ReadOnly).tableExists("Animal"));
        for (const QString& said : script.messages()) EXPECT_FALSE(said.contains("cannot be named")) << said.toStdString();
      } else {
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0], QString::fromStdString(ui::NotCarriedWhole(chosen)));
        EXPECT_EQ(fs::exists(path), command.existing);
        if (command.existing) EXPECT_TRUE(Bytes(path) == before);
        EXPECT_EQ(MadeUnderLostBytes(Folder()), 0);
      }
    }
  }
  window_->DocumentPath.clear();
}

}  // namespace
}  // namespace ruvx
