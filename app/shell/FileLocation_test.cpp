#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "app/TestChild.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/allocation/TemplateQueries.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramFolder.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/TestFolder.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/TestKillLoop.h"
#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::TestHome;

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Growing,1.0\r\n");
}

QByteArray Bytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program started from a folder whose name holds a byte that is no text: every file it keeps
// beside itself is none, said where it is needed, and no file elsewhere stands in for it (one at
// the file system's root, in the current folder, or in a folder named with the text the name
// shows). Run as a child of the test program, linked or copied into such a folder.
int UnnamedProgramFolderChild(const QStringList&) {
  ui::QtTestApp();
  TestHome home;
  QDir().mkpath(QString::fromStdString(ruvx::DataFolder()));
  std::vector<std::string> faults;
  auto expect = [&faults](bool holds, const std::string& what) {
    if (!holds) faults.push_back(what);
  };
  expect(ruvx::ProgramFolder().empty(), "the program's folder is named: " + ruvx::ProgramFolder());
  for (const char* name : {"Settings.DAT", "Default.MDB", "EarlierQueries.sql", "Help.html"})
    expect(ruvx::FileBesideProgram(name).empty(), std::string("a file beside the program: ") + name);
  expect(ruvx::SettingsFilePath().empty(), "the settings file: " + ruvx::SettingsFilePath());
  expect(ruvx::TemplateDatabasePath().empty(), "the template: " + ruvx::TemplateDatabasePath());
  expect(ruvx::EarlierQueriesPath().empty(), "the earlier queries: " + ruvx::EarlierQueriesPath());

  const QString shown = QCoreApplication::applicationDirPath();
  ruvx::frmRUVX main;
  ruvx::frmGrow* window = nullptr;
  auto said = [&expect](const ui::PromptScript& script, const std::vector<QString>& words, const char* what) {
    expect(script.messages() == words, std::string(what) + ": " +
                                           (script.messages().empty() ? std::string("nothing said")
                                                                      : script.messages().back().toStdString()));
  };
  {
    ui::PromptScript script;
    window = new ruvx::frmGrow(main);
    said(script, {ruvx::kSettingsMissing}, "a window's start");
  }
  {
    for (int k = 0; k < ruvx::kModelSettingsCount; ++k) {
      const ruvx::SettingsCell cell = ruvx::SettingsCellOf(k);
      window->Fg3->SetTextMatrix(cell.row, cell.col, QString::number(ruvx::DeliveredSetting(k)));
    }
    ui::PromptScript script;
    window->Command18->click();
    said(script,
         {ruvx::kSettingsNotWritten + shown + "/Settings.DAT\n" + QString::fromStdString(ruvx::ProgramFolderNotNamed())},
         "Save settings");
  }
  const QString database = QString::fromStdString(ruvx::DataFolder()) + "/Lot.mdb";
  {
    ui::PromptScript script;
    script.choose(database);
    window->CreateAllocationDatabase();
    said(script, {"The DEFAULT.MDB file was not found in '" + shown + "'. The database creation will be aborted."},
         "a new database");
  }
  {
    ui::PromptScript script;
    script.choose(database);
    main.mnurecreatemdb_Click();
    said(script, {"The DEFAULT.MDB file was not found in '" + shown + "'. The database re-creation will be aborted."},
         "Recreate MDB");
  }
  expect(!QFile::exists(database), "a database was made");
  {
    ui::PromptScript script;
    main.mHelpHelp_Click();
    said(script, {QString(ruvx::kNoHelpFile).arg(ruvx::HelpFilePath())}, "Help");
  }
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}

const bool kUnnamedProgramFolderChild = ruvx::test::RegisterChild("UnnamedProgramFolder", UnnamedProgramFolderChild);

TEST(ProgramFolder, AFolderWhoseNameIsNoTextHoldsNoFileBesideTheProgramAndNoneElsewhereStandsIn) {
  ui::QtTestApp();
  ruvx::test::TestChild child;
  namespace fs = std::filesystem;
  const fs::path top = child.tempPath().toStdString();
  // The program's own folder, a folder named as its name is shown, and the current folder: each
  // holds the program's files, and none but the first may be read or written.
  const fs::path own = top / "Bovalyx \xFF", shownName = top / "Bovalyx \xEF\xBF\xBD", current = top / "current";
  const char* const files[] = {"Settings.DAT", "Default.MDB", "EarlierQueries.sql", "Help.html"};
  const fs::path shipped = QCoreApplication::applicationDirPath().toStdString();
  for (const fs::path& folder : {own, shownName, current}) {
    fs::create_directories(folder);
    for (const char* name : files) fs::copy_file(shipped / name, folder / name);
  }
  std::map<fs::path, std::string> before;
  for (const fs::path& folder : {shownName, current})
    for (const char* name : files) before[folder / name] = db::Bytes((folder / name).string());
  const bool rootSettings = fs::exists("/Settings.DAT");
  // The program is started by a link of a text name: the system names it by its own folder.
  const fs::path program = own / "tests";
  std::error_code linked;
  fs::create_hard_link(ruvx::test::TestProgramPath().toStdString(), program, linked);
  if (linked) fs::copy_file(ruvx::test::TestProgramPath().toStdString(), program);
  fs::create_symlink(program, top / "started");
  child.process.setWorkingDirectory(QString::fromStdString(current.string()));
  child.process.start(QString::fromStdString((top / "started").string()), {"--ruvx-child=UnnamedProgramFolder"});
  ASSERT_TRUE(child.process.waitForFinished(ruvx::test::kHangGuardMs));
  EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.process.exitCode(), 0) << child.process.readAllStandardOutput().toStdString()
                                         << child.process.readAllStandardError().toStdString();
  for (const auto& [path, bytes] : before) EXPECT_EQ(db::Bytes(path.string()), bytes) << path;
  EXPECT_EQ(std::distance(fs::directory_iterator(current), fs::directory_iterator()), 4) << "nothing new is written";
  if (!rootSettings) {
    EXPECT_FALSE(fs::exists("/Settings.DAT"));
    std::error_code ignored;
    fs::remove("/Settings.DAT", ignored);
  }
  std::error_code ignored;
  fs::remove_all(top / "Bovalyx \xFF", ignored);  // by its bytes, which Qt's removal cannot name
}

// A file dialog starts in the document's folder, else where the last file was chosen, else in
// the data folder; a folder that is gone is passed over.
TEST(DialogStartFolder, DocumentThenLastFolderUsedThenDataFolder) {
  ui::QtTestApp();
  TestHome home;
  const QString documents = home.file("Pens/North");
  const QString chosen = home.file("Chosen");
  QDir().mkpath(documents);
  QDir().mkpath(chosen);
  EXPECT_EQ(ruvx::DialogStartFolder((documents + "/Pen7.RVX").toStdString()), documents.toStdString());
  {
    ui::PromptScript script;
    script.choose(chosen + "/Feedlot.mdb");
    ui::FileDialog(ui::FileRequest{});
  }
  EXPECT_EQ(ui::LastFolderUsed(), chosen);
  for (const std::string& document : {std::string(), std::string("Pen7.RVX"), home.file("Gone/Pen7.RVX").toStdString()})
    EXPECT_EQ(ruvx::DialogStartFolder(document), chosen.toStdString()) << document;
  QDir(chosen).removeRecursively();
  EXPECT_EQ(ruvx::DialogStartFolder(""), ruvx::DataFolder());
}

TEST(FileExistsOrFind, TestsAndFindsMovedFilesUnderTheDataFolder) {
  ui::QtTestApp();
  TestHome home;
  const QString data = home.dataFolder();
  Touch(data + "/Pens 2024/North/Pen7.RVX");
  std::string err;

  std::string present = (data + "/Pens 2024/North/Pen7.RVX").toStdString();
  for (bool search : {false, true}) {
    std::string path = present;
    EXPECT_TRUE(ruvx::FileExistsOrFind(path, search, err));
    EXPECT_EQ(path, present);
  }

  // Moved within the data folder: found by name (any letter case) only with the tree search.
  const std::string remembered = (data + "/Pens 2023/pen7.rvx").toStdString();
  std::string path = remembered;
  EXPECT_FALSE(ruvx::FileExistsOrFind(path, false, err));
  EXPECT_EQ(path, remembered);
  EXPECT_TRUE(ruvx::FileExistsOrFind(path, true, err));
  EXPECT_EQ(path, present);

  // A path written on another system with "\" is searched by its file name too.
  path = "C:\\Users\\ana\\Documents\\KELO\\RUVX Files\\Pen7.RVX";
  EXPECT_TRUE(ruvx::FileExistsOrFind(path, true, err));
  EXPECT_EQ(path, present);
  // And a relative one with "\" that exists in its "/" form is read so. The working folder goes
  // back to what it was before the home folder is removed, for the tests after this one.
  const QString working = QDir::currentPath();
  QDir::setCurrent(data);
  path = "Pens 2024\\North\\Pen7.RVX";
  EXPECT_TRUE(ruvx::FileExistsOrFind(path, false, err));
  EXPECT_EQ(path, "Pens 2024/North/Pen7.RVX");
  QDir::setCurrent(working);

  path = (data + "/Nowhere.RVX").toStdString();
  EXPECT_FALSE(ruvx::FileExistsOrFind(path, true, err));
  path = "";
  err = "";
  EXPECT_FALSE(ruvx::FileExistsOrFind(path, true, err));
  EXPECT_EQ(err, "");
  // A folder is no file.
  path = data.toStdString();
  EXPECT_FALSE(ruvx::FileExistsOrFind(path, false, err));
}

class Compaction : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    path_ = home_.file("Feedlot.MDB").toStdString();
    db::Database d = db::Database::Create(path_);
    d.execute("CREATE TABLE Animal (AnimalID INTEGER PRIMARY KEY, Tag TEXT)");
    d.execute("BEGIN");
    for (int i = 0; i < 300; ++i) d.execute("INSERT INTO Animal (Tag) VALUES (?)", {std::string(100, 'x')});
    d.execute("COMMIT");
    d.execute("DELETE FROM Animal WHERE AnimalID > 5");
    d.close();
    original_ = Bytes(path_);
  }
  // Copies of the database left in its folder: a compaction leaves none, whatever its outcome.
  QStringList copies() const {
    return QDir(home_.path()).entryList({".Feedlot.MDB.*"}, QDir::Files | QDir::Hidden);
  }
  bool originalIntact() const { return Bytes(path_) == original_ && copies().isEmpty(); }

  TestHome home_;
  std::string path_;
  QByteArray original_;
};

TEST_F(Compaction, ReplacesTheDatabaseWithItsCompactedCopy) {
  ui::PromptScript script;
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, true, false));
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database compacted successfully"});
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  EXPECT_LT(Bytes(path_).size(), original_.size());
  EXPECT_TRUE(copies().isEmpty());
  EXPECT_EQ(db::Database::Open(path_).openRecordSet("SELECT COUNT(*) FROM Animal").field(0).toDouble(), 5);
  // Silent: no message.
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, false, true));
  EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(Compaction, MissingDatabase) {
  ui::PromptScript script;
  EXPECT_FALSE(ruvx::CompactDatabaseFile(home_.file("None.MDB").toStdString(), true, false));
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database not found"});
  EXPECT_FALSE(ruvx::CompactDatabaseFile("", false, false));
  EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(Compaction, AFailedRenameLeavesTheOriginalIntact) {
  ruvx::CompactionSteps failing;
  int attempts = 0;
  failing.replace = [&](const std::string&, const std::string&) {
    ++attempts;
    rt::Raise(rt::kPathFileAccess, "Database");
  };
  {
    ui::PromptScript script;
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, false, true, failing));  // silent: no box
    EXPECT_TRUE(script.asked().empty());
    EXPECT_TRUE(originalIntact());
  }
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Retry).answer(ui::Answer::Abort);
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, true, false, failing));
    EXPECT_EQ(attempts, 3);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.last().message.text,
              "There was an error in the compactation\n   Code:  75\n   Description: Path/File access error\n"
              "   Source: Database");
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::AbortRetryIgnore);
    EXPECT_TRUE(originalIntact());
  }
  {
    // Ignore gives no success where the database was not replaced.
    ui::PromptScript script;
    script.answer(ui::Answer::Ignore);
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, true, false, failing));
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(originalIntact());
  }
}

TEST_F(Compaction, RetryRepeatsTheFailedStep) {
  ruvx::CompactionSteps flaky;
  int attempts = 0;
  flaky.replace = [&](const std::string& copy, const std::string& target) {
    if (++attempts == 1) rt::Raise(rt::kPathFileAccess, "Database");
    db::ReplaceFile(copy, target);
  };
  ui::PromptScript script;
  script.answer(ui::Answer::Retry);
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, true, false, flaky));
  EXPECT_EQ(script.messages().back(), "Database compacted successfully");
  EXPECT_LT(Bytes(path_).size(), original_.size());
}

TEST_F(Compaction, ADatabaseInUseStopsItAndAFailedCompactionLeavesNoCopy) {
  {
    db::Database open = db::Database::Open(path_);  // as a table window holds it
    ui::PromptScript script;
    script.answer(ui::Answer::Retry).answer(ui::Answer::Abort);
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, true, false));
    EXPECT_TRUE(script.last().message.text.startsWith("There was an error in the compactation\n   Code:  3045"));
    EXPECT_EQ(script.asked().size(), 2u);
  }
  EXPECT_TRUE(originalIntact());
  {
    ruvx::CompactionSteps failing;
    failing.compact = [](const std::string&, const std::string& copy) {
      std::ofstream(copy) << "half a copy";
      rt::Raise(3000, "Database", "disk I/O error");
    };
    ui::PromptScript script;
    script.answer(ui::Answer::Ignore);  // an ignored failed compaction leaves the source in place
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, true, false, failing));
    EXPECT_TRUE(originalIntact());
    EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, false, true, failing));
    EXPECT_TRUE(originalIntact());
  }
}

// Through a link, the file the link names is compacted and the link stays a link: rows written
// through the link afterwards go to the database itself.
TEST_F(Compaction, ThroughALinkTheFileItNamesIsCompactedAndTheLinkStays) {
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  QDir().mkpath(home_.file("link"));
  const std::string link = home_.file("link/Feedlot.MDB").toStdString();
  std::filesystem::create_symlink("../Feedlot.MDB", link);
  ui::PromptScript script;
  EXPECT_TRUE(ruvx::CompactDatabaseFile(link, true, false));
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database compacted successfully"});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_LT(Bytes(path_).size(), original_.size());
  EXPECT_EQ(std::filesystem::status(path_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  db::Database::Open(link).execute("INSERT INTO Animal (Tag) VALUES ('after')");
  EXPECT_EQ(db::Database::Open(path_).openRecordSet("SELECT COUNT(*) FROM Animal").field(0).toDouble(), 6);
  EXPECT_TRUE(copies().isEmpty());
  EXPECT_TRUE(QDir(home_.file("link")).entryList(QDir::Files | QDir::Hidden | QDir::System).contains("Feedlot.MDB"));
  EXPECT_EQ(QDir(home_.file("link")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

// A database the user marked read-only is left as it is, and the box says so, naming it.
TEST_F(Compaction, ADatabaseTheUserMayNotWriteIsRefusedInWords) {
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ui::PromptScript script;
  script.answer(ui::Answer::Abort);
  EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, true, false));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.last().message.text,
            QString::fromStdString("There was an error in the compactation\n   Code:  75\n   Description: Path/File access "
                                   "error: '" + path_ + "' is read-only (its permissions allow no writing); it was "
                                   "left as it is\n   Source: Database"));
  EXPECT_FALSE(ruvx::CompactDatabaseFile(path_, false, true));
  EXPECT_TRUE(originalIntact());
  EXPECT_EQ(std::filesystem::status(path_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// A program killed while it wrote leaves the engine's journal beside the database: the
// compaction lets the engine roll it back, as any use of the database would, and compacts what
// was committed.
TEST_F(Compaction, AfterAnInterruptedWriteTheJournalIsRolledBackAndTheDatabaseCompacted) {
  const std::string live = home_.file("Live.MDB").toStdString();
  {
    db::Database d = db::Database::Open(path_);
    d.execute("CREATE TABLE Period (PeriodID INTEGER PRIMARY KEY, Notes TEXT)");
    d.execute("BEGIN");
    for (int i = 0; i < 4000; ++i) d.execute("INSERT INTO Period (Notes) VALUES (?)", {std::string(1000, 'p')});
    d.execute("COMMIT");
  }
  std::filesystem::copy_file(path_, live);
  {
    // The files of a writer cut short: copied while its transaction is under way, after it
    // began to write the database itself (a change larger than the engine's cache).
    db::Database writer = db::Database::Open(live);
    writer.execute("BEGIN");
    writer.execute("UPDATE Animal SET Tag = 'never committed'");
    writer.execute("UPDATE Period SET Notes = ?", {std::string(1000, 'n')});
    std::filesystem::remove(path_);
    std::filesystem::copy_file(live, path_);
    std::filesystem::copy_file(live + "-journal", path_ + "-journal");
    writer.execute("ROLLBACK");
  }
  EXPECT_NE(rt::ErrorOf([&] { db::Database::Open(path_, db::Database::Mode::ReadOnly); }), 0)
      << "a connection that may only read cannot take the journal back";
  ui::PromptScript script;
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, true, false));
  EXPECT_EQ(script.messages(), std::vector<QString>{"Database compacted successfully"});
  EXPECT_FALSE(std::filesystem::exists(path_ + "-journal"));
  db::Database d = db::Database::Open(path_, db::Database::Mode::ReadOnly);
  EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Animal WHERE Tag = ?", {std::string(100, 'x')}).field(0).toDouble(), 5);
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Period WHERE Notes = ?", {std::string(1000, 'p')}).field(0).toDouble(), 4000);
  EXPECT_TRUE(copies().isEmpty());
}

// A compaction that runs out of room names the database and the system's reason.
TEST_F(Compaction, ARefusalForWantOfRoomNamesTheDatabaseAndTheReason) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 2048;  // a file-size limit fails the copy part-way, as a full disk does
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ui::PromptScript script;
  script.answer(ui::Answer::Abort);
  const bool compacted = ruvx::CompactDatabaseFile(path_, true, false);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(compacted);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.last().message.text.contains("   Description: '" + QString::fromStdString(path_) + "' could not be compacted: "))
      << script.last().message.text.toStdString();
  EXPECT_TRUE(script.last().message.text.contains("(File too large)")) << script.last().message.text.toStdString();
  EXPECT_TRUE(originalIntact());
}

// Passes a kill point every few thousand operations of the engine's statements, so that kills
// land inside the copy the engine writes as well.
class KillPointsInStatements : public db::StatementWatch {
 public:
  bool Cancel(double) override {
    ruvx::test::KillPoint();
    return false;
  }
};

// The compaction is cut short at every point of its steps, one after the other, in runs killed
// where the child stopped: no kill depends on how fast the machine is.
TEST_F(Compaction, KilledAtAnyMomentTheDatabaseStaysWholeAndALaterCompactionWorks) {
  if (ruvx::test::InKillLoopChild()) {
    static KillPointsInStatements watch;
    db::SetStatementWatch(&watch);
    ruvx::CompactionSteps steps;
    steps.compact = [](const std::string& source, const std::string& copy) {
      ruvx::test::KillPoint();  // the copy made, empty
      db::CompactInto(source, copy);
      ruvx::test::KillPoint();  // the copy whole, not yet in place
    };
    steps.replace = [](const std::string& copy, const std::string& target) {
      db::ReplaceFile(copy, target);
      ruvx::test::KillPoint();  // the copy in place
    };
    ruvx::test::SaveForever([&](long) { ruvx::CompactDatabaseFile(ruvx::test::KillLoopFile(), false, true, steps); });
  }
  // Rows enough that the engine passes a dozen kill points while it writes the copy.
  {
    db::Database d = db::Database::Open(path_);
    d.execute("CREATE TABLE Period (PeriodID INTEGER PRIMARY KEY, Notes TEXT)");
    d.execute("BEGIN");
    for (int i = 0; i < 30000; ++i) d.execute("INSERT INTO Period (Notes) VALUES (?)", {std::string(20, 'p')});
    d.execute("COMMIT");
  }
  int cutShort = 0;
  ruvx::test::RunKillLoopAtPoints(path_, 30, [&](int run) {
    db::Database d = db::Database::Open(path_, db::Database::Mode::ReadOnly);
    EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok") << "run " << run;
    EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Period").field(0).toDouble(), 30000) << "run " << run;
    EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Animal").field(0).toDouble(), 5) << "run " << run;
    QStringList left = copies();
    left.removeIf([](const QString& name) { return name.endsWith("-journal"); });  // the engine's, beside the copy
    EXPECT_LE(left.size(), 1) << "run " << run << ": only the copy of the compaction just killed";
    if (!left.isEmpty()) ++cutShort;
  });
  EXPECT_GE(cutShort, 10) << "most kills cut a compaction short while its copy was there";
  ui::PromptScript script;
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, false, true));
  EXPECT_TRUE(script.asked().empty());
  EXPECT_TRUE(copies().isEmpty());
}

TEST_F(Compaction, TheRemainsOfAnInterruptedCompactionAreRemovedByTheNext) {
  // What a compaction killed part-way leaves behind: its copy, half written, and the engine's
  // journal beside it; and one that a live compaction holds, as another copy of the program
  // writing it right now would.
  std::string killed, live;
  int fd = rt::NewFileBeside(path_, killed);
  ASSERT_GE(fd, 0);
  ::close(fd);
  QFile half(QString::fromStdString(killed));
  ASSERT_TRUE(half.open(QIODevice::WriteOnly));
  half.write(original_.left(1000));
  half.close();
  Touch(QString::fromStdString(killed + "-journal"));
  const int held = rt::NewFileBeside(path_, live);
  ASSERT_GE(held, 0);
  // Files of the user's, some of them named as scratch files of other programs or of earlier
  // versions of this one were: no file proves to be a leftover by its name alone.
  const QStringList users{"CompactedDB.MDB",         ".Feedlot.MDB.k3Jx9Q",     "..Feedlot.MDB.k3Jx9Q.Lp02xZ",
                          ".Feedlot.MDB.k3Jx9",      ".Feedlot.MDB.k3Jx9Q.bak", ".Other.MDB.k3Jx9Q",
                          "Feedlot.MDB.k3Jx9Q",      ".Feedlot.MDB.backup",     ".Feedlot.MDB.ruvx-k3Jx9Q-0000"};
  for (const QString& name : users) Touch(home_.file(name));
  ui::PromptScript script;
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, false, true));
  EXPECT_TRUE(ruvx::CompactDatabaseFile(path_, false, true));
  EXPECT_TRUE(script.asked().empty());
  EXPECT_LT(Bytes(path_).size(), original_.size());
  QStringList expected = users;
  expected << "Feedlot.MDB" << QString::fromStdString(std::filesystem::path(live).filename().string());
  expected.sort();
  QStringList left = QDir(home_.path()).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  EXPECT_EQ(left, expected);
  ::close(held);
}

}  // namespace
