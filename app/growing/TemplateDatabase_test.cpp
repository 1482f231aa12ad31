#include "app/growing/TemplateDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "app/shell/TestHome.h"
#include "app/shell/UserSettings.h"
#include "platform/db/Database.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

TEST(TemplateDatabase, LiesInTheProgramFolderAndOpensWithoutPassword) {
  ui::QtTestApp();
  std::string path = TemplateDatabasePath();
  EXPECT_EQ(std::filesystem::path(path).filename(), "Default.MDB");
  ASSERT_TRUE(std::filesystem::exists(path)) << "the build makes it beside the program";
  db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d.queryExists("selectpen"));
}

TEST(TemplateDatabase, PasswordIsAPerUserSettingWithNoBuiltInValue) {
  ui::QtTestApp();
  TestHome home;
  EXPECT_EQ(TemplatePassword(), "");
  // Kept in the program's one settings store, beside every other setting.
  UserSettings()->setValue(kTemplatePasswordKey, "s3cret");
  EXPECT_EQ(TemplatePassword(), "s3cret");
}

// Whether a path is the template or named like it: the same file by any path, or the name; a
// copy of the template, which every working database starts as, is not.
TEST(TemplateDatabase, IsTheSameFileByAnyPathOrANameLikeIt) {
  TestHome home;
  const std::filesystem::path folder = home.path().toStdString();
  const std::string templ = (folder / "program" / "Default.MDB").string();
  std::filesystem::create_directories(folder / "program");
  std::filesystem::create_directories(folder / "data");
  {
    QFile t(QString::fromStdString(templ));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("the template");
  }
  std::filesystem::copy_file(templ, folder / "data" / "Copy.mdb");
  std::filesystem::create_symlink(templ, folder / "data" / "Link.mdb");
  std::filesystem::create_hard_link(templ, folder / "data" / "Hard.mdb");
  const std::pair<std::string, bool> cases[] = {
      {templ, true},
      {(folder / "data" / ".." / "program" / "Default.MDB").string(), true},
      {(folder / "data" / "Link.mdb").string(), true},
      {(folder / "data" / "Hard.mdb").string(), true},
      {(folder / "data" / "default.mdb").string(), true},
      {"/any/where/MyDefault.Mdb.old", true},
      {(folder / "data" / "Copy.mdb").string(), false},
      {(folder / "data" / "Missing.mdb").string(), false},
      {"", false},
  };
  for (const auto& [path, refused] : cases) EXPECT_EQ(IsTemplateDatabase(path, templ), refused) << path;
}

}  // namespace
}  // namespace ruvx
