// The prompt service and its real dialogs.
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "platform/runtime/MessageSink.h"
#include "platform/ui/Printer.h"

namespace ui {

std::vector<Answer> AnswersOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
  }
  return {Answer::OK};
}

Answer MessageRequest::defaultAnswer() const {
  auto answers = AnswersOf(buttons);
  // A default beyond the buttons there are falls back to the first, as the platform did.
  if (defaultButton < 1 || defaultButton > static_cast<int>(answers.size())) return answers.front();
  return answers[static_cast<size_t>(defaultButton) - 1];
}

QString QtFilter(const QString& filter, int index, QString* selected) {
  QStringList parts = filter.split('|');
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    // The designed names carry their patterns in parentheses, sometimes without a blank before
    // them; Qt reads the patterns from the parentheses, so they are rebuilt from the pattern part.
    name.remove(QRegularExpression("\\s*\\([^()]*\\)\\s*$"));
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    entries << QString("%1 (%2)").arg(name.trimmed(), patterns.trimmed());
  }
  if (selected) *selected = (index >= 1 && index <= entries.size()) ? entries[index - 1] : QString();
  return entries.join(";;");
}

namespace {

constexpr char kPassingWindow[] = "passingWindow";

// The window a question belongs to when its asker names none: the active one, unless that is
// a passing window.
QWidget* ActiveOwner() {
  QWidget* active = QApplication::activeWindow();
  if (active && IsPassingWindow(*active)) return nullptr;
  return active;
}

// The question's parent: the asking window's own window.
QWidget* ParentOf(const QPointer<QWidget>& owner) { return owner ? owner->window() : nullptr; }

// A question is kept on top itself while a window of the program is (its asker or any other):
// the window manager stacks a window kept on top above every window that is not, so a question
// that is not would open under it, out of reach, while it takes all the input.
void KeepAbove(QWidget& question, const QWidget* parent) {
  if ((parent && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) || AWindowKeptOnTop(&question))
    question.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButton(Answer answer) {
  switch (answer) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::None: break;
  }
  return QMessageBox::NoButton;
}

class DialogPrompts : public PromptHandler {
 public:
  Answer message(const MessageRequest& request) override {
    QWidget* parent = ParentOf(request.owner);
    // Made on the heap and watched: a parent that goes while the box waits takes the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(QtIcon(request.icon), request.title, request.text, QMessageBox::NoButton, parent);
    KeepAbove(*box, parent);
    auto answers = AnswersOf(request.buttons);
    for (Answer a : answers) box->addButton(QtButton(a));
    box->setDefaultButton(QtButton(request.defaultAnswer()));
    box->exec();
    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    if (box) {
      clicked = box->standardButton(box->clickedButton());
      delete box;
    }
    for (Answer a : answers)
      if (QtButton(a) == clicked) return a;
    // Closed without a button (Escape or the close box): the box's cancelling answer.
    for (Answer a : {Answer::Cancel, Answer::No, Answer::Abort, Answer::OK})
      if (std::find(answers.begin(), answers.end(), a) != answers.end()) return a;
    return answers.front();
  }

  std::optional<QString> input(const InputRequest& request) override {
    QWidget* parent = ParentOf(request.owner);
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    KeepAbove(*dialog, parent);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.prompt);
    dialog->setTextValue(request.defaultText);
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    const QString text = dialog ? dialog->textValue() : QString();
    delete dialog;
    if (!ok) return std::nullopt;
    return text;
  }

  QString file(const FileRequest& request) override {
    QString selected;
    QString filter = QtFilter(request.filter, request.filterIndex, &selected);
    QString start = request.initialFolder;
    if (!request.fileName.isEmpty()) start = QDir(start).filePath(request.fileName);
    QWidget* parent = ParentOf(request.owner);
    QPointer<QFileDialog> dialog = new QFileDialog(parent, request.title, start, filter);
    KeepAbove(*dialog, parent);
    if (request.kind == FileRequest::Kind::Open) {
      dialog->setFileMode(QFileDialog::ExistingFile);
    } else {
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      dialog->setFileMode(QFileDialog::AnyFile);
      // The callers ask about an existing file in their own words.
      dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (!selected.isEmpty()) dialog->selectNameFilter(selected);
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    const QString chosen = ok ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return chosen;
  }

  bool printer(QPrinter& printer) override {
    QWidget* parent = ParentOf(ActiveOwner());
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    KeepAbove(*dialog, parent);
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    delete dialog;
    return ok;
  }
};

DialogPrompts gDialogs;
PromptHandler* gHandler = &gDialogs;

QString TitleOr(const QString& title) { return title.isEmpty() ? QString(kProgramTitle) : title; }

}  // namespace

PromptHandler* SetPromptHandler(PromptHandler* handler) {
  PromptHandler* previous = gHandler == &gDialogs ? nullptr : gHandler;
  gHandler = handler ? handler : &gDialogs;
  return previous;
}

Answer MsgBox(const MessageRequest& request) {
  MessageRequest r = request;
  r.title = TitleOr(r.title);
  if (!r.owner) r.owner = ActiveOwner();
  return gHandler->message(r);
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
  return MsgBox(MessageRequest{text, buttons, icon, defaultButton, title, nullptr});
}

Answer MsgBox(QWidget* owner, const QString& text, Buttons buttons, Icon icon, const QString& title,
              int defaultButton) {
  return MsgBox(MessageRequest{text, buttons, icon, defaultButton, title, owner});
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return gHandler->input(InputRequest{prompt, TitleOr(title), defaultText, ActiveOwner()}).value_or(QString());
}

void MarkPassingWindow(QWidget& window) { window.setProperty(kPassingWindow, true); }

bool AWindowKeptOnTop(const QWidget* except) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top != except && top->isVisible() && !top->isMinimized() &&
        top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return true;
  return false;
}

namespace {
// Gives a window that was kept on top for its question its own flag back once it is hidden,
// after the hiding is done.
class GiveBackFlagWhenHidden : public QObject {
 public:
  explicit GiveBackFlagWhenHidden(QWidget& window) : QObject(&window) { window.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      QPointer<QWidget> window = static_cast<QWidget*>(watched);
      deleteLater();
      QTimer::singleShot(0, window, [window] {
        if (window && !window->isVisible()) window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      });
    }
    return false;
  }
};
}  // namespace

void KeepAboveWindowsOnTop(QWidget& question) {
  if (question.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || !AWindowKeptOnTop(&question)) return;
  const bool visible = question.isVisible();
  question.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (visible) question.show();
  new GiveBackFlagWhenHidden(question);
}

int AskModal(QDialog& question) {
  KeepAboveWindowsOnTop(question);
  return question.exec();
}

bool IsPassingWindow(const QWidget& window) { return window.property(kPassingWindow).toBool(); }

namespace {
std::function<QString()>& StartingFolder() {
  static std::function<QString()> folder;
  return folder;
}
QString& LastFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void SetStartingFolder(std::function<QString()> folder) { StartingFolder() = std::move(folder); }

QString LastFolderUsed() { return LastFolder(); }

QString FileDialog(const FileRequest& request) {
  FileRequest r = request;
  if (!r.owner) r.owner = ActiveOwner();
  if (r.initialFolder.isEmpty()) r.initialFolder = StartingFolder() ? StartingFolder()() : LastFolder();
  const QString chosen = gHandler->file(r);
  if (!chosen.isEmpty()) LastFolder() = QFileInfo(chosen).absolutePath();
  return chosen;
}

bool PrinterDialog() { return gHandler->printer(ProgramPrinter()); }

void InstallLibraryMessageSink() {
  rt::SetMessageHandler([](const std::string& text, rt::MessageIcon icon) {
    Icon shown = Icon::None;
    switch (icon) {
      case rt::MessageIcon::Information: shown = Icon::Information; break;
      case rt::MessageIcon::Exclamation: shown = Icon::Exclamation; break;
      case rt::MessageIcon::Critical: shown = Icon::Critical; break;
      case rt::MessageIcon::Question: shown = Icon::Question; break;
      case rt::MessageIcon::None: break;
    }
    MsgBox(QString::fromStdString(text), Buttons::OK, shown);
  });
}

}  // namespace ui
