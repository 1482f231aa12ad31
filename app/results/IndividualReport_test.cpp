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

TEST(IndividualReport, EstimateAndQuestion) {
  EXPECT_EQ(ruvx::IndividualPageEstimate(100, ruvx::IndividualLayoutFor(false)), 12);
  EXPECT_EQ(ruvx::IndividualPageEstimate(100, ruvx::IndividualLayoutFor(true)), 8);
  EXPECT_EQ(ruvx::IndividualPageQuestion(12), "The report will have  12 pages. Do you want to proceed?");
}

TEST(IndividualReport, BlocksAndPagesOfTwentyFieldsAndHundredRecords) {
  FakeRecords records(20, 100);
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, ruvx::IndividualLayoutFor(false), "/data/herd.mdb",
                              [] { return std::string("Jan/05/2026 10:30"); }, out);
  const std::string& t = out.Text();
  EXPECT_EQ(Count(t, "\f"), 8);  // 9 pages
  EXPECT_EQ(Count(t, "--  Page:  9\r\n"), 1);
  EXPECT_EQ(Count(t, "--  Page:  10"), 0);
  // Block 3 holds fields 18 and 19 only.
  EXPECT_EQ(Count(t, "\r\nField18  Field19  \r\n"), 3);
  const std::string first = "\r\n\r\n\r\n*** Individual Management Report ***" + std::string(125 - 17 - 54, ' ') +
                            "Jan/05/2026 10:30  --  Page:  1\r\n\r\nDatabase name: /Data/Herd.mdb\r\n" +
                            std::string(125, '=') + "\r\n";
  EXPECT_EQ(t.substr(0, first.size()), first);
  // Pages of 43, 43 and 14 records: the record lines of the first page.
  const size_t rule = t.find(std::string(125, '-') + "\r\n");
  const size_t end = t.find("\r\n" + std::string(125, '-') + "\r\n\f");
  const std::string page = t.substr(rule, end - rule);
  EXPECT_EQ(Count(page, "\r\n"), 43);

  FakeRecords again(20, 100);
  ruvx::Printout small;
  ruvx::PrintIndividualReport(again, ruvx::IndividualLayoutFor(true), "x", [] { return std::string("d"); }, small);
  EXPECT_EQ(Count(small.Text(), "\f"), 3);  // pages 1 to 4
  EXPECT_EQ(Count(small.Text(), "--  Page:  4\r\n"), 1);
}

TEST(IndividualReport, ExactlyOnePageOfRecordsLeavesNoEmptyPage) {
  FakeRecords records(3, 43);
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, ruvx::IndividualLayoutFor(false), "x", [] { return std::string("d"); }, out);
  EXPECT_EQ(Count(out.Text(), "\f"), 0);
}

TEST(IndividualReport, ValuesAreCentredOrCutToTheNameWidth) {
  FakeRecords records(3, 1);
  records.names = {"ID", "Pen", "Gain"};
  records.values = {"A123", "7", "1"};
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, ruvx::IndividualLayoutFor(false), "x", [] { return std::string("d"); }, out);
  EXPECT_NE(out.Text().find("\r\nID  Pen  Gain  \r\n"), std::string::npos);
  EXPECT_NE(out.Text().find("\r\nA1   7    1    \r\n"), std::string::npos);
}

TEST(IndividualReport, NullAndEmptyValuesKeepTheColumnsAligned) {
  FakeRecords records(3, 3);
  records.names = {"ID", "Pen", "Gain"};
  records.values = {"A1", "", "1.5"};
  records.nullRow = 1;  // the second record is all Null
  ruvx::Printout out;
  ruvx::PrintIndividualReport(records, ruvx::IndividualLayoutFor(false), "x", [] { return std::string("d"); }, out);
  const std::string& t = out.Text();
  EXPECT_NE(t.find("\r\nID  Pen  Gain  \r\n" + std::string(125, '-') +
                   "\r\nA1       1.5   \r\n               \r\nA1       1.5   \r\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(Count(t, "Page:  1"), 1);
}

}  // namespace
