// The keys by which the program looks up the rows of an individual management database: a pen by
// its number (PenID), which the animals name their pen by, and each record by its record number.
// Each must name one row. The template makes the record numbers unique, but not the pen number,
// which is typed in the Pen window: a number held by two pens would have a run take that pen
// twice and share its feed among the copies, so a database in which a key names more than one row
// is refused before anything is written, by every operation that looks rows up by them (the
// calculation, the allocation, the AFSBW computation).
#pragma once

#include <string>

#include "platform/db/Database.h"

namespace ruvx {

// A key that names more than one row.
inline constexpr int kKeyHeldTwice = 3022;

// The fields by which a row names a row of another table by the record number the database gave
// it: a row of `table` whose `field` holds a number names the row of `named` whose `key` holds
// it. The table windows keep every such number naming a row that is there.
struct RecordReference {
  const char* table;
  const char* field;
  const char* named;
  const char* key;
};
inline constexpr RecordReference kRecordReferences[] = {
    {"Pen", "OwnerRecord", "Owner", "OwnerRecord"},       {"Animal", "OwnerRecord", "Owner", "OwnerRecord"},
    {"Diet", "PenRecord", "Pen", "PenRecord"},             {"Feed", "DietRecord", "Diet", "DietRecord"},
    {"Period", "AnimalRecord", "Animal", "AnimalRecord"}, {"Projection", "AnimalRecord", "Animal", "AnimalRecord"},
    {"Projection", "OwnerRecord", "Owner", "OwnerRecord"},
};
// Jet's numbers for a record that rows of another table name, which cannot go, and for a
// number that names a record of another table that is not there.
inline constexpr int kRecordNamedElsewhere = 3200;
inline constexpr int kNamedRecordMissing = 3201;

// Raises kKeyHeldTwice when a key names more than one row, in words that name each such key (the
// first few) and its rows and say what to do; a table or field the database lacks is not looked
// at (the operation says so where it needs it). Reads only.
void CheckKeysNameOneRow(db::Database& database);

}  // namespace ruvx
