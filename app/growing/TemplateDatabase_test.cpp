#include "app/growing/TemplateDatabase.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ruvx
