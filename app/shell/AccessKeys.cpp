/*
 * Turns a letter into a click on the button whose text carries that mnemonic. The queueing
 * functions post a lambda to the application object, so the event loop does the press after the
 * caller has returned, and the focus or target window is looked up only then.
 */
#include "app/shell/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>

namespace ruvx {

namespace {

// The window whose buttons an access key reaches: the document window inside an MDI frame,
// otherwise the top-level window.
QWidget* KeyWindowOf(QWidget* focus) {
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->widget() ? sub->widget() : sub;
    if (w->isWindow()) return w;
  }
  return nullptr;
}

}  // namespace

bool PressAccessKey(QWidget* focus, QChar letter) {
  QWidget* window = KeyWindowOf(focus);
  if (!window) return false;
  // The letter passes through the same parser as the button texts, so 's' and "&Save" both become
  // Alt+S and compare equal.
  const QKeySequence wanted = QKeySequence::mnemonic(QString("&") + letter);
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isEnabled() || !button->isVisibleTo(window)) continue;
    if (QKeySequence::mnemonic(button->text()) != wanted) continue;
    button->click();
    return true;
  }
  return false;
}

void QueueAccessKey(QChar letter) {
  QMetaObject::invokeMethod(
      qApp, [letter] { PressAccessKey(QApplication::focusWidget(), letter); }, Qt::QueuedConnection);
}

void QueueAccessKeyFor(QWidget* window, QChar letter) {
  QMetaObject::invokeMethod(
      qApp, [target = QPointer<QWidget>(window), letter] { if (target) PressAccessKey(target, letter); },
      Qt::QueuedConnection);
}

}  // namespace ruvx
