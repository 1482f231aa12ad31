// The prompt service: every modal question of the program goes through here, so that one
// place decides the title, buttons, icon and default button, and tests answer the questions
// from a script (PromptScript.h) in place of a user.
//
// A question opens above the window that asks it: a window may name itself as the owner of
// its questions, and one that names none is owned by the active window. The question is that
// window's child, and kept on top while any window of the program is (the asker or another: a
// quick summary, a notes editor, the status window), so that no window of the program hides a
// question, whichever window asked it. The program's own windows that wait for an answer open
// the same way (AskModal).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QPrinter;

namespace ui {

// The title of a message box that gives none of its own.
inline constexpr char kProgramTitle[] = "Bovalyx";

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// The designed numbers of the answers.
enum class Answer { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answers of a button set, in the order the buttons stand.
std::vector<Answer> AnswersOf(Buttons buttons);

struct MessageRequest {
  QString text;
  Buttons buttons = Buttons::OK;
  Icon icon = Icon::None;
  int defaultButton = 1;  // 1 to 3, counted in the order of AnswersOf(buttons)
  QString title;          // empty: kProgramTitle
  // The window that asks; none: the active window, as the service fills it in.
  QPointer<QWidget> owner;
  // The answer of the default button.
  Answer defaultAnswer() const;
};

struct InputRequest {
  QString prompt;
  QString title;  // empty: kProgramTitle
  QString defaultText;
  QPointer<QWidget> owner;  // as in MessageRequest
};

struct FileRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  QString title;
  QString fileName;
  // Pairs of a name and its patterns, all joined by "|":
  // "All Files (*.*)|*.*|RVX Files (*.RVX)|*.RVX".
  QString filter;
  int filterIndex = 1;  // 1-based: the entry shown first
  QString initialFolder;
  QPointer<QWidget> owner;  // as in MessageRequest
};

// What answers the questions: the real dialogs, or a script.
class PromptHandler {
 public:
  virtual ~PromptHandler() = default;
  virtual Answer message(const MessageRequest& request) = 0;
  virtual std::optional<QString> input(const InputRequest& request) = 0;  // nullopt: cancelled
  virtual QString file(const FileRequest& request) = 0;                  // "": cancelled
  virtual bool printer(QPrinter& printer) = 0;                           // false: cancelled
};

// Installs `handler` (nullptr: the real dialogs) and returns the one it replaces.
PromptHandler* SetPromptHandler(PromptHandler* handler);

Answer MsgBox(const MessageRequest& request);
Answer MsgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = {}, int defaultButton = 1);
// Asked by `owner`, above it.
Answer MsgBox(QWidget* owner, const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = {}, int defaultButton = 1);
// The text typed; "" when the user cancelled, as the designed input box answered.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The chosen path; "" when the user cancelled. A save dialog does not ask about overwriting:
// the callers ask in their own words. A request that names no initial folder starts in the
// starting folder (SetStartingFolder), else in the last folder used.
QString FileDialog(const FileRequest& request);
// Where file dialogs that name no folder of their own start: the program installs where its
// user's files are (the current document's folder). nullptr: the last folder used.
void SetStartingFolder(std::function<QString()> folder);
// The folder of the last path a file dialog gave; "" before any.
QString LastFolderUsed();

// Marks a window that closes by itself whatever the user does (the splash on its timer, the
// status window when its operation ends): a question asked while it is active is owned by no
// window, since the question, its child, would go with it while the user reads it.
void MarkPassingWindow(QWidget& window);
bool IsPassingWindow(const QWidget& window);

// True while a window of the program other than `except` is shown, not minimised, and kept on
// top.
bool AWindowKeptOnTop(const QWidget* except = nullptr);
// A window of the program that waits for an answer (a modal window of its own) is kept on top
// while another window of the program is, until it is hidden again, when it goes back to what
// it was; one already kept on top stays so.
void KeepAboveWindowsOnTop(QWidget& question);
// Runs `question` modal (exec), kept above every window of the program kept on top.
int AskModal(QDialog& question);
// The printer dialog for the program's printer; false when cancelled.
bool PrinterDialog();

// Routes the numerical library's messages (rt::ShowMessage) to message boxes.
void InstallLibraryMessageSink();

// Qt's filter text for the designed "name|patterns|..." form.
QString QtFilter(const QString& filter, int index, QString* selected = nullptr);

}  // namespace ui
