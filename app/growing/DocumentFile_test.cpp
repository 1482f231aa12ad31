/*
 * Checks that a growing document survives being written and read back, that older or damaged texts
 * stop or skip where they should, and that saving to disk never harms what is already there. Most
 * tests start from FullDocument, turn it into text with DocumentText, and either read that text
 * back at once or first cut it into lines with Lines, change some by index and join them again.
 * Line index is record number minus 1 up to record 25; the period blocks follow, and the tail
 * records start after them. The disk tests work in temporary folders of their own.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "app/growing/DocumentFile.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/SafeFile.h"

namespace {

using namespace ruvx;

constexpr DocumentVersion kCurrent{1, 0, 30};

// Every record set to a value of its own: texts "r<n>", checks alternating, wholes n, options
// by parity; two periods of three feed feedSlots.
DocumentData FullDocument() {
  // The setters fill only the member that belongs to a record's kind, so the other two keep their
  // defaults. Flags are true where the record number divides by 3: record 6 true, record 7 false.
  DocumentData d;
  for (const auto* table : {&HeadRecords(), &TailRecords()}) {
    for (const RecordSpec& spec : *table) {
      switch (spec.kind) {
        case FieldKind::Text: d.setText(spec.number, "r" + std::to_string(spec.number)); break;
        case FieldKind::Check: d.setWhole(spec.number, spec.number % 2); break;
        case FieldKind::Whole: d.setWhole(spec.number, spec.number); break;
        case FieldKind::Option:
        case FieldKind::Flag: d.setFlag(spec.number, spec.number % 3 == 0); break;
      }
    }
  }
  // Records 13 and 25 say how many blocks there are and how many feed lines each has, so they must
  // agree with the two periods and three feeds built below; the "r13" set by the loop would not
  // read as a count.
  d.setText(13, "2");
  d.setWhole(8, 2);
  d.setWhole(25, 3);
  // The comma stands inside the quotes, so a reader that splits at every comma would break this
  // record and shift all that follow.
  d.setText(30, "C:\\Data, with comma\\Env.Dat");
  for (int p = 1; p <= 2; ++p) {
    PeriodBlock b;
    b.number = p;
    b.days = 30 * p;
    b.me = 2.85 + p / 10.0;
    b.dietCost = 0.21;
    b.animals = 100 - p;
    b.rdmi = 100;
    b.bcs = 5;
    b.activity = 1.1;
    b.hideCode = 2;
    // The name with a comma checks quoting within a line of three fields, and the empty third slot
    // checks that an unused slot still takes up a line.
    b.feeds = {{"Corn", "65", "0.18"}, {"Hay, alfalfa", "35", "0.12"}, {"", "", ""}};
    d.periods.push_back(b);
  }
  return d;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only the pair CR LF ends a line. The last piece is not collected, so text without a final CR
  // LF leaves start short of the end and fails the check below.
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "nothing after the last record";
  return lines;
}

// The file an older program wrote: the current text without the records `version` lacks (and
// without records 2 to 4 for a version-less file).
std::string OlderText(const DocumentData& d, const DocumentVersion& version, bool versioned) {
  std::vector<std::string> lines = Lines(DocumentText(d, version));
  std::set<size_t> drop;
  // These are line indexes, not record numbers: 1, 2 and 3 are records 2 to 4, the version. The
  // walk starts at index 4, which is record 5.
  if (!versioned) drop = {1, 2, 3};
  size_t at = 4;
  auto walk = [&](const std::vector<RecordSpec>& table) {
    for (const RecordSpec& spec : table) {
      // Versions compare by major, then minor, then revision. Indexes are gathered against the
      // full text and dropped in one pass at the end, so a dropped line never shifts the ones
      // still to be judged.
      if (version < spec.from) drop.insert(at);
      ++at;
    }
  };
  walk(HeadRecords());
  // Steps over the period blocks, which no version drops: each has three lines and one per feed
  // slot. For FullDocument that is 2 * (3 + 3) = 12 lines, so the walk goes from index 25 to 37,
  // where record 26 stands.
  at += d.periods.size() * (3 + static_cast<size_t>(d.whole(25)));
  walk(TailRecords());
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!drop.count(i)) out += lines[i] + "\r\n";
  return out;
}

TEST(DocumentFile, EveryFieldSurvivesARoundTrip) {
  const DocumentData d = FullDocument();
  const DocumentReading r = ReadDocumentText(DocumentText(d, kCurrent));
  ASSERT_FALSE(r.error) << r.error->description();
  EXPECT_FALSE(r.notGrowing);
  EXPECT_TRUE(r.versioned);
  EXPECT_EQ(r.data.version, kCurrent);
  EXPECT_EQ(r.periodCount, 2);
  ASSERT_EQ(r.data.records.size(), 146u);  // records 5 to 150
  // All three members are compared for each record, whatever its kind, so a value that landed in
  // the wrong member would show as well as a wrong value.
  for (const auto& [n, v] : d.records) {
    SCOPED_TRACE(n);
    EXPECT_EQ(r.data.text(n), v.text);
    EXPECT_EQ(r.data.whole(n), v.whole);
    EXPECT_EQ(r.data.flag(n), v.flag);
  }
  ASSERT_EQ(r.data.periods.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const PeriodBlock &a = d.periods[i], &b = r.data.periods[i];
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(b.days, a.days);
    // This value is 2.85 plus a tenth or two and need not be the exact double that its written
    // digits give back, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(b.me, a.me);
    EXPECT_EQ(b.dietCost, a.dietCost);
    EXPECT_EQ(b.animals, a.animals);
    EXPECT_EQ(b.rdmi, a.rdmi);
    EXPECT_EQ(b.bcs, a.bcs);
    EXPECT_EQ(b.activity, a.activity);
    EXPECT_EQ(b.hideCode, a.hideCode);
    EXPECT_EQ(b.feeds, a.feeds);
  }
}

// Texts go between the window and the file as the document's 8-bit characters: every byte a
// text read from a file can hold comes back as it was, and a text the document cannot hold is
// refused with the reason, never written with another character in its place.
TEST(DocumentFile, TextsAreTheDocumentsEightBitCharactersOrRefused) {
  // Holds the 252 byte values from 1 to 255 that are left without the quote, CR and LF, the three
  // that the format cannot write inside a text.
  std::string every;
  for (int b = 1; b < 256; ++b)
    if (b != '"' && b != '\r' && b != '\n') every.push_back(static_cast<char>(b));
  std::string bytes, fault;
  ASSERT_TRUE(ruvx::DocumentBytesOfText(ruvx::TextOfDocumentBytes(every), bytes, fault));
  EXPECT_EQ(bytes, every);
  ASSERT_TRUE(ruvx::DocumentBytesOfText(QString::fromUtf8("gw São"), bytes, fault));
  EXPECT_EQ(bytes, "gw S\xe3o");

  // The second case lies beyond the 16-bit range, so a QString holds it as two units; the fault
  // must show the whole character and not half of it.
  const struct {
    const char* text;  // UTF-8
    const char* fault;
  } refused[] = {
      {"gw Ферма", "the document keeps 8-bit characters only, and 'Ф' is not one of them"},
      {"pen \xF0\x9F\x90\x84", "the document keeps 8-bit characters only, and '\xF0\x9F\x90\x84' is not one of them"},
      {"Pen \"12\"", "the document cannot keep a double quote in a text"},
      {"two\r\nlines", "the document cannot keep a line break in a text"},
  };
  for (const auto& r : refused) {
    // Set anew for each case, to show that a refusal leaves the caller's bytes alone while the
    // fault is overwritten.
    bytes = "kept";
    EXPECT_FALSE(ruvx::DocumentBytesOfText(QString::fromUtf8(r.text), bytes, fault)) << r.text;
    EXPECT_EQ(fault, r.fault);
    EXPECT_EQ(bytes, "kept");
  }

  // The period count is written as a text that must read back as one.
  for (const char* count : {"", "3", "15", "2.5"}) EXPECT_EQ(ruvx::PeriodCountFault(count), "") << count;
  // The count is read as "0" followed by the text. An empty text gives "0" and passes, while " 3"
  // gives "0 3", which is no number. "16" does read as a number and fails only on the upper limit
  // of 15.
  EXPECT_EQ(ruvx::PeriodCountFault(" 3"), "which the document cannot read back as a number of periods");
  EXPECT_EQ(ruvx::PeriodCountFault("three"), "which the document cannot read back as a number of periods");
  EXPECT_EQ(ruvx::PeriodCountFault("16"), "which is not a number of periods from 0 to 15");
}

TEST(DocumentFile, SmallDocumentHasItsExactText) {
  DocumentData d;
  d.setText(5, "");
  d.setFlag(6, true);
  d.setFlag(7, true);
  d.setWhole(8, 1);
  d.setText(9, "Pen 4");
  d.setText(13, "1");
  d.setWhole(16, 1);
  d.setWhole(25, 1);
  PeriodBlock b;
  b.number = 1;
  b.days = 56;
  b.me = 2.9;
  // A cost this small is written with an exponent, and the expected line fixes its form as
  // 1.5E-20, with a capital E and a point.
  b.dietCost = 1.5e-20;
  b.animals = 120;
  b.rdmi = 100;
  b.bcs = 5;
  b.activity = 1.1;
  b.hideCode = 2;
  b.feeds = {{"Corn \"dry\"", "80", "0.2"}};
  d.periods.push_back(b);
  d.setFlag(27, true);
  const std::vector<std::string> lines = Lines(DocumentText(d, kCurrent));
  // 150 records, plus one block of three lines and one feed line. Records never set here still
  // take their line, as an empty text, 0 or #FALSE#.
  ASSERT_EQ(lines.size(), 150u + 4u);
  const std::vector<std::string> head{
      "\"Growing\"", "1", "0", "30", "\"\"", "#TRUE#", "#TRUE#", "1", "\"Pen 4\"", "\"\"", "\"\"", "\"\"",
      "\"1\"", "#FALSE#", "#FALSE#", "1", "0", "\"\"", "0", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "1",
      // the period block: a double quote in a text is written as a single quote
      "1", "56,2.9,1.5E-20,120,100", "5,1.1,2", "\"Corn 'dry'\",\"80\",\"0.2\"",
      // records 26 to 28
      "0", "#TRUE#", "#FALSE#"};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  EXPECT_EQ(lines.back(), "#FALSE#");  // record 150
}

TEST(DocumentFile, RecordCountFollowsPeriodsAndFeedSlots) {
  for (int feedSlots : {2, 3}) {
    DocumentData d;
    d.setText(13, "5");
    d.setWhole(25, feedSlots);
    for (int p = 1; p <= 5; ++p) {
      PeriodBlock block;
      block.number = p;
      d.periods.push_back(block);
    }
    // The blocks hold no feeds, yet record 25 still decides how many feed lines each one gets: 150
    // + 5 * (3 + 2) = 175 lines for two slots and 150 + 5 * (3 + 3) = 180 for three.
    EXPECT_EQ(Lines(DocumentText(d, kCurrent)).size(), feedSlots == 2 ? 175u : 180u);
  }
}

TEST(DocumentFile, OlderVersionsHoldOnlyTheirRecords) {
  struct Case {
    DocumentVersion version;
    bool versioned;
    std::set<int> absent;
  };
  const std::set<int> missingIn69{8,  9,  17, 19, 24, 26, 27, 28, 34, 36, 94, 95, 96, 97, 98, 99, 100, 101, 102,
                                  103, 104, 120, 125, 132, 136, 137, 138, 143, 144, 145, 146, 147, 148, 149, 150};
  // Each case lists the records its version must lack. Records 145 and 146 are missing at 0.0.84
  // but present at 1.0.9, and from 1.0.13 on nothing is missing. The last case is newer than the
  // version written here and must still read in full.
  const std::vector<Case> cases{
      {{0, 0, 69}, false, missingIn69},
      {{0, 0, 84}, true, {136, 137, 145, 146, 147}},
      {{1, 0, 9}, true, {136, 137, 147}},
      {{1, 0, 13}, true, {}},
      {{1, 0, 31}, true, {}},
  };
  const DocumentData d = FullDocument();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor) + "." +
                 std::to_string(c.version.revision));
    const DocumentReading r = ReadDocumentText(OlderText(d, c.version, c.versioned));
    ASSERT_FALSE(r.error) << r.error->description();
    EXPECT_EQ(r.versioned, c.versioned);
    EXPECT_EQ(r.data.version, c.version);
    for (int n = 5; n <= 150; ++n) {
      EXPECT_EQ(r.data.has(n), !c.absent.count(n)) << "record " << n;
      if (r.data.has(n)) {
        // Texts carry their own record number, so a reading that slipped by one record would show
        // a neighbour's text here.
        EXPECT_EQ(r.data.text(n), d.text(n)) << "record " << n;
      }
    }
    EXPECT_EQ(r.data.text(30), "C:\\Data, with comma\\Env.Dat");
    ASSERT_EQ(r.data.periods.size(), 2u);
    EXPECT_EQ(r.data.periods[1].feeds[1][0], "Hay, alfalfa");
  }
}

TEST(DocumentFile, FirstFieldMustBeGrowingInThatCase) {
  EXPECT_TRUE(ReadDocumentText("\"GROWING\"\r\n1\r\n").notGrowing);
  EXPECT_TRUE(ReadDocumentText("\"growing\"\r\n").notGrowing);
  EXPECT_TRUE(ReadDocumentText("\"Environment\",1\r\n").notGrowing);
  // The kind is right but nothing follows it, so this is a growing document that ends too early:
  // error 62, not notGrowing.
  const DocumentReading r = ReadDocumentText("\"Growing\"\r\n");
  EXPECT_FALSE(r.notGrowing);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number(), 62);
}

TEST(DocumentFile, DamagedFilesStopWithTheirErrorKeepingWhatWasRead) {
  const std::string good = DocumentText(FullDocument(), kCurrent);
  struct Case {
    const char* name;
    std::string text;
    int error;
    int lastRecord;  // the last record read before the error (0: none past the version)
  };
  std::vector<std::string> lines = Lines(good);
  auto join = [](const std::vector<std::string>& ls, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < ls.size(); ++i) out += ls[i] + "\r\n";
    return out;
  };
  std::vector<std::string> wrongKind = lines;
  wrongKind[7] = "\"two\"";  // record 8, the gender, as a text
  std::vector<std::string> periodAbove = lines;
  periodAbove[25] = "3";  // first block's number, above the count of 2
  // The count is raised to 16 as well, so block number 16 is within the count and only the limit
  // of 15 can refuse it.
  std::vector<std::string> periodAbove15 = lines;
  periodAbove15[12] = "\"16\"";
  periodAbove15[25] = "16";
  std::vector<std::string> emptyCount = lines;
  emptyCount[12] = "\"\"";
  std::vector<std::string> hugeSlots = lines;
  hugeSlots[24] = "2000000000";
  // The first case keeps 30 lines, which are the 25 head lines and five of the six lines of the
  // first block, so the text ends before its third feed. The empty count stands for 0 in
  // PeriodCountOf, yet with blocks still in the text the reading must stop with 13 before record
  // 26.
  const std::vector<Case> cases{
      {"cut in the period blocks", join(lines, 30), 62, 25},
      {"a text where a number stands", join(wrongKind, lines.size()), 13, 7},
      {"a period above the count", join(periodAbove, lines.size()), 9, 25},
      {"a period above 15", join(periodAbove15, lines.size()), 9, 25},
      {"an empty period count", join(emptyCount, lines.size()), 13, 25},
      {"a garbled feed-slot count", join(hugeSlots, lines.size()), 7, 25},
      {"binary noise", std::string("\"Growing\"\r\n\x01\x02\xff,,\r\n", 17), 62, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentReading r = ReadDocumentText(c.text);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number(), c.error);
    EXPECT_EQ(r.error->source(), "RUVX");
    EXPECT_FALSE(r.error->description().empty());
    // Every damage here lies before record 26, so no tail record may be held; the noise case has
    // no last record to look for and skips both checks.
    if (c.lastRecord) {
      EXPECT_TRUE(r.data.has(c.lastRecord));
      EXPECT_FALSE(r.data.has(26));
    }
  }
}

TEST(DocumentFile, FieldsAreReadAsTheSequentialInputReadThem) {
  DocumentData d = FullDocument();
  std::string text = DocumentText(d, kCurrent);
  // Blanks around unquoted fields; a check of any value but 0 is ticked.
  const std::string record16 = "\r\n0\r\n1\r\n\"r18\"";  // records 16, 17 and 18
  const size_t at = text.find(record16);
  ASSERT_NE(at, std::string::npos);
  // Record 16 was 0 and becomes a 7 with blanks around it, which must read as 1. Record 18 is
  // checked too, since blanks left unread after the 7 would upset the fields behind it.
  text.replace(at, record16.size(), "\r\n  7  \r\n1\r\n\"r18\"");
  const DocumentReading r = ReadDocumentText(text);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.data.whole(16), 1);
  EXPECT_EQ(r.data.text(18), "r18");
  EXPECT_EQ(PeriodCountOf(""), 0);
  EXPECT_EQ(PeriodCountOf("5"), 5);
  EXPECT_THROW(PeriodCountOf("five"), rt::Error);
}

TEST(DocumentFile, FilesOnDisk) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Steers.RVX").toStdString();
  const DocumentData d = FullDocument();
  WriteDocumentFile(path, d, kCurrent);
  const DocumentReading r = ReadDocumentFile(path);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.data.text(30), d.text(30));

  const DocumentReading missing = ReadDocumentFile(dir.filePath("None.RVX").toStdString());
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->number(), 53);
  EXPECT_EQ(missing.error->description(), "File not found");

  // A folder that cannot be written: the error is raised and nothing is left behind.
  EXPECT_THROW(WriteDocumentFile(dir.filePath("no/such/folder/x.RVX").toStdString(), d, kCurrent), rt::Error);

  // A pipe or a device named as the document is neither read (it would wait or never end) nor
  // replaced.
  const std::string pipe = dir.filePath("Pipe.RVX").toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& other : {pipe, std::string("/dev/zero")}) {
    const DocumentReading refused = ReadDocumentFile(other);
    ASSERT_TRUE(refused.error) << other;
    EXPECT_EQ(refused.error->number(), 75) << other;
    EXPECT_EQ(refused.error->description(), "Path/File access error: '" + other + "' is not a file");
  }
  // A save replaces the old file by a new one, which would turn the pipe into a plain file; it
  // must be refused before that, and the pipe must still be one afterwards.
  EXPECT_EQ(rt::ErrorOf([&] { WriteDocumentFile(pipe, d, kCurrent); }), 75);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A save that fails says why, in the system's words, and leaves the old document whole.
TEST(DocumentFile, AFailedSaveNamesTheFileAndTheReason) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Steers.RVX").toStdString();
  DocumentData d = FullDocument();
  WriteDocumentFile(path, d, kCurrent);
  const DocumentReading before = ReadDocumentFile(path);
  // A file-size limit fails the write part-way, as a full disk does.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that the save can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays as it was, so the process can raise the
  // limit again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  d.setText(30, "changed");
  // The error is kept and checked only after the limit and the signal handler are restored,
  // because a failed ASSERT leaves the test at once and would carry the 100-byte limit into later
  // tests.
  std::optional<rt::Error> error;
  try {
    WriteDocumentFile(path, d, kCurrent);
  } catch (const rt::Error& e) {
    error = e;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), 57);
  EXPECT_EQ(error->description(), "Device I/O error: '" + path + "' (File too large)");
  EXPECT_EQ(ReadDocumentFile(path).data.text(30), before.data.text(30));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Steers.RVX"});
}

// Saving a document beside the user's own files removes only what a killed save of it left;
// saved through a link it writes the file the link names; a document marked read-only is
// refused, naming it, and stays as it was.
TEST(DocumentFile, ASaveTouchesOnlyTheFilesItMade) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("pen.rvx").toStdString();
  DocumentData d = FullDocument();
  WriteDocumentFile(path, d, kCurrent);
  std::string killed;
  // Makes the file a save would make and then leaves it there, as a save killed half-way does. The
  // next save of the same document must remove it.
  const int fd = rt::NewFileBeside(path, killed);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // Each name is the document's name with a dot before it and six characters after it, close
  // enough to a leftover that a save matching by name shape alone could delete it.
  const QStringList users{".pen.rvx.backup", ".pen.rvx.old001", ".pen.rvx.Backup", ".pen.rvx.a1B2c3"};
  for (const QString& name : users) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's");
  }
  d.setText(30, "saved");
  WriteDocumentFile(path, d, kCurrent);
  QStringList expected = users;
  expected << "pen.rvx";
  expected.sort();
  // The list holds the user's four files and the document but not the leftover, so both sides are
  // checked at once: what must go and what must stay.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

  const std::string link = dir.filePath("link.rvx").toStdString();
  // The target is relative and is resolved from the link's own folder, so it names the document
  // beside it.
  std::filesystem::create_symlink("pen.rvx", link);
  d.setText(30, "through the link");
  WriteDocumentFile(link, d, kCurrent);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadDocumentFile(path).data.text(30), "through the link");

  // Replacing a file needs write permission on its folder, not on the file, so the mode alone
  // would not stop the save; the writer has to refuse it by itself. Saved through the link, the
  // message must still name the target file.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  d.setText(30, "refused");
  for (const std::string& named : {path, link}) {
    try {
      WriteDocumentFile(named, d, kCurrent);
      ADD_FAILURE() << named;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.description(), "Path/File access error: '" + path +
                                      "' is read-only (its permissions allow no writing); it was left as it is");
    }
  }
  EXPECT_EQ(ReadDocumentFile(path).data.text(30), "through the link");
}

}  // namespace
