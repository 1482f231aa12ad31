// The database run writes through a link only as every write of the program does: in a sticky
// folder that every user may write, another user's link that points at the user's own database
// is refused in words before the engine opens anything, and the database stays as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

QByteArray Checksum(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

TEST(DatabaseRun, AnotherUsersLinkInASharedFolderIsNeverWrittenThrough) {
  constexpr uid_t kFolderOwner = 4242, kAnother = 4343;
  DatabaseRunHarness h;
  QTemporaryDir folder;
  const std::string shared = folder.filePath("shared").toStdString();
  std::filesystem::create_directory(shared);
  if (::chown(shared.c_str(), kFolderOwner, kFolderOwner) != 0)
    GTEST_SKIP() << "links and folders of other users cannot be made here: " << std::strerror(errno);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string own = h.feedlot.path(), link = shared + "/feed.mdb";
  std::filesystem::create_symlink(own, link);
  ASSERT_EQ(::lchown(link.c_str(), kAnother, kAnother), 0);
  const QByteArray before = Checksum(own);
  h.in.Cells[40] = link;
  h.in.AdjustedFinalWeight.databasePath = link;
  h.prompts.answer(ui::Answer::Abort);
  EXPECT_FALSE(h.Run());
  ASSERT_FALSE(h.prompts.messages().empty());
  EXPECT_TRUE(h.prompts.messages()[0].contains(QString::fromStdString(
      "'" + link + "' is another user's link in a folder that every user may write; it was not followed, and "
      "nothing was written")))
      << h.prompts.messages()[0].toStdString();
  EXPECT_EQ(Checksum(own), before);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 0);
  EXPECT_EQ(h.allocations, 0);
  // The user's own link there is followed.
  DatabaseRunHarness again;
  again.in.Cells[40] = link;
  again.in.AdjustedFinalWeight.databasePath = link;
  std::filesystem::remove(link);
  std::filesystem::create_symlink(again.feedlot.path(), link);
  EXPECT_TRUE(again.Run());
  EXPECT_GT(again.count("SELECT Count(*) FROM Projection"), 0);
}

}  // namespace
}  // namespace ruvx
