// The database layer: one SQLite file per database, reached only through this class.
//
// Every value from outside reaches SQL as a bound parameter; a statement is one statement (a
// text holding a second one is refused), so no input can change what a statement does. What a
// database file itself holds (stored queries, views, triggers) runs under an authorizer: it may
// read and write the file's tables and make and drop tables in it, and nothing more (no ATTACH,
// no VACUUM INTO, no pragma that sets something, no virtual table, no function but the few the
// program's own queries use, each with as many arguments as they give it), and a stored query
// may not begin, commit or roll back a transaction or a savepoint. Stored queries live
// inside the database, in the table StoredQueries, by a name compared without regard to letter
// case, as the designed engine kept its query definitions.
//
// A database file comes from anywhere, so it cannot change the user's rows behind the program's
// back either. Its own code never runs: the engine is told on every connection to fire none of
// the file's triggers and to carry out no foreign key action, so a file that holds them opens and
// they do nothing. A name means one table: no statement but the program's own makes, changes or
// drops a temporary table, view, index or trigger, which would stand in for the file's table of
// that name. And nothing in a statement's text can hide a change: the engine tells the layer of
// every row a statement inserts, updates or deletes (its pre-update hook). A statement changes
// rows only as it says itself (the kinds of change on the tables its preparation names), never by
// a row its table replaces on conflict; one that does is undone (a statement that changes rows
// runs under a savepoint) and refused, saying which table and which kind of change. A statement
// read as a record set must only read.
//
// The program's transaction (Transaction.h) ends only by the program's hand. The engine ends one
// by itself when a statement in it fails for want of memory or disk, on an I/O error or when it
// is cancelled while it writes, and takes back all it had written: the layer asks the engine after
// every statement, and from then on refuses every statement (kTransactionEnded) until the program
// has ended the transaction, so that nothing runs outside it as if it were inside.
//
// Nothing a file holds can take the program's memory or time without end: a value is at most
// kMostValueBytes long, the engine has kEngineMemory to work in, a record set gives at most
// kMostRows rows and kMostRecordSetBytes of values, a statement that runs long can be cancelled
// through the program's StatementWatch, and what the engine does without the watch (reading the
// file's schema, preparing a statement, one call of a function) is bounded: a statement is at most
// kMostStatementBytes long, its program at most kMostStatementInstructions of the engine's
// instructions, and the schema is measured before the engine reads it (kMostSchemaObjects,
// kMostSchemaBytes, kMostViewDepth, kMostViewsRead).
//
// Statements are read in the designed engine's dialect (JetSql.h translates them). Date fields
// hold date serial numbers (days from 1899-12-30, as rt::DateTime), Yes/No fields 1 and 0.
//
// Failures raise rt::Error with the numbers below and the source "Database"; the description
// is the engine's own text where it has one, and the layer's own words for what it refuses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Engine.h"
#include "platform/runtime/Variant.h"

struct sqlite3;
struct sqlite3_stmt;
namespace rt {
class Error;
}

namespace db {

inline constexpr char kErrorSource[] = "Database";

enum ErrorNumber : int {
  kEngineError = 3000,          // any other failure of the engine; its own text describes it
  kCouldNotFindFile = 3024,     // the database file does not exist
  kFileInUse = 3045,            // the file is open in this program and cannot be replaced
  kTooFewParameters = 3061,     // a statement's parameter was given no value
  kDatabaseExists = 3204,       // creating or compacting onto a file that exists
  kItemNotFound = 3265,         // no stored query or field of that name
  kUnrecognizedFormat = 3343,   // the file is not a database
  kDamagedFile = 3049,          // the engine's check of the file found it damaged
  kNotPermitted = 3033,         // the statement would do what a database file may not make it do
  kTooLarge = 3035,             // a value, the rows, the memory or the preparation of a statement, or a
                                // file's schema, pass the bounds below
  kCanceled = 3059,             // the statement was cancelled through the StatementWatch
  kTransactionEnded = 3034,     // the engine ended the program's transaction by itself, taking back
                                // all it had written; nothing runs until the program ends it
};

// A statement the user cancelled through the StatementWatch (kCanceled of this layer).
bool IsCancelled(const rt::Error& error);
// A statement this layer refused for what it would do (kNotPermitted) or take (kTooLarge).
bool IsRefused(const rt::Error& error);

// The bounds of what one statement may take.
inline constexpr int kMostValueBytes = 16 * 1024 * 1024;        // one text or blob
inline constexpr int64_t kEngineMemory = 512LL * 1024 * 1024;    // the engine's own, all connections
inline constexpr int64_t kMostRows = 2'000'000;                  // one record set, far above any feedlot
// The memory the values one record set hands out take in their reader, far above any feedlot:
// each value as the reader keeps it (an rt::Variant), a text or blob too long to sit in it its
// bytes on the heap as the allocator gives them, and each row the container its values sit in.
// Every reader that keeps a query's rows (the calculation, the result grid, the table windows)
// stays within it; a reader that lets each row go once it is written (the exports) says so, and
// only what it holds counts.
inline constexpr int64_t kMostRecordSetBytes = 256LL * 1024 * 1024;

// The bounds of what the engine does without calling the watch, each far above what any feedlot
// database holds: it reads a file's schema, and prepares a statement with the views it reads
// and the triggers it fires, in one go. The template's longest statement (a table's) has 3.4 KB
// and its stored queries 1 KB at most; its schema has 17 objects and 12 KB in all, and no view.
inline constexpr int kMostStatementBytes = 32 * 1024;     // a statement, a stored query's or the schema's
inline constexpr int kMostSchemaObjects = 2000;           // tables, views, indexes and triggers
inline constexpr int64_t kMostSchemaBytes = 1024 * 1024;  // the text of their statements in all
inline constexpr int kMostViewDepth = 32;                 // views reading views
inline constexpr int kMostViewsRead = 1000;               // views one view (or a table's triggers) reads in all
// What the file's own expressions may take in one step (SchemaBounds.h): a table's CHECK
// constraints, DEFAULTs and generated columns and its indexes' expressions, which the engine
// evaluates for a row without asking the program or calling the watch inside a function. None of
// the template's tables has more than DEFAULTs of 0 and 1, and its indexes are on columns.
inline constexpr int kMostSchemaValueBytes = 1024;             // what one of them makes of its own
inline constexpr int kMostSchemaGrowth = 8;                    // times a value of the row
// The bytes a table's expressions go through for one row, a search counting its text's length
// times its pattern's: about a second on the longest values (a glob of a 59-byte pattern over a
// text of 16 MB at its slowest, or twenty lengths of it), and a table of twenty expressions on
// columns stays well within it.
inline constexpr int64_t kMostSchemaWork = 1'000'000'000;
// The instructions of the program the engine makes of one statement, where every view and common
// table expression it reads stands copied as often as it is read. The engine runs the opening and
// closing of the tables a program reads without calling the watch, and each takes the longer the
// more tables it holds open: past the bound, a statement is refused while the engine prepares it.
// On the sample, the program's largest has 282 instructions (the allocation's join of projections,
// animals and pens), the template's stored queries 201 at most.
inline constexpr int kMostStatementInstructions = 20'000;

// Watches statements that run long. While the engine works on one step of a statement (one row
// of a record set, or the whole of an action), it tells the watch every few thousand of its
// operations how long that step has run so far; the watch may let the window's events through
// meanwhile, but must not use a database. Returning true cancels the statement: it fails with
// kCanceled, and the engine rolls back as much of its transaction as it must to stay whole.
class StatementWatch {
 public:
  virtual ~StatementWatch() = default;
  virtual bool Cancel(double secondsRunning) = 0;
  // The step that Cancel heard of has ended (a row, the end, or a failure).
  virtual void StepEnded() {}
};
// The program's one watch (none: statements run to their end); returns the one it replaces.
StatementWatch* SetStatementWatch(StatementWatch* watch);

// The functions a statement may call: those of the template's stored queries and of the
// program's own statements, by name and by the number of arguments they give them (Trim with
// one, so that no call works for hours on two long texts). Each works through its values once,
// but LIKE, whose work grows as the text's length times the pattern's: it is bounded of its own
// (JetSql.h). Others (and functions that hand out addresses or load code among them) are refused
// wherever they stand, in a stored query, a view or a trigger; a permitted name with another
// number of arguments is refused when it is called.
bool IsPermittedFunction(const std::string& name);
bool IsPermittedFunction(const std::string& name, int arguments);

// True when the engine tells the layer of every row a statement changes (the library was built
// with its pre-update hook): only then are changes a statement does not name undone and refused.
bool ChangesAreObserved();

inline constexpr char kStoredQueryTable[] = "StoredQueries";
// Field properties (the Description of a field), kept by table and field name.
inline constexpr char kFieldPropertyTable[] = "FieldProperties";

// A field's type as its table declares it; a computed column has none (Other).
enum class FieldType { Other, Boolean, Integer, Long, Single, Double, Currency, Date, Text };
FieldType FieldTypeOfDeclaration(const std::string& declaredType);

// Values for a statement's parameters: by position (`?`) in the order given, or by name
// (`:Name`, `@Name` or `$Name` in the statement, set without the prefix).
class Params {
 public:
  Params() = default;
  Params(std::initializer_list<rt::Variant> positional) : positional_(positional) {}
  Params& set(std::string name, rt::Variant value) {
    named_.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  // The next positional value.
  Params& add(rt::Variant value) {
    positional_.push_back(std::move(value));
    return *this;
  }
  const std::vector<rt::Variant>& positional() const { return positional_; }
  const std::vector<std::pair<std::string, rt::Variant>>& named() const { return named_; }

 private:
  std::vector<rt::Variant> positional_;
  std::vector<std::pair<std::string, rt::Variant>> named_;
};

// A change a statement would make to a table of the database file, as the authorizer hears it
// while the statement is prepared. Dropping a table deletes its rows as well; changing a row's
// key may replace the row that holds that key already, so it counts as deleting and inserting.
enum class WriteKind { Drop, Alter, Delete, Insert, Update };
struct Write {
  WriteKind kind;
  std::string table;                 // as the file's schema names it
  std::vector<std::string> columns = {};  // an update's: the columns it sets, each once, as the schema names them
  bool operator==(const Write&) const = default;
};
// The change in words: "insert rows into Animal", "delete rows of Pen", "drop the table Diet".
std::string Describe(const Write& write);
// True when `writes` holds a change of that kind on the table (named without regard to case).
bool Holds(const std::vector<Write>& writes, WriteKind kind, const std::string& table);

class Connection;

// A forward-only view of a statement's rows. The database stays open while a record set of it
// is open, also after the Database object was closed.
class RecordSet {
 public:
  RecordSet() = default;
  RecordSet(RecordSet&&) noexcept;
  RecordSet& operator=(RecordSet&&) noexcept;
  ~RecordSet();

  bool eof() const { return !statement_ || eof_; }
  void moveNext();
  int fieldCount() const;
  // A field's name; where two fields of the record set share a name, each is named with its
  // table in front ("Animal.Metric", "Diet.Metric"), as the designed engine named them.
  std::string fieldName(int index) const;
  FieldType fieldType(int index) const;
  // The table a field comes from ("" for a computed column) and its Description property.
  std::string fieldTable(int index) const;
  std::string fieldDescription(int index) const;
  // The current row's value: NULL is empty, numbers are doubles, texts are texts. A name is
  // compared without regard to case; "Table.Field" also finds a field of that table whose name
  // needs no table in front. No current row, or no field of that name -> 3265. A value that
  // would take the memory of the values handed out past kMostRecordSetBytes -> 3035.
  rt::Variant field(int index) const;
  rt::Variant field(const std::string& name) const;
  // The current row's values in field order, appended to `values` (as field(index) reads them);
  // with `read`, only the fields it marks, the others empty (each taking a value's room).
  void appendRow(std::vector<rt::Variant>& values, const std::vector<char>* read = nullptr) const;
  // The reader keeps none of the values handed out so far (it has written them out): they no
  // longer count towards kMostRecordSetBytes.
  void valuesLetGo() { handed_ = 0; }
  // The position of the field `field(name)` reads, -1 when there is none: looked up once, then
  // read by position on every row.
  int fieldIndex(const std::string& name) const { return indexOf(name); }
  // The stored query the record set reads, "" for a statement given as text.
  const std::string& queryName() const { return queryName_; }
  void close();

 private:
  friend class Database;
  RecordSet(std::shared_ptr<Connection> connection, sqlite3_stmt* statement, std::string queryName);
  void nameFields();
  void step();
  int indexOf(const std::string& name) const;
  // "The query Name" or "The statement", for the texts of its refusals.
  std::string what() const;
  // Counts `bytes` of the current row among those handed out; the first of a row also counts
  // the row's container.
  void hand(int64_t bytes) const;

  std::shared_ptr<Connection> connection_;
  sqlite3_stmt* statement_ = nullptr;
  bool eof_ = true;
  std::vector<std::string> names_;
  std::string queryName_;
  int64_t rows_ = 0;
  mutable int64_t handed_ = 0;       // the memory the values handed out take
  mutable int64_t countedRow_ = 0;   // the last row (rows_) whose container counts in handed_
};

// A statement read once and run many times with new values, for appending many records: the
// text is translated and checked once. The database stays open while the statement lives.
class Statement {
 public:
  Statement() = default;
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();
  // Binds `params` (every parameter must get a value), runs the statement to its end and
  // readies it for the next run; the result is the number of rows it changed.
  int64_t run(const Params& params);
  // The key (row number) the engine gave the row its last run inserted.
  int64_t insertedKey() const;

 private:
  friend class Database;
  Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* statement)
      : connection_(std::move(connection)), statement_(statement) {}
  std::shared_ptr<Connection> connection_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  // ReadWrite for a command that may write; Write for one that is there to write (the run, the
  // allocation, AFSBW Compute), which a database it could only read would fail half-way: a file
  // the user marked read-only (rt::RefuseReadOnly), or one the engine can open for reading alone,
  // is refused where it is opened, in words naming it (75).
  enum class Mode { ReadWrite, ReadOnly, Write };

  Database() = default;
  Database(Database&&) noexcept = default;
  Database& operator=(Database&&) noexcept = default;
  ~Database();

  // Opens an existing database file: missing -> 3024, not a database (nor a file) -> 3343, a
  // schema beyond the bounds above -> 3035, measured before the engine reads any of it; a name or
  // a companion the rules of DatabaseFile.h refuse -> 75.
  static Database Open(const std::string& path, Mode mode = Mode::ReadWrite);
  // Makes a new, empty database file: an existing file -> 3204.
  static Database Create(const std::string& path);

  bool isOpen() const { return connection_ != nullptr; }
  const std::string& path() const;
  void close();

  // Runs one statement; the result is the number of rows it changed. A statement that is refused
  // (3033, 3035) does nothing: refused by the authorizer before it runs, or undone when it changed
  // rows otherwise than it names (see above), or when it made a view or a trigger that passes the
  // schema's bounds. `queryName` names a stored query's text in what is said.
  int64_t execute(const std::string& sql, const Params& params = {}, const std::string& queryName = "");
  // Runs one of the program's own writes of one record (an insert, or an update or delete by its
  // key) as execute() does; the result is the number of rows it changed, 0 or 1. One that would
  // change more (a key the file holds twice) is undone and refused (3033).
  int64_t executeOnRecord(const std::string& sql, const Params& params = {});
  // Runs one of the program's own statements on a scratch table of the temporary database: only
  // these may make, fill, empty or drop one. The program names such a table with "temp." in
  // front, and gives it a name the file's tables do not use.
  int64_t executeScratch(const std::string& sql, const Params& params = {});
  // Writes a compacted copy of the database to `copy` (a new or an empty file).
  void compactInto(const std::string& copy);
  // Reads one statement to be run many times (Statement::run).
  Statement prepare(const std::string& sql);
  // The rows of a statement that only reads: one that would change the database is refused
  // (3033) before it runs, named by `queryName` when it is a stored query's text.
  RecordSet openRecordSet(const std::string& sql, const Params& params = {}, const std::string& queryName = "");
  bool tableExists(const std::string& name);
  // The tables of the data, in the order they were made; the layer's own tables are left out.
  std::vector<std::string> tableNames();
  // A table's fields in their positions (0 first), as "SELECT *" reads them, its generated columns
  // among them; no such table -> 3265.
  std::vector<std::string> fieldNames(const std::string& table);
  // The Description property of a field: "" when it has none; no such field -> 3265.
  std::string fieldDescription(const std::string& table, const std::string& field);
  void setFieldDescription(const std::string& table, const std::string& field, const std::string& text);

  // Stored queries, kept as written. Storing checks the statement first and replaces a query of
  // the same name; a statement may name a table that its own query sequence makes later (a
  // scratch table), as the designed engine allowed.
  bool queryExists(const std::string& name);
  std::string queryText(const std::string& name);  // none -> 3265
  void storeQuery(const std::string& name, const std::string& sql);
  void deleteQuery(const std::string& name);  // none -> 3265
  std::vector<std::string> queryNames();
  // The parameters a stored query declares, in order; none -> 3265.
  std::vector<std::string> queryParameters(const std::string& name);
  int64_t executeQuery(const std::string& name, const Params& params = {});
  // What the statement would change in the file's own tables, found by preparing it without
  // running it: in the order kind, then table, each once, an update with the columns it sets.
  // Read once per text while the schema stays as it is: a table made, dropped or altered (by this
  // program or another) has it read again. A statement that cannot be prepared, or that the
  // authorizer refuses, raises what running it would raise.
  // `queryName` names a stored query's text in what is said.
  std::vector<Write> writesOf(const std::string& sql, const std::string& queryName = "");
  RecordSet openQuery(const std::string& name, const Params& params = {});

  // True while the engine has ended the program's transaction by itself (see above).
  bool transactionEnded() const;

 private:
  friend class Transaction;
  explicit Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
  Connection& connection() const;
  // The layer's own statements, which the authorizer lets set what they need.
  void executeOwn(const std::string& sql, const Params& params = {});
  // The program's transaction, for Transaction. Ending it commits or rolls back; one the engine
  // ended is only forgotten, and a commit of it raises kTransactionEnded. A commit that fails
  // raises and leaves the transaction open, to be ended again, unless the engine ended it then.
  void beginTransaction();
  void endTransaction(bool commit);

  std::shared_ptr<Connection> connection_;
};

// True while this program holds the file open (a Database or one of its record sets).
bool IsOpenInThisProgram(const std::string& path);

}  // namespace db
