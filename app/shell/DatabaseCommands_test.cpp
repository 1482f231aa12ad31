// File > Recreate MDB and Tools > Compact database, with scripted answers and real SQLite files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/growing/TemplateDatabase.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/TestRowWriter.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/db/TestDamagedFiles.h"
#include "platform/runtime/Error.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

// Gives each test a data folder for its targets and a separate program folder whose template holds
// one known row. The steps keep the real copy but record the password step instead of running it,
// so cleared_ tells whether that step was reached and for which file.
class DatabaseCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    QDir().mkpath(home_.dataFolder());
    program_ = home_.file("program").toStdString();
    QDir().mkpath(QString::fromStdString(program_));
    db::Database t = db::Database::Create(program_ + "/Default.MDB");
    t.execute("CREATE TABLE Owner (OwnerRecord INTEGER PRIMARY KEY, Name TEXT)");
    t.execute("INSERT INTO Owner (Name) VALUES (?)", {rt::Variant("template row")});
    // Closed before any test runs, because the command copies the file's bytes and the tests
    // compare them.
    t.close();
    // Only this step is replaced; steps_.copy remains CopyTemplate, which opens the finished copy
    // once by itself.
    steps_.clearPassword = [this](const std::string& path) { cleared_.push_back(path); };
  }
  // A file that cannot be opened reads as empty, so the tests that expect no file ask
  // QFile::exists instead.
  static QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::string Target(const char* name) { return (home_.dataFolder() + "/" + name).toStdString(); }

  ruvx::TestHome home_;
  std::string program_;
  ruvx::RecreationSteps steps_;
  std::vector<std::string> cleared_;
};

// Uses the default steps, so both the copy and the open for writing that follows it are real.
TEST_F(DatabaseCommands, RecreateWithTheEnginesOwnStepsGivesADatabaseThatOpensWithoutPassword) {
  ui::PromptScript script;
  const std::string target = Target("Feedlot 2.MDB");
  script.choose(QString::fromStdString(target));
  ruvx::RecreateDatabaseCommand(program_);
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database was re-created successfully"});
  db::Database copy = db::Database::Open(target);
  EXPECT_EQ(copy.openRecordSet("SELECT Name FROM Owner").field(0).toText(), "template row");
  // One changed row shows that the copy can be written as well as read.
  EXPECT_EQ(copy.execute("UPDATE Owner SET Name = ?", {rt::Variant("mine")}), 1);
}

TEST_F(DatabaseCommands, RecreateCopiesTheTemplateAndClearsItsPassword) {
  ui::PromptScript script;
  const std::string target = Target("Feedlot 1.MDB");
  script.choose(QString::fromStdString(target));
  // No main window, so no current document: the folder the last file was chosen in.
  const QString lastFolder = ui::LastFolderUsed();
  ruvx::RecreateDatabaseCommand(program_, steps_);
  // The first thing asked is the file dialog. Its filter index counts from 1, so 2 preselects the
  // Access files.
  const ui::FileRequest& asked = script.asked()[0].file;
  EXPECT_EQ(asked.title, "Re-Create Individual Management Database");
  EXPECT_EQ(asked.filter, "All Files (*.*)|*.*|Access Files (*.MDB)|*.MDB");
  EXPECT_EQ(asked.filterIndex, 2);
  EXPECT_EQ(asked.initialFolder, lastFolder);
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database was re-created successfully"});
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  // CopyTemplate has opened the copy for writing by now; equal bytes show that this open changed
  // nothing.
  EXPECT_EQ(Bytes(target), Bytes(program_ + "/Default.MDB"));
  // Exactly one entry: the step ran once, on the copy and not on the template.
  EXPECT_EQ(cleared_, std::vector<std::string>{target});
  db::Database copy = db::Database::Open(target);
  EXPECT_EQ(copy.openRecordSet("SELECT Name FROM Owner").field(0).toText(), "template row");
}

TEST_F(DatabaseCommands, RecreateRefusesTemplateLikeNamesAndStopsOnCancel) {
  // The names differ from the template's in case, by a word before it and by an ending after it.
  // None of them is the template itself, and each is refused.
  for (const char* name : {"default.mdb", "My DEFAULT.MDB", "Default.MDB.bak"}) {
    ui::PromptScript script;
    script.choose(QString::fromStdString(Target(name)));
    ruvx::RecreateDatabaseCommand(program_, steps_);
    EXPECT_EQ(script.messages(), std::vector<QString>{"Default database cannot be re-created"}) << name;
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Target(name)))) << name;
  }
  ui::PromptScript script;
  // An empty choice is how the dialog reports Cancel; the command returns without a message, so
  // the dialog stays the only thing asked.
  script.choose("");
  ruvx::RecreateDatabaseCommand(program_, steps_);
  EXPECT_EQ(script.asked().size(), 1u);
  // The list gathers over the whole test, so this covers the three refused names as well as the
  // cancel.
  EXPECT_TRUE(cleared_.empty());
}

TEST_F(DatabaseCommands, RecreateAsksBeforeReplacingAFile) {
  const std::string target = Target("Pens.MDB");
  {
    // The block closes the file, so that its bytes are written out before the command looks at it.
    QFile f(QString::fromStdString(target));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("user data");
  }
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(target)).answer(ui::Answer::No);
    ruvx::RecreateDatabaseCommand(program_, steps_);
    // Entry 0 is the file dialog, entry 1 the overwrite question.
    const auto& question = script.asked()[1].message;
    EXPECT_EQ(question.text, QString::fromStdString("All data will be lost!\nDo you want to overwrite the file '" +
                                                    target + "' ?"));
    EXPECT_EQ(question.icon, ui::Icon::Critical);
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    // The command passes 1 as the default button, which makes Yes the preset answer.
    EXPECT_EQ(question.defaultAnswer(), ui::Answer::Yes);
    EXPECT_EQ(Bytes(target), "user data");
  }
  ui::PromptScript script;
  script.choose(QString::fromStdString(target)).answer(ui::Answer::Yes);
  ruvx::RecreateDatabaseCommand(program_, steps_);
  EXPECT_EQ(script.messages().back(), "Database was re-created successfully");
  // The replaced file held plain text, not a database, and the copy takes its place all the same.
  EXPECT_EQ(Bytes(target), Bytes(program_ + "/Default.MDB"));
}

// The re-created database goes where the chosen name's link points, the link stays, and a
// link planted where the copy was once written beside it leads nowhere; a file the user may
// not write is refused in words naming it and stays as it was.
TEST_F(DatabaseCommands, RecreateWritesThroughALinkAndRefusesAReadOnlyFile) {
  QDir().mkpath(home_.file("real"));
  const std::string real = home_.file("real/Pens.MDB").toStdString();
  const std::string link = Target("Pens.MDB");
  const std::string victim = home_.file("victim.txt").toStdString();
  {
    QFile f(QString::fromStdString(victim));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
  }
  // The link leads to a file that does not exist yet. The command's existence check follows links,
  // so it asks no overwrite question and the first script needs no answer for one.
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (link + ".part").c_str()), 0);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(link));
    ruvx::RecreateDatabaseCommand(program_, steps_);
    EXPECT_EQ(script.messages().back(), "Database was re-created successfully");
  }
  struct stat about {};
  // lstat looks at the link itself; stat would follow it and report the new database, hiding
  // whether the link was replaced.
  ASSERT_EQ(::lstat(link.c_str(), &about), 0);
  EXPECT_TRUE(S_ISLNK(about.st_mode));
  EXPECT_EQ(Bytes(real), Bytes(program_ + "/Default.MDB"));
  EXPECT_EQ(Bytes(victim), "not a database");

  ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
  const QByteArray before = Bytes(real);
  ui::PromptScript script;
  // The link's target exists now, so the overwrite question comes up and needs a Yes before the
  // copy can be refused.
  script.choose(QString::fromStdString(link)).answer(ui::Answer::Yes);
  ruvx::RecreateDatabaseCommand(program_, steps_);
  // Two names appear: CopyTemplate puts the chosen path in front, and the error it passes on names
  // the file the link leads to.
  EXPECT_EQ(script.messages().back(),
            QString::fromStdString("The template could not be copied to '" + link + "': Path/File access error: '" +
                                   real + "' is read-only (its permissions allow no writing); it was left as it is"));
  EXPECT_EQ(Bytes(real), before);
  // Hidden files are listed too, so that a scratch file with a leading dot would show up beside
  // the database.
  EXPECT_EQ(QDir(home_.file("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"Pens.MDB"});
}

// Three failures share one target, and their order matters: the first leaves no file, the second
// creates a database there, and the third removes it before its own copy.
TEST_F(DatabaseCommands, RecreateFailures) {
  const std::string target = Target("Pens.MDB");
  {  // no template in the program folder: nothing is copied
    ui::PromptScript script;
    script.choose(QString::fromStdString(target));
    ruvx::RecreateDatabaseCommand(home_.file("empty").toStdString(), steps_);
    EXPECT_EQ(script.messages().back(),
              "The DEFAULT.MDB file was not found in '" + home_.file("empty") +
                  "'. The database re-creation will be aborted.");
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
  }
  {  // a target this program holds open is refused before the overwrite question, and left as it was
    db::Database held = db::Database::Create(target);
    held.execute("CREATE TABLE Mine (x INTEGER)");
    const QByteArray before = Bytes(target);
    ui::PromptScript script;
    // The Yes would let the copy go ahead if the question were reached, so the unchanged bytes
    // show that the refusal held.
    script.choose(QString::fromStdString(target)).answer(ui::Answer::Yes);
    ruvx::RecreateDatabaseCommand(program_, steps_);
    EXPECT_EQ(script.messages(), std::vector<QString>{QString::fromStdString(
                                     "'" + target +
                                     "' is a database that a window of the program has open and cannot be written "
                                     "over. Choose another file.")});
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_EQ(Bytes(target), before);
    EXPECT_TRUE(cleared_.empty());
  }
  {  // a template that is not a database: the copy stays, the engine's description is shown
    // The connection of the block above ended with its scope, so the target is no longer in use
    // and can be copied to.
    QFile::remove(QString::fromStdString(target));
    const std::string broken = home_.file("broken").toStdString();
    QDir().mkpath(QString::fromStdString(broken));
    QFile t(QString::fromStdString(broken + "/Default.MDB"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray(4096, 'z'));
    t.close();
    ui::PromptScript script;
    script.choose(QString::fromStdString(target));
    // With the default steps the copy is complete and renamed into place before CopyTemplate first
    // opens it. That open fails, so the error comes too late to keep the target from being
    // written.
    ruvx::RecreateDatabaseCommand(broken);
    ASSERT_EQ(script.messages().size(), 1u);
    // The engine's wording is not fixed here, only that some description is shown and success is
    // not claimed.
    EXPECT_NE(script.messages().back(), "Database was re-created successfully");
    EXPECT_FALSE(script.messages().back().isEmpty());
    EXPECT_EQ(Bytes(target), QByteArray(4096, 'z'));
  }
  EXPECT_EQ(QDir(home_.dataFolder()).entryList(QDir::Files), QStringList{"Pens.MDB"});  // no part file left
}

TEST_F(DatabaseCommands, CompactCommandCompactsTheChosenFile) {
  const std::string path = Target("Pens.MDB");
  {
    // The connection ends with the block; left open, it would keep the compaction from having the
    // file to itself.
    db::Database d = db::Database::Create(path);
    d.execute("CREATE TABLE T (x TEXT)");
    // 200 rows of 500 characters are about 100,000 bytes of text. Deleting them frees pages inside
    // the file without making it smaller, which leaves the compaction something to give back.
    for (int i = 0; i < 200; ++i) d.execute("INSERT INTO T VALUES (?)", {rt::Variant(std::string(500, 'x'))});
    d.execute("DELETE FROM T");
  }
  const qint64 before = QFile(QString::fromStdString(path)).size();
  ui::PromptScript script;
  script.choose(QString::fromStdString(path));
  const QString lastFolder = ui::LastFolderUsed();
  ruvx::CompactDatabaseCommand();
  const auto& asked = script.asked()[0].file;
  EXPECT_EQ(asked.title, "Compact & Repair Database File");
  EXPECT_EQ(asked.filter, "MS Access File (*.MDB)|*.MDB");
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_EQ(asked.initialFolder, lastFolder);
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database compacted successfully"});
  EXPECT_LT(QFile(QString::fromStdString(path)).size(), before);

  ui::PromptScript none;
  // Two choices for two runs, a file that does not exist and a cancel; the command passes over
  // both without a word.
  none.choose(home_.file("missing.MDB")).choose("");
  ruvx::CompactDatabaseCommand();
  ruvx::CompactDatabaseCommand();
  EXPECT_TRUE(none.messages().empty());
}

// Compact & Repair never replaces a database the engine's check finds damaged: each damage of the
// sample feedlot's Animal table is refused in words naming what was found, and the file stays
// byte for byte, with nothing left beside it.
TEST_F(DatabaseCommands, CompactRefusesADamagedDatabaseAndLeavesItByteForByte) {
  const std::string sample = Target("Sample.MDB");
  ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", QString::fromStdString(sample)));
  for (const db::DamagedFile& damaged : db::DamagedCopiesOf(sample, "Animal")) {
    // Names the damage in the output of any check that fails in this round.
    SCOPED_TRACE(damaged.what);
    const std::string path = Target("Damaged.MDB");
    {
      QFile file(QString::fromStdString(path));
      // Each round writes to the same path; truncating keeps the tail of a longer earlier file out
      // of the next one.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    ui::PromptScript script;
    // Abort answers the error message, and the count of one below shows that nothing more was said
    // after it.
    script.choose(QString::fromStdString(path)).answer(ui::Answer::Abort);
    ruvx::CompactDatabaseCommand();
    ASSERT_EQ(script.messages().size(), 1u);
    const QString said = script.messages()[0];
    // This opening differs from the one CompactDatabaseCommand uses for errors it catches, so the
    // compaction itself reported the damage.
    EXPECT_TRUE(said.startsWith("There was an error in the compactation\n   Code: ")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(path))) << said.toStdString();
    EXPECT_FALSE(said.contains("compacted successfully"));
    EXPECT_EQ(db::Bytes(path), damaged.bytes);
    EXPECT_EQ(QDir(home_.dataFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Damaged.MDB", "Sample.MDB"}));
  }
}

// Another copy of the program writes rows while this one compacts the database again and again
// through the menu: each compaction either replaces the file with every committed row in it or
// is refused with its reason; the file keeps its permissions.
TEST_F(DatabaseCommands, CompactionBesideAnotherCopyWritingKeepsEveryCommittedRow) {
  // In the writer's child process the body only writes rows until it is stopped; the compactions
  // and checks below run in the parent alone.
  if (ruvx::test::InRowWriterChild()) return ruvx::test::WriteRowsUntilStopped();
  const std::string path = Target("Shared.MDB");
  // The temporary connection is gone at the end of the statement, so this process holds none of
  // its own when the compactions start.
  db::Database::Create(path).execute("CREATE TABLE Owner (OwnerRecord INTEGER PRIMARY KEY, OwnerName TEXT)");
  // A new file commonly gets 0644, so 0664 tells kept permissions from those of a freshly made
  // replacement.
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  ruvx::test::RowWriter writer(path);
  int compacted = 0;
  for (int round = 0; round < 40; ++round) {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path)).answer(ui::Answer::Abort);
    ruvx::CompactDatabaseCommand();
    const std::vector<QString> messages = script.messages();
    // Each round must end in exactly one message, either success or the refusal checked below;
    // silence would be a failure too.
    ASSERT_EQ(messages.size(), 1u) << "round " << round;
    if (messages[0] == "Database compacted successfully") {
      ++compacted;
    } else {
      // The two blanks before 3045 are meant: one ends the label, the other leads the number's
      // text.
      EXPECT_TRUE(messages[0].contains("Code:  3045\n   Description: Could not use '" + QString::fromStdString(path) +
                                       "'; the file is open in another program."))
          << messages[0].toStdString();
    }
    // Leaves the writer a moment between compactions to commit more rows.
    QThread::msleep(3);
  }
  // The writer is stopped before the database is read, so the list of committed rows is final when
  // the two are compared.
  const std::vector<long> committed = writer.Stop();
  // If every round had been refused, the file would never have been replaced and the row check
  // would say nothing about compaction.
  EXPECT_GT(compacted, 0);
  ruvx::test::ExpectEveryCommittedRow(path, committed);
  struct stat about {};
  ASSERT_EQ(::stat(path.c_str(), &about), 0);
  // The mask drops the file type, which st_mode holds together with the permission bits.
  EXPECT_EQ(about.st_mode & 07777, 0664u);
}

// A name that holds no file (a pipe that no program writes) is refused in words by Re-create,
// New and Compact alike, before anything opens it: nothing waits on the pipe, and it stays.
TEST_F(DatabaseCommands, EveryCommandRefusesANameThatHoldsNoFileInWords) {
  const std::string pipe = Target("Pipe.MDB");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const QString notAFile = QString::fromStdString("Path/File access error: '" + pipe + "' is not a file");
  {
    ui::PromptScript script;
    // The pipe exists under the chosen name, so the overwrite question comes first and is answered
    // with Yes.
    script.choose(QString::fromStdString(pipe)).answer(ui::Answer::Yes);
    ruvx::RecreateDatabaseCommand(program_, steps_);
    EXPECT_EQ(script.messages().back(),
              QString::fromStdString("The template could not be copied to '" + pipe + "': ") + notAFile);
  }
  try {
    // Called directly, without dialog or question, the copy raises its error instead of showing
    // it; the line after it runs only if nothing was raised.
    ruvx::CopyTemplate(program_ + "/Default.MDB", pipe);  // New
    ADD_FAILURE() << "a pipe was written";
  } catch (const rt::Error& e) {
    EXPECT_EQ(QString::fromStdString(e.description()),
              QString::fromStdString("The template could not be copied to '" + pipe + "': ") + notAFile);
  }
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(pipe)).answer(ui::Answer::Abort);
    // The command hands on a name that exists even when it is no file, which is why the compaction
    // gets to refuse the pipe in words rather than the command passing it over in silence.
    ruvx::CompactDatabaseCommand();
    EXPECT_EQ(script.messages(),
              std::vector<QString>{"There was an error in the compactation\n   Code:  75\n   Description: " + notAFile +
                                   "\n   Source: Database"});
  }
  struct stat about {};
  // lstat does not open the pipe, so the check cannot block, and it would notice an ordinary file
  // put in its place.
  ASSERT_EQ(::lstat(pipe.c_str(), &about), 0);
  EXPECT_TRUE(S_ISFIFO(about.st_mode));
  EXPECT_TRUE(cleared_.empty());
}

// A database whose name leaves the engine no room for its journal ("-journal" within the
// system's 255 bytes) is refused by Re-create and Compact in words before it is replaced: it
// stays as it was, with nothing beside it.
TEST_F(DatabaseCommands, ANameTheEngineCannotUseIsRefusedBeforeTheDatabaseIsReplaced) {
  // 251 letters and ".MDB" make 255 bytes, a name the file system still takes; with the 8 bytes of
  // "-journal" it would need 263. The longest usable name is therefore 255 - 8 = 247 bytes, the
  // figure in the message.
  const std::string path = Target((std::string(251, 'n') + ".MDB").c_str());
  // The 8 is again the length of "-journal", added here to the whole path; where the sum passes
  // 512 the test is skipped, since the path and not the name would be too long.
  if (std::filesystem::weakly_canonical(path).string().size() + 8 > 512)
    GTEST_SKIP() << "the temporary folder's path leaves no room for the longest name";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(program_ + "/Default.MDB"), QString::fromStdString(path)));
  const QByteArray before = Bytes(path);
  const std::string tooLong = "Path/File access error: '" + path +
                              "' has a name too long for the journal the database engine keeps beside it (at most "
                              "247 bytes); nothing was written";
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path)).answer(ui::Answer::Yes);
    // Runs with the default steps; the copy refuses the name before it renames anything over the
    // target.
    ruvx::RecreateDatabaseCommand(program_);
    EXPECT_EQ(script.messages().back(),
              QString::fromStdString("The template could not be copied to '" + path + "': " + tooLong));
  }
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path)).answer(ui::Answer::Abort);
    ruvx::CompactDatabaseCommand();
    EXPECT_EQ(script.messages(),
              std::vector<QString>{QString::fromStdString("There was an error in the compactation\n   Code:  75\n"
                                                          "   Description: " + tooLong + "\n   Source: Database")});
  }
  // Compared inside EXPECT_TRUE, so a failure does not print both files in full.
  EXPECT_TRUE(Bytes(path) == before);
  EXPECT_EQ(QDir(home_.dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QString::fromStdString(std::string(251, 'n') + ".MDB")});
}

// The template beside the program is never compacted, whatever path names it: through a link,
// or under a name like its own.
TEST_F(DatabaseCommands, CompactRefusesTheTemplate) {
  // This is the template the program itself finds, not the one the fixture made, because the
  // compact command takes no program folder.
  const std::string templ = ruvx::TemplateDatabasePath();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(templ)));
  const QByteArray before = Bytes(templ);
  // Nothing in the link's name recalls the template, so only the file it leads to can give it
  // away.
  const std::string link = Target("Lot.MDB");
  ASSERT_EQ(::symlink(templ.c_str(), link.c_str()), 0);
  // The opposite case: a separate file with the same content, refused for its name alone.
  const std::string named = Target("My Default.mdb");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(templ), QString::fromStdString(named)));
  for (const std::string& path : {templ, link, named}) {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    ruvx::CompactDatabaseCommand();
    EXPECT_EQ(script.messages(), std::vector<QString>{"Default database cannot be compacted"}) << path;
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  }
  // The template was reached by its own path and through the link, so one comparison covers both
  // attempts.
  EXPECT_TRUE(Bytes(templ) == before);
  EXPECT_TRUE(Bytes(named) == before);
}

TEST_F(DatabaseCommands, MenuItemsRunTheCommands) {
  ruvx::frmRUVX w;
  // A folder without a template makes the re-creation end in a message that is easy to recognise,
  // which proves that the menu item reached the command without any database being made.
  w.programFolder = home_.file("empty").toStdString();
  ui::PromptScript script;
  // The first choice goes to the re-creation, the empty one cancels the compaction.
  script.choose(QString::fromStdString(Target("x.MDB"))).choose("");
  w.mnurecreatemdb->trigger();
  EXPECT_TRUE(script.messages().back().startsWith("The DEFAULT.MDB file was not found in '"));
  w.mnuCompactDatabase->trigger();
  // The cancelled compaction shows no message, so its file dialog is the last thing asked.
  EXPECT_EQ(script.asked().back().file.title, "Compact & Repair Database File");
}

}  // namespace
