// For tests: a database that stands for one made from an earlier template, whose ResultTemp
// carried copies of the figures and whose user-input AFSBW queries overwrote present weights.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Template.h"

namespace ruvx {

inline void LayEarlierTemplateQueries(db::Database& database) {
  const std::string script = db::ReadTextFile(RUVX_SOURCE_DIR "/app/allocation/testdata/EarlierTemplateQueries.sql");
  for (const auto& [name, sql] : db::QueriesOf(script)) database.storeQuery(name, sql);
}

}  // namespace ruvx
