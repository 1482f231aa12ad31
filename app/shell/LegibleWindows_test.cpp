// Every window of the program at its default size, in the font the program actually shows: each
// label, button, check box, option button, text box and frame shows its whole text. With the
// environment variable RUVX_WINDOW_PICTURES naming a folder, a picture of each window (of each
// tab of the tabbed ones) is saved there for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <set>

#include "app/allocation/ResultViews.h"
#include "app/exchange/frmEvaluate.h"
#include "app/exchange/frmImpExp.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestSamples.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCalendar.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmFeeds.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmInterpolation.h"
#include "app/shell/frmMEandNE.h"
#include "app/shell/frmPrintGrowth.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmSplash.h"
#include "app/shell/frmStatus.h"
#include "app/shell/frmUSDA.h"
#include "app/shell/frmUpdate.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

QString Name(const QWidget& w) {
  QString name = w.objectName();
  if (name.isEmpty()) name = w.metaObject()->className();
  return name;
}

int TextWidth(const QWidget& w, const QString& text, bool mnemonic) {
  return QFontMetrics(w.font()).size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

// What is wrong with how one control shows its text, or nothing.
QString CutText(const QWidget& w) {
  auto cut = [&](const QString& text, int needed, int room) {
    return QString("%1 \"%2\" needs %3 px, has %4").arg(Name(w), text).arg(needed).arg(room);
  };
  const QStyle* style = w.style();
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return {};
    const bool mnemonic = label->buddy() != nullptr;
    // Without a buddy a label shows its text as it stands: a designed "&&" would show twice.
    if (!mnemonic && text.contains("&&")) return Name(w) + " shows \"&&\": " + text;
    if (label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      return needed > label->height() ? cut(text, needed, label->height()) + " (height)" : QString();
    }
    int room = label->contentsRect().width() - 2 * label->margin();
    if (label->indent() >= 0) room -= label->indent();
    else if (label->frameWidth() > 0) room -= QFontMetrics(label->font()).horizontalAdvance('x') / 2;
    const int needed = TextWidth(w, text, mnemonic);
    return needed > room ? cut(text, needed, room) : QString();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
    const QString text = button->text();
    if (text.isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    int room = button->width() - 4;
    if (!qobject_cast<const QToolButton*>(button)) room = style->subElementRect(contents, &option, button).width();
    int needed = TextWidth(w, text, true);
    if (qobject_cast<const QPushButton*>(button) && !button->icon().isNull()) needed += button->iconSize().width() + 4;
    return needed > room ? cut(text, needed, room) : QString();
  }
  if (auto* edit = qobject_cast<const QLineEdit*>(&w)) {
    if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins();
    const int room = contents.width() - 4;  // the box's own two pixels either side
    const int needed = TextWidth(w, edit->text(), false);
    return needed > room ? cut(edit->text(), needed, room) : QString();
  }
  if (auto* table = qobject_cast<const QTableView*>(&w)) {
    const QHeaderView* header = table->horizontalHeader();
    if (!table->model() || header->isHidden()) return {};
    const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int col = 0; col < table->model()->columnCount(); ++col) {
      const QString title = table->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
      const int needed = QFontMetrics(header->font()).horizontalAdvance(title) + margins;
      if (!header->isSectionHidden(col) && needed > header->sectionSize(col))
        return cut(title + " (title)", needed, header->sectionSize(col));
    }
    // Every cell shows its whole text on one line, with the margins the view draws it with.
    const int cellMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const QFontMetrics cells(table->font());
    const QAbstractItemModel& model = *table->model();
    for (int col = 0; col < model.columnCount(); ++col) {
      if (header->isSectionHidden(col)) continue;
      for (int row = 0; row < model.rowCount(); ++row) {
        const QString text = model.data(model.index(row, col), Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const int needed = cells.horizontalAdvance(text) + cellMargins;
        if (needed > table->columnWidth(col))
          return cut(text + " (row " + QString::number(row + 1) + ")", needed, table->columnWidth(col));
      }
    }
    return {};
  }
  if (auto* list = qobject_cast<const QListWidget*>(&w)) {
    if (list->count() == 0) return {};
    const int needed = list->sizeHintForColumn(0);
    const int room = list->viewport()->width();
    return needed > room ? cut(list->item(0)->text() + "...", needed, room) : QString();
  }
  if (auto* box = qobject_cast<const QPlainTextEdit*>(&w)) {
    // A fixed text shown without a scroll bar of its own is shown whole.
    if (!box->isReadOnly() || box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) return {};
    return box->verticalScrollBar()->maximum() > 0 ? Name(w) + " scrolls its text: " + box->toPlainText().left(40)
                                                   : QString();
  }
  if (auto* box = qobject_cast<const QGroupBox*>(&w)) {
    if (box->title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return box->rect().contains(label) ? QString() : cut(box->title(), label.right() + 1, box->width());
  }
  return {};
}

// The cut texts of every control of `window` that shows now.
std::set<QString> CutTexts(const QWidget& window) {
  std::set<QString> found;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->width() <= 0) continue;
    if (QString problem = CutText(*w); !problem.isEmpty()) found.insert(window.objectName() + ": " + problem);
  }
  return found;
}

void SavePicture(QWidget& shown, const QString& name) {
  const QByteArray folder = qgetenv("RUVX_WINDOW_PICTURES");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(folder));
  shown.grab().save(QDir(QString::fromUtf8(folder)).filePath(name + ".png"));
}

// Shows each page of every tab control of `window` in turn (the pages above it chosen too) and
// collects what is cut on each. `pictured` is the widget whose picture shows the window.
std::set<QString> CutTextsOnEveryTab(QWidget& window, QWidget& pictured, const QString& name) {
  QCoreApplication::processEvents();
  std::set<QString> found = CutTexts(window);
  SavePicture(pictured, name);
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int page = 0; page < tabs->count(); ++page) {
      // The tab controls holding this one show the page that holds it.
      for (QWidget* w = tabs; w && w != &window; w = w->parentWidget())
        if (auto* outer = qobject_cast<QTabWidget*>(w))
          for (int i = 0; i < outer->count(); ++i)
            if (outer->widget(i)->isAncestorOf(tabs)) outer->setCurrentIndex(i);
      tabs->setCurrentIndex(page);
      QCoreApplication::processEvents();
      for (const QString& problem : CutTexts(window)) found.insert(problem);
      SavePicture(pictured, name + "-" + tabs->objectName() + "-" + QString::number(page));
    }
  }
  return found;
}

std::string Listed(const std::set<QString>& problems) {
  std::string text;
  for (const QString& p : problems) text += "\n  " + p.toStdString();
  return text;
}

void ExpectLegible(QWidget& window, QWidget* pictured = nullptr) {
  window.show();
  const std::set<QString> problems = CutTextsOnEveryTab(window, pictured ? *pictured : window, window.objectName());
  EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// The sample document's boxes show the whole paths of the files beside it: they are copied into
// a folder of a usual length, also where the temporary folder's own path is long.
QString SampleFolder() {
  const QString temporary = QDir::tempPath();
  return (temporary.size() <= 40 ? temporary : QStringLiteral("/tmp")) + "/ruvx-legible-XXXXXX";
}

class LegibleWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    ruvx::PendingFilePath.clear();
    ruvx::frmGrow::ShowImplantStrategies = nullptr;
  }
  // The windows set program-wide state that other tests expect untouched.
  void TearDown() override {
    ruvx::PendingFilePath.clear();
    ruvx::DisclaimerText.clear();
    for (bool* flag : {&ruvx::MetricUnits, &ruvx::BeefCattle, &ruvx::DairyCattle, &ruvx::UseImplants,
                       &ruvx::HolsteinBreed, &ruvx::UseIonophore})
      *flag = false;
  }
  ruvx::TestHome home_;
  ui::PromptScript script_;
};

TEST_F(LegibleWindows, TheSmallWindowsShowTheirTexts) {
  ruvx::DisclaimerText = ruvx::kDisclaimerText;
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.emplace_back(new ruvx::frmMEandNE);
  windows.emplace_back(new ruvx::frmFeeds);
  windows.emplace_back(new ruvx::frmInterpolation);
  windows.emplace_back(new ruvx::frmWebUpdate);
  auto* info = new ruvx::frmInfo;
  info->SetTitle("Info");
  windows.emplace_back(info);
  for (auto& window : windows) {
    SCOPED_TRACE(window->metaObject()->className());
    ExpectLegible(*window);
    window->hide();
  }
  QStringList titles;
  for (int column = 0; column < ruvx::kResultGridCols; ++column) titles << ruvx::ResultGridTitle(column, true);
  ruvx::frmPrintGrowth::Shared().Prepare(titles, 200);
  for (QWidget* shared : std::initializer_list<QWidget*>{&ruvx::frmAbout::Shared(), &ruvx::frmPrintGrowth::Shared(),
                                                         &ruvx::frmCalendar::Shared(), &ruvx::frmSimulation::Shared(),
                                                         &ruvx::frmUSDA::Shared(),
                                                         &ruvx::frmSplash::Shared(), &ruvx::frmStatus::Shared()}) {
    SCOPED_TRACE(shared->metaObject()->className());
    ExpectLegible(*shared);
    shared->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ruvx::frmStatus::Shared().ShowStep("Reading the animals of pen 12");
  ExpectLegible(ruvx::frmStatus::Shared());
  ruvx::frmStatus::Shared().ShowCancel(true);  // while a database statement runs long
  ExpectLegible(ruvx::frmStatus::Shared());
  ruvx::frmStatus::Unload();
  ruvx::frmSplash::Unload();
}

TEST_F(LegibleWindows, TheExchangeWindowsShowTheirTexts) {
  ruvx::frmImpExp& exchange = ruvx::frmImpExp::Open("/home/user/Documents/KELO/RUVX Files/Feedlot.mdb", false);
  ExpectLegible(exchange);
  exchange.close();
  ruvx::frmEvaluate& evaluation = ruvx::frmEvaluate::Shared();
  ExpectLegible(evaluation);
  evaluation.close();
}

TEST_F(LegibleWindows, TheDocumentAndTableWindowsShowTheirTexts) {
  ruvx::frmRUVX main;
  main.PlaceCentred();
  main.show();
  // A document's values, then the same in English units, whose figures are longer.
  const ruvx::TestSamples samples(SampleFolder());
  ASSERT_TRUE(samples.ready());
  ruvx::PendingFilePath = samples.document().toStdString();
  auto* document = new ruvx::frmGrow(main);
  ExpectLegible(*document, &main);
  document->Unit[1]->click();
  ExpectLegible(*document, &main);

  QTemporaryDir dir;
  const std::string path = dir.filePath("Feedlot.mdb").toStdString();
  ruvx::CopyTemplate(ruvx::TemplateDatabasePath(), path);
  ruvx::frmDatabase* viewer =
      ruvx::frmDatabase::Open(main.mdiArea, "Table name: Pen", path, "SELECT * FROM Pen", "Feedlot.mdb");
  ExpectLegible(*viewer, &main);
}

// The database result grid after a feed-requirement run on the sample: dates read as dates,
// figures to a few decimals on one line, every cell whole in its column at the default size, the
// grid at its first column with nothing selected. The group grid opens at its first column too.
TEST_F(LegibleWindows, TheResultGridsReadLikeTables) {
  ruvx::frmRUVX main;
  main.PlaceCentred();
  main.show();
  const ruvx::TestSamples samples(SampleFolder());
  ASSERT_TRUE(samples.ready());
  ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  struct SettingsBack {
    ~SettingsBack() { ruvx::SetSettingsFolder(""); }
  } settingsBack;
  ruvx::PendingFilePath = samples.document().toStdString();
  auto* document = new ruvx::frmGrow(main);
  document->Option1[1]->setChecked(true);  // feed requirement
  document->CalculateDatabase();
  ASSERT_EQ(document->Adodc1->RecordSource, "ResultPerformance_Individual");
  ASSERT_GT(document->Adodc1->RecordCount(), 0);
  QTableView& grid = *document->DataResult;
  EXPECT_FALSE(grid.wordWrap());
  EXPECT_FALSE(grid.selectionModel()->hasSelection());
  EXPECT_FALSE(grid.currentIndex().isValid());

  const std::vector<std::string>& fields = document->Adodc1->FieldNames();
  const auto perDate = std::find(fields.begin(), fields.end(), "PerDate");
  ASSERT_NE(perDate, fields.end());
  const QRegularExpression date("^[A-Z][a-z][a-z]/\\d\\d/\\d\\d\\d\\d$");
  const QRegularExpression figure("^-?\\d+(\\.\\d{1,3})?$");
  for (int row = 0; row < document->Adodc1->RecordCount(); ++row) {
    const QString shown = document->Adodc1->Text(row, static_cast<int>(perDate - fields.begin()));
    EXPECT_TRUE(date.match(shown).hasMatch()) << shown.toStdString();
    for (int col = 0; col < static_cast<int>(fields.size()); ++col) {
      const QString cell = document->Adodc1->Text(row, col);
      if (document->Adodc1->Value(row, col).isNumber() && col != perDate - fields.begin()) {
        EXPECT_TRUE(figure.match(cell).hasMatch()) << fields[static_cast<size_t>(col)] << ": " << cell.toStdString();
      }
    }
  }
  document->SSTab1->setCurrentIndex(1);
  document->SSTab3->setCurrentIndex(0);
  QCoreApplication::processEvents();
  SavePicture(main, "ResultGrid-database");
  EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
  ExpectLegible(*document, &main);

  document->SSTab1->setCurrentIndex(0);
  document->SSTab2->setCurrentIndex(1);
  QCoreApplication::processEvents();
  document->Calculate->click();
  document->SSTab2->setCurrentIndex(1);
  QCoreApplication::processEvents();
  SavePicture(main, "ResultGrid-group");
  EXPECT_GT(document->ResultGrid->horizontalScrollBar()->maximum(), 0) << "the grid is wider than its window";
  EXPECT_EQ(document->ResultGrid->horizontalScrollBar()->value(), 0);
}

TEST_F(LegibleWindows, TheDocumentWindowOpensInViewAndFollowsItsFrame) {
  ruvx::frmRUVX main;
  main.PlaceCentred();
  main.show();
  std::vector<ruvx::frmGrow*> documents;
  for (int i = 0; i < 3; ++i) documents.push_back(new ruvx::frmGrow(main));
  QCoreApplication::processEvents();
  const QRect area = main.mdiArea->viewport()->rect();
  for (ruvx::frmGrow* document : documents) {
    QMdiSubWindow* frame = document->SubWindow();
    EXPECT_TRUE(area.contains(frame->geometry())) << frame->x() << "," << frame->y();
    // As large as its largest tab wants, or as the area lets it be from where it stands.
    const QSize wanted = document->sizeHint() + (frame->size() - document->size());
    EXPECT_EQ(frame->width(), std::min(wanted.width(), area.width() - frame->x()));
    EXPECT_EQ(frame->height(), std::min(wanted.height(), area.height() - frame->y()));
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  }
  // Each further window a little lower and further right, as long as the area has room.
  EXPECT_NE(documents[0]->SubWindow()->pos(), documents[1]->SubWindow()->pos());

  // Maximised and made smaller, the tabs follow the frame.
  ruvx::frmGrow& document = *documents[2];
  document.SubWindow()->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(document.SubWindow()->size(), area.size());
  EXPECT_GE(document.SSTab1->width(), area.width() - 60);
  document.SubWindow()->showNormal();
  document.SubWindow()->resize(500, 400);
  QCoreApplication::processEvents();
  EXPECT_LE(document.SSTab1->width(), 500);
  EXPECT_TRUE(document.Calculate->isVisibleTo(&document));
}

}  // namespace
