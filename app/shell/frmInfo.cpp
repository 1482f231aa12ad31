/*
 * Runs a window of notes or messages that the user can edit, copy, print, erase and save, and that
 * the program can fill. The buttons and boxes made in the constructor are wired to the handlers
 * below. Every change of the text passes through TxtInfo_Change, which calls Save by itself once
 * the text is too long. Save picks a name by dialog or by counter, writes the file and shows its
 * name in the caption, built on Tag. Positions are reckoned in twips of the outer window and
 * redone by LayOut at each resize.
 */
#include "app/shell/frmInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "app/shell/ProtectedFiles.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {

// The window's frame in twips: the designed outer size 5800 x 4050 holds a client area of
// 5685 x 3540. The layout rules are written for the outer size.
constexpr int kFrameWidth = 5800 - 5685;
constexpr int kFrameHeight = 4050 - 3540;
constexpr int kMinWidth = 5800;
constexpr int kMinHeight = 4050;

// QPointer turns null by itself when the window is destroyed, so a closed window leaves no
// dangling pointer and Shared can tell that it must make a new one.
QPointer<frmInfo>& SharedPointer() {
  static QPointer<frmInfo> shared;
  return shared;
}

// "dd/mmm/yyyy hh:mm" with English month names, as the notes files and printouts carry it.
QString Stamp() { return QLocale::c().toString(QDateTime::currentDateTime(), "dd/MMM/yyyy hh:mm"); }

using ui::Place;

// The tip is the button's only wording, since the picture stands in place of a caption. The parent
// owns the button and deletes it.
QToolButton* PictureButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setToolTip(tip);
  button->setAutoRaise(false);
  return button;
}

}  // namespace

frmInfo::frmInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInfo");
  // close() deletes the window through the event loop, so an instance that may be closed has to be
  // made with new, not on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main window alone
  setWindowFlags(Qt::Window);
  setWindowTitle("Info");
  Tag = "Info";

  TxtInfo = new QPlainTextEdit(this);
  // Read-only binds the user's typing alone; SetText and Append still change the document.
  TxtInfo->setReadOnly(true);
  TxtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TxtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtInfo->setFont(QFont("Courier New", 9));
  Check1 = new QCheckBox("Allow editing?", this);
  Check2 = new QCheckBox("Auto name?", this);
  Check3 = new QCheckBox("Always on top?", this);
  Command5 = PictureButton(this, QStyle::SP_DialogResetButton, "Clean");
  Command4 = PictureButton(this, QStyle::SP_FileDialogContentsView, "Copy");
  Command3 = PictureButton(this, QStyle::SP_DialogSaveButton, "Save");
  Command2 = PictureButton(this, QStyle::SP_FileIcon, "Print");
  Command1 = PictureButton(this, QStyle::SP_DialogCloseButton, "Return");

  // A tick the program sets acts as the user's own: the notes editor opens editable, the quick
  // summary above the other windows.
  connect(Check1, &QCheckBox::toggled, this, &frmInfo::Check1_Click);
  connect(Check3, &QCheckBox::toggled, this, &frmInfo::Check3_Click);
  connect(Command1, &QToolButton::clicked, this, &frmInfo::Command1_Click);
  connect(Command2, &QToolButton::clicked, this, &frmInfo::Command2_Click);
  connect(Command3, &QToolButton::clicked, this, [this] { Save(); });
  connect(Command4, &QToolButton::clicked, this, &frmInfo::Command4_Click);
  connect(Command5, &QToolButton::clicked, this, &frmInfo::Command5_Click);
  connect(TxtInfo, &QPlainTextEdit::textChanged, this, &frmInfo::TxtInfo_Change);

  // The minimum is set on the client area, so the frame comes off first: 5800 - 115 = 5685 wide
  // and 4050 - 510 = 3540 high.
  setMinimumSize(ui::TwipsToPixelsX(kMinWidth - kFrameWidth), ui::TwipsToPixelsY(kMinHeight - kFrameHeight));
  resize(minimumSize());
  // Called here because Qt holds back the resize event of a hidden window until it is shown;
  // without this the controls would have no places before then.
  LayOut();
}

frmInfo& frmInfo::Shared() {
  QPointer<frmInfo>& shared = SharedPointer();
  if (!shared) shared = new frmInfo();
  return *shared;
}

bool frmInfo::SharedExists() { return !SharedPointer().isNull(); }

QString frmInfo::Text() const { return TxtInfo->toPlainText(); }

void frmInfo::SetText(const QString& text) { TxtInfo->setPlainText(text); }

void frmInfo::Append(const QString& text) {
  // Added at the end of the document, not set anew with the whole text, so that a long log
  // grows in time proportional to its length. The undo history goes, as when the text is set.
  QTextDocument* document = TxtInfo->document();
  // The setting is remembered and put back below, so that a document with undo turned off stays
  // that way.
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor end(document);
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  document->setUndoRedoEnabled(undo);
}

void frmInfo::SetTitle(const QString& title) {
  setWindowTitle(title);
  Tag = title;
}

// Sizes below the minimum are raised to it before the frame is taken off. 7500 x 6500 gives a
// client area of 7385 x 5990 twips; 1000 x 1000 gives the minimum, 5685 x 3540.
void frmInfo::SetSizeTwips(int width, int height) {
  resize(ui::TwipsToPixelsX(std::max(width, kMinWidth) - kFrameWidth),
         ui::TwipsToPixelsY(std::max(height, kMinHeight) - kFrameHeight));
  ui::KeepOnScreen(*this);
}

// Adds the frame back to the client size to get the outer W and H, then hangs the boxes and
// buttons from the right and bottom edges. At the minimum, W = 5800 and H = 4050: the text is 5415
// x 2652 and Command1 stands at x = 5160. The buttons are 450 wide and 480 apart, which leaves
// gaps of 30.
void frmInfo::LayOut() {
  if (isMinimized()) return;
  const int W = std::max(ui::PixelsToTwipsX(width()) + kFrameWidth, kMinWidth);
  const int H = std::max(ui::PixelsToTwipsY(height()) + kFrameHeight, kMinHeight);
  const int button = 450;
  Place(TxtInfo, 60, 60, W - 385, H - 1398);
  Place(Check1, 120, H - 1050, 1500, 255);
  Place(Check3, 1680, H - 1050, 1500, 255);
  Place(Check2, 120, H - 810, 1500, 255);
  Place(Command5, W - 2560, H - 1050, button, button);
  Place(Command4, W - 2080, H - 1050, button, button);
  Place(Command3, W - 1600, H - 1050, button, button);
  Place(Command2, W - 1120, H - 1050, button, button);
  Place(Command1, W - 640, H - 1050, button, button);
}

void frmInfo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void frmInfo::keyPressEvent(QKeyEvent* event) {
  // The window has no cancel button: Escape closes nothing.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void frmInfo::Check1_Click() { TxtInfo->setReadOnly(!Check1->isChecked()); }

// Changing a window flag makes Qt hide a visible window. Visibility and place are therefore read
// before the change, and the window is put back and shown after it. A hidden window just takes the
// flag.
void frmInfo::Check3_Click() {
  const bool visible = isVisible();
  const QRect place = geometry();
  setWindowFlag(Qt::WindowStaysOnTopHint, Check3->isChecked());
  if (visible) {
    setGeometry(place);
    show();
  }
}

// An empty text closes without a question. close() comes last because it ends the window's life.
void frmInfo::Command1_Click() {
  if (!Text().isEmpty() &&
      ui::MsgBox(this, "Do you want to save the information?", ui::Buttons::YesNo, ui::Icon::None, "Info") ==
          ui::Answer::Yes)
    Save();
  close();
}

void frmInfo::Command2_Click() {
  ui::WaitCursor hourglass;
  try {
    // The heading takes the caption, not Tag, so after a save the printout names the file as well.
    const QString heading = "RUVX - " + windowTitle() + " on" + Stamp();
    ui::PrintText(heading + "\n\n\n" + Text(), QFont("Courier New", 10));
  } catch (const rt::Error& e) {
    if (e.number() == ui::kPrintCancelled) {
      ui::EndPrintJob();  // the user's own choice: nothing to say
      return;
    }
    ui::MsgBox(this, QString::fromStdString(e.description()));
  }
}

void frmInfo::Command4_Click() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Text());
  ui::MsgBox(this, "Information copied in the Clipboard", ui::Buttons::OK, ui::Icon::Information);
}

void frmInfo::Command5_Click() {
  if (ui::MsgBox(this, "Do you want to erase the current notes?", ui::Buttons::YesNo, ui::Icon::Question) ==
      ui::Answer::Yes)
    SetText(QString());
}

// Counts up from 0 and returns the first name not in use, so gaps are filled: with 0000 and 0002
// present it gives Notes0001.TXT. Four digits are a minimum width, so 9999 is followed by 10000.
// The name is not reserved; until a file is written, the next call gives it again.
QString frmInfo::NextAutoName() {
  const std::string folder = DataFolder();
  for (long long counter = 0;; ++counter) {
    std::string path = folder + QString("/Notes%1.TXT").arg(counter, 4, 10, QChar('0')).toStdString();
    std::string ignored;
    if (!FileExistsOrFind(path, false, ignored)) return ui::FileNameText(path);
  }
}

// Works in two stages: settle the path, then write. Each early return leaves both the disk and the
// caption as they were. With "Auto name?" checked there is no dialog and no overwrite question,
// since NextAutoName gives a name not in use.
bool frmInfo::Save() {
  QString path;
  if (Check2->isChecked()) {
    path = NextAutoName();
  } else {
    ui::FileRequest request;
    request.kind = ui::FileRequest::Kind::Save;
    request.title = "Save";
    request.filter = "All Files (*.*)|*.*|Text Files(*.TXT)|*.TXT";
    request.filterIndex = 2;
    request.initialFolder = ui::FileNameText(DataFolder());
    request.owner = this;
    path = ui::FileDialog(request);
    if (path.isEmpty()) return false;
    const std::optional<std::string> named = ChosenFileBytes(path);
    if (!named) return false;
    // Comes before the overwrite question, so that a Yes there cannot let a protected file
    // through.
    if (RefuseToWrite(*named, this)) return false;
    std::string existing = *named, ignored;
    // The closing 2 makes No the default answer, and anything but Yes leaves the file alone.
    if (FileExistsOrFind(existing, false, ignored) &&
        ui::MsgBox(this, "The file '" + path + "' already exists!" + "\n" + "Do you want to overwrite it?",
                   ui::Buttons::YesNo, ui::Icon::Question, {}, 2) != ui::Answer::Yes)
      return false;
  }

  ui::WaitCursor hourglass;
  // Written whole beside the file, which it then replaces: a failed save leaves any earlier
  // file as it was.
  QString body = Text();
  // Breaks are brought to a bare \n first; otherwise an existing \r\n would turn into \r\r\n.
  // "a\r\nb\nc" becomes "a\r\nb\r\nc".
  body.replace("\r\n", "\n").replace('\n', "\r\n");
  const QByteArray content = ("RUVX - InfoNotes (" + Stamp() + ")\r\n\r\n" + body + "\r\n").toUtf8();
  try {
    rt::WriteFileSafely(ui::FileNameBytes(path),
                        std::string_view(content.constData(), static_cast<size_t>(content.size())));
  } catch (const rt::Error& e) {
    ui::MsgBox(this, QString::fromStdString(e.description()));
    return false;
  }
  // Built from Tag and not from the present caption, so repeated saves do not pile up file names.
  // A path of up to 20 characters is shown whole, a longer one by its last 20.
  setWindowTitle(path.size() < 21 ? Tag + " (" + path + ")" : Tag + " (..." + path.right(20) + ")");
  return true;
}

// Runs at every change of the text, whether typed or set. A failed save leaves the text long, so
// the next change tries again.
void frmInfo::TxtInfo_Change() {
  // The document's count is cheap and spares building the whole text at each keystroke. It
  // includes the closing paragraph mark, hence the - 1.
  if (selfSaving_ || TxtInfo->document()->characterCount() - 1 <= kSelfSaveLength) return;
  if (Text().size() <= kSelfSaveLength) return;
  // Setting the notice below, or text arriving while Save shows a message, brings control back
  // here; the flag stops a second save inside the first.
  selfSaving_ = true;
  // Makes Save name the file itself, with no dialog in the middle of a calculation. The tick
  // stays, so later saves are named the same way.
  Check2->setChecked(true);
  // The text gives way to the notice only once it is safe in the file.
  if (Save()) SetText("!!!!! Text saved to " + windowTitle() + " !!!!!" + "\n\n");
  selfSaving_ = false;
}

}  // namespace ruvx
