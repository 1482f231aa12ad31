/*
 * Answers the program's prompts from a queue filled in advance, for as long as the object lives.
 * The queueing calls append one reply each and return the script, so they chain in the order the
 * questions are expected. Each handler records the request in asked_ before it looks for a reply,
 * so a question without one is still in the record.
 */
#include "platform/ui/PromptScript.h"

#include <stdexcept>

namespace ui {

PromptScript::PromptScript() { previous_ = SetPromptHandler(this); }

// Puts back the handler found at construction, so nested scripts must be destroyed in the reverse
// order of their creation.
PromptScript::~PromptScript() { SetPromptHandler(previous_); }

PromptScript& PromptScript::answer(Answer button) {
  queue_.push_back({Kind::Message, button, std::nullopt, false});
  return *this;
}

PromptScript& PromptScript::type(const QString& text) {
  queue_.push_back({Kind::Input, Answer::None, text, false});
  return *this;
}

PromptScript& PromptScript::cancelInput() {
  queue_.push_back({Kind::Input, Answer::None, std::nullopt, false});
  return *this;
}

PromptScript& PromptScript::choose(const QString& path) {
  queue_.push_back({Kind::File, Answer::None, path, false});
  return *this;
}

PromptScript& PromptScript::printerChoice(bool confirmed) {
  queue_.push_back({Kind::Printer, Answer::None, std::nullopt, confirmed});
  return *this;
}

std::vector<QString> PromptScript::messages() const {
  std::vector<QString> texts;
  for (const Asked& a : asked_)
    if (a.kind == Kind::Message) texts.push_back(a.message.text);
  return texts;
}

const PromptScript::Asked& PromptScript::last() const {
  if (asked_.empty()) throw std::logic_error("no prompt was asked");
  return asked_.back();
}

const PromptScript::Reply* PromptScript::next(Kind kind) {
  // Only the front reply is tried. With No and then "42" queued, an input box asked first counts
  // as unanswered and both replies stay queued.
  if (queue_.empty() || queue_.front().kind != kind) {
    ++unanswered_;
    return nullptr;
  }
  // Copied out because pop_front destroys the element; the returned pointer holds good until the
  // next match overwrites current_.
  current_ = queue_.front();
  queue_.pop_front();
  return &current_;
}

Answer PromptScript::message(const MessageRequest& request) {
  asked_.push_back({Kind::Message, request, {}, {}});
  const Reply* reply = next(Kind::Message);
  return reply ? reply->button : request.defaultAnswer();
}

std::optional<QString> PromptScript::input(const InputRequest& request) {
  asked_.push_back({Kind::Input, {}, request, {}});
  const Reply* reply = next(Kind::Input);
  return reply ? reply->text : std::nullopt;
}

QString PromptScript::file(const FileRequest& request) {
  asked_.push_back({Kind::File, {}, {}, request});
  const Reply* reply = next(Kind::File);
  return reply ? reply->text.value_or(QString()) : QString();
}

bool PromptScript::printer(QPrinter&) {
  asked_.push_back({Kind::Printer, {}, {}, {}});
  const Reply* reply = next(Kind::Printer);
  return reply && reply->confirmed;
}

}  // namespace ui
