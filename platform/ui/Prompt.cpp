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

// The window a question belongs to: the active one, unless that is a passing window above the
// others that closes and discards itself (the splash, the status window); the box, its child,
// would go with it while the user reads it.
QWidget* Owner() {
  QWidget* active = QApplication::activeWindow();
  if (active && active->testAttribute(Qt::WA_DeleteOnClose) && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    return nullptr;
  return active;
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
    QMessageBox box(QtIcon(request.icon), request.title, request.text, QMessageBox::NoButton, Owner());
    auto answers = AnswersOf(request.buttons);
    for (Answer a : answers) box.addButton(QtButton(a));
    box.setDefaultButton(QtButton(request.defaultAnswer()));
    box.exec();
    QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (Answer a : answers)
      if (QtButton(a) == clicked) return a;
    // Closed without a button (Escape or the close box): the box's cancelling answer.
    for (Answer a : {Answer::Cancel, Answer::No, Answer::Abort, Answer::OK})
      if (std::find(answers.begin(), answers.end(), a) != answers.end()) return a;
    return answers.front();
  }

  std::optional<QString> input(const InputRequest& request) override {
    bool ok = false;
    QString text = QInputDialog::getText(Owner(), request.title, request.prompt, QLineEdit::Normal,
                                         request.defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
  }

  QString file(const FileRequest& request) override {
    QString selected;
    QString filter = QtFilter(request.filter, request.filterIndex, &selected);
    QString start = request.initialFolder;
    if (!request.fileName.isEmpty()) start = QDir(start).filePath(request.fileName);
    if (request.kind == FileRequest::Kind::Open)
      return QFileDialog::getOpenFileName(Owner(), request.title, start, filter, &selected);
    return QFileDialog::getSaveFileName(Owner(), request.title, start, filter, &selected,
                                        QFileDialog::DontConfirmOverwrite);
  }

  bool printer(QPrinter& printer) override {
    QPrintDialog dialog(&printer, Owner());
    return dialog.exec() == QDialog::Accepted;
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
  return gHandler->message(r);
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
  return MsgBox(MessageRequest{text, buttons, icon, defaultButton, title});
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return gHandler->input(InputRequest{prompt, TitleOr(title), defaultText}).value_or(QString());
}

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
