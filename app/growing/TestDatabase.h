// For tests: a working database made from the template's scripts in a folder of the test's own.
#pragma once

#include <QTemporaryDir>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/Template.h"

namespace ruvx {

class TestDatabase {
 public:
  TestDatabase() : path_(dir_.filePath("Feedlot.mdb").toStdString()) {
    db::BuildDatabase(path_, db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/schema.sql"),
                      db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/queries.sql"));
  }
  const std::string& path() const { return path_; }
  db::Database open() const { return db::Database::Open(path_); }
  // The first field of the first row of `sql`.
  rt::Variant value(const std::string& sql, const db::Params& params = {}) const {
    return open().openRecordSet(sql, params).field(0);
  }

 private:
  QTemporaryDir dir_;
  std::string path_;
};

}  // namespace ruvx
