// Scripted answers for the prompt service: a test queues the answers a user would give, runs
// the code under test, and reads back every question that was asked. A question that finds no
// answer of its kind in the queue takes what an untouched dialog gives (the default button, a
// cancelled input or file dialog) and is counted in unanswered().
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "platform/ui/Prompt.h"

namespace ui {

class PromptScript : public PromptHandler {
 public:
  enum class Kind { Message, Input, File, Printer };

  struct Asked {
    Kind kind;
    MessageRequest message;  // for Kind::Message
    InputRequest input;      // for Kind::Input
    FileRequest file;        // for Kind::File
  };

  PromptScript();   // takes over the prompts
  ~PromptScript() override;  // gives them back to whatever answered before

  PromptScript& answer(Answer button);
  PromptScript& type(const QString& text);
  PromptScript& cancelInput();
  PromptScript& choose(const QString& path);  // "" cancels the file dialog
  PromptScript& printerChoice(bool confirmed);

  const std::vector<Asked>& asked() const { return asked_; }
  // The texts of the message boxes asked, in order.
  std::vector<QString> messages() const;
  const Asked& last() const;
  int unanswered() const { return unanswered_; }
  size_t pending() const { return queue_.size(); }

  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const InputRequest& request) override;
  QString file(const FileRequest& request) override;
  bool printer(QPrinter& printer) override;

 private:
  struct Reply {
    Kind kind;
    Answer button = Answer::None;
    std::optional<QString> text;
    bool confirmed = false;
  };
  const Reply* next(Kind kind);

  std::deque<Reply> queue_;
  Reply current_;
  std::vector<Asked> asked_;
  int unanswered_ = 0;
  PromptHandler* previous_ = nullptr;
};

}  // namespace ui
