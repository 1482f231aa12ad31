// One command at a time. Everything runs on the window thread, so a command that lets the
// events through in its middle (to paint its progress, to offer Cancel) would otherwise let
// the user start another command inside it (a second run inside the first, which ends under
// it) or quit the program under it. Whatever a command lets through goes through
// LetEventsThrough: painting, the program's own queued work, the input of the status window
// and of a question that opens meanwhile pass; the user's input to every other window is
// dropped, and a close of the main window is asked again once the command has ended.
#pragma once

#include <QEventLoop>

class QWidget;

namespace ruvx {

// Processes the pending events as a command in its middle may: input reaches only the status
// window and the questions that open meanwhile. What another copy of the program sends (a
// document to open) waits for the command's end unless `flags` let the sockets through.
void LetEventsThrough(QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeSocketNotifiers);

// True while a command lets the events through, or waits for the answer to a question.
bool InsideCommand();

// A close of `window` that arrives while a command lets the events through is asked again
// once the command has ended (the main window's quit question); other windows' closes are
// dropped. The window is forgotten when it is destroyed.
void CloseAfterCommand(QWidget& window);

}  // namespace ruvx
