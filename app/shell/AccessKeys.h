// Access-key presses that the main window sends to the window holding the keyboard focus: File >
// Save, Save as, Load and Print press the document window's buttons "&Save", "&As", "L&oad" and
// "Pr&int" this way. The press is queued, so the command returns before the button runs.
// Only buttons answer: a tab caption that shares the letter ("&Simulation Settings" and
// "&Save") never takes the press from the button.
#pragma once

#include <QChar>

class QWidget;

namespace ruvx {

// Queues Alt+`letter` for the window that has the keyboard focus when the queue is worked off.
void QueueAccessKey(QChar letter);

// Queues Alt+`letter` for the window `window`, wherever the keyboard focus is then; nothing
// when the window is gone by then.
void QueueAccessKeyFor(QWidget* window, QChar letter);

// Presses, at once, the first enabled button of the focus widget's window (a document window
// inside the main window counts as a window of its own) whose access key is `letter`. False
// when there is no focus widget or no such button.
bool PressAccessKey(QWidget* focus, QChar letter);

}  // namespace ruvx
