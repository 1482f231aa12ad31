#include <gtest/gtest.h>

#include <algorithm>

#include "app/results/IndividualReport.h"
#include "platform/runtime/Error.h"

namespace {

// Records whose value of field f in record r is its number "r.f", cut to the name's width by
// the printout; field names are "F0", "F1", ... .
class FakeRecords : public ruvx::ReportRecords {
 public:
  FakeRecords(int fields, int records) : fields_(fields), records_(records) {}
  void MoveLast() override {
    if (records_ < 1) rt::Raise(3021, "test");
    row_ = records_ - 1;
  }
  void MoveFirst() override { row_ = 0; }
  void MoveNext() override { ++row_; }
  bool Eof() const override { return row_ >= records_; }
  int32_t RecordCount() const override { return records_; }
  int FieldCount() const override { return fields_; }
  std::string FieldName(int f) const override { return names.empty() ? "Field" + std::to_string(f) : names[f]; }
  std::optional<std::string> FieldText(int f) const override {
    if (row_ == nullRow) return std::nullopt;
    return values.empty() ? std::to_string(row_ + 1) : values[f];
  }
  std::vector<std::string> names, values;
  int nullRow = -1;

 private:
  int fields_, records_, row_ = 0;
};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

ruvx::IndividualPlan Plan(FakeRecords& records, bool small, ruvx::PrintedPage page) {
  return ruvx::PlanIndividualReport(records, ruvx::IndividualLayoutFor(small), page);
}

// The pages announced are the pages printed: a view of 20 fields and 100 records on pages that
// hold the designed lines gives 9 pages (three blocks of 43, 43 and 14 records), and with the
// small font 4 (two blocks of 58 and 42); a page that holds fewer lines holds fewer records.
TEST(IndividualReport, ThePagesAnnouncedAreThePagesPrinted) {
  struct Case {
    bool small;
    ruvx::PrintedPage page;
    int blocks, perPage, pages;
  } cases[] = {{false, {60, 125}, 3, 43, 9}, {true, {70, 160}, 2, 58, 4}, {false, {45, 130}, 3, 34, 9},
               {true, {48, 200}, 2, 37, 6}, {false, {60, 40}, 5, 43, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page.Lines) + " lines, " + std::to_string(c.page.Characters) + " across");
    FakeRecords records(20, 100);
    const ruvx::IndividualPlan plan = Plan(records, c.small, c.page);
    EXPECT_EQ(static_cast<int>(plan.Blocks.size()), c.blocks);
    EXPECT_EQ(plan.RecordsPerPage, c.perPage);
    EXPECT_EQ(plan.Pages(), c.pages);
    ruvx::Printout out;
    ruvx::PrintIndividualReport(records, plan, "x", [] { return std::string("d"); }, out);
    EXPECT_EQ(Count(out.Text(), "\f"), c.pages - 1);
    EXPECT_EQ(Count(out.Text(), "--  Page:  " + std::to_string(c.pages) + "\r\n"), 1);
  }
  EXPECT_EQ(ruvx::IndividualPageQuestion(12), "The report will have  12 pages. Do you want to proceed?");
}

TEST(IndividualReport, BlocksAndPagesOfTwentyFieldsAndHundredRecords) {
  FakeRecords records(20, 100);
  ruvx::Printout out;
  const ruvx::IndividualPlan plan = Plan(records, false, {60, 125});
  ruvx::PrintIndividualReport(records, plan, "/data/Herd.mdb", [] { return std::string("Jan/05/2026 10:30"); }, out);
  const std::string& t = out.Text();
  EXPECT_EQ(Count(t, "\f"), 8);  // 9 pages
  EXPECT_EQ(Count(t, "--  Page:  9\r\n"), 1);
  EXPECT_EQ(Count(t, "--  Page:  10"), 0);
  // Block 3 holds fields 18 and 19 only.
  EXPECT_EQ(Count(t, "\r\nField18  Field19  \r\n"), 3);
  // The database path as it is.
  const std::string first = "\r\n\r\n\r\n*** Individual Management Report ***" + std::string(125 - 17 - 54, ' ') +
                            "Jan/05/2026 10:30  --  Page:  1\r\n\r\nDatabase name: /data/Herd.mdb\r\n" +
                            std::string(125, '=') + "\r\n";
  EXPECT_EQ(t.substr(0, first.size()), first);
  // Pages of 43, 43 and 14 records: the record lines of the first page.
  const size_t rule = t.find(std::string(125, '-') + "\r\n");
  const size_t end = t.find("\r\n" + std::string(125, '-') + "\r\n\f");
  const std::string page = t.substr(rule, end - rule);
  EXPECT_EQ(Count(page, "\r\n"), 43);
}

TEST(IndividualReport, ExactlyOnePageOfRecordsLeavesNoEmptyPage) {
  FakeRecords records(3, 43);
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, Plan(records, false, {60, 125}), "x", [] { return std::string("d"); }, out);
  EXPECT_EQ(Count(out.Text(), "\f"), 0);
}

// A value wider than its field's name widens the column ("1211.53" is no longer cut to its
// name's width); names and values are centred in it.
TEST(IndividualReport, ValuesWiderThanTheirNameWidenTheColumn) {
  FakeRecords records(3, 1);
  records.names = {"ID", "Pen", "Gain"};
  records.values = {"A123", "7", "1211.53"};
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, Plan(records, false, {60, 125}), "x", [] { return std::string("d"); }, out);
  EXPECT_NE(out.Text().find("\r\n ID   Pen   Gain    \r\n"), std::string::npos) << out.Text();
  EXPECT_NE(out.Text().find("\r\nA123   7   1211.53  \r\n"), std::string::npos) << out.Text();
}

TEST(IndividualReport, NullAndEmptyValuesKeepTheColumnsAligned) {
  FakeRecords records(3, 3);
  records.names = {"ID", "Pen", "Gain"};
  records.values = {"A1", "", "1.5"};
  records.nullRow = 1;  // the second record is all Null
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, Plan(records, false, {60, 125}), "x", [] { return std::string("d"); }, out);
  const std::string& t = out.Text();
  EXPECT_NE(t.find("\r\nID  Pen  Gain  \r\n" + std::string(125, '-') +
                   "\r\nA1       1.5   \r\n               \r\nA1       1.5   \r\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(Count(t, "Page:  1"), 1);
}

}  // namespace
