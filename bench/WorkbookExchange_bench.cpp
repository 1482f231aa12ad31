// Speed of the workbook exchange at the size of a large feedlot: 100,000 animals exported to a
// new workbook, exported again into that workbook (its other sheets kept), and imported into an
// empty database, each through the import/export window's own buttons, as a user runs them.
//
//   build/bin/WorkbookExchange_bench [--benchmark_filter=Import]
//
// The herd is made once in a scratch folder; every field a user enters is filled.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTemporaryDir>

#include <filesystem>

#include "app/exchange/frmImpExp.h"
#include "app/growing/TestDatabase.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using namespace ruvx;

constexpr int kAnimals = 100000;

struct Herd {
  QTemporaryDir dir;
  TestDatabase database;
  std::string book;
  Herd() {
    book = dir.filePath("Herd.xlsx").toStdString();
    db::Database d = database.open();
    d.execute("BEGIN");
    // The owner every animal names: a link the import could not resolve would be refused.
    d.execute("INSERT INTO Owner (OwnerName) VALUES ('Feedlot')");
    for (int i = 0; i < kAnimals; ++i) {
      d.execute(
          "INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, "
          "IsiBWShrunk, HipHeight, FinalBW, HCW, BackFat, LMA, KPH, Marbling, Purchase, SalePrice, VetMed, Other, "
          "FreightSale) VALUES (?, ?, 1, ?, 1, 0, ?, 1, ?, ?, ?, 0, ?, 560, ?, 1.2, 85.5, 2.5, 'Small', 2.1, 2.35, 18, "
          "12.5, 8)",
          {"TAG-" + std::to_string(100000 + i), 1 + i % 250, i % 3 ? "S" : "H", i % 2, 9 + (i % 60) / 10.0,
           40179.0 + i % 365, 280 + (i % 997) / 10.0, 120 + (i % 40) / 3.0, 330 + (i % 513) / 7.0});
    }
    d.execute("COMMIT");
  }
};

// Made on first use and removed, with its folder, when the program ends.
Herd& TheHerd() {
  static Herd herd;
  return herd;
}

frmImpExp& Window(const std::string& database) {
  ui::QtTestApp();
  frmImpExp& window = frmImpExp::Open(database, false);
  window.TypeImpExp[0]->click();
  window.Check4->setChecked(true);  // the six tables
  return window;
}

void ExportNew(benchmark::State& state) {
  Herd& herd = TheHerd();
  frmImpExp& window = Window(herd.database.path());
  for (auto _ : state) {
    std::filesystem::remove(herd.book);
    ui::PromptScript prompts;
    prompts.choose(QString::fromStdString(herd.book));
    window.Export->click();
    if (!std::filesystem::exists(herd.book) || prompts.messages().size() != 1) state.SkipWithError("export failed");
  }
  state.counters["animals"] = kAnimals;
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(herd.book)) / 1e6;
}

void ExportIntoExisting(benchmark::State& state) {
  Herd& herd = TheHerd();
  frmImpExp& window = Window(herd.database.path());
  if (!std::filesystem::exists(herd.book)) {
    ui::PromptScript prompts;
    prompts.choose(QString::fromStdString(herd.book));
    window.Export->click();
  }
  for (auto _ : state) {
    ui::PromptScript prompts;
    prompts.choose(QString::fromStdString(herd.book)).answer(ui::Answer::Yes);
    window.Export->click();
    if (prompts.messages().size() != 2) state.SkipWithError("export failed");
  }
  state.counters["animals"] = kAnimals;
}

void Import(benchmark::State& state) {
  Herd& herd = TheHerd();
  if (!std::filesystem::exists(herd.book)) {
    frmImpExp& window = Window(herd.database.path());
    ui::PromptScript prompts;
    prompts.choose(QString::fromStdString(herd.book));
    window.Export->click();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<TestDatabase>();
    frmImpExp& window = Window(target->path());
    state.ResumeTiming();
    ui::PromptScript prompts;
    // The append question, all tables.
    prompts.choose(QString::fromStdString(herd.book)).answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    window.Import->click();
    const std::vector<QString> messages = prompts.messages();
    if (messages.empty() || !messages.back().contains("Animals:  100000")) state.SkipWithError("import failed");
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  state.counters["animals"] = kAnimals;
}

BENCHMARK(ExportNew)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ExportIntoExisting)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(Import)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
