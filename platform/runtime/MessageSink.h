// The numerical library's modal message boxes. A library calls ShowMessage and waits for it to
// return; the program installs a handler that shows a real dialog, tests install one that
// records the texts. Without a handler the text goes to the standard error stream.
#pragma once

#include <functional>
#include <string>

namespace rt {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };

using MessageHandler = std::function<void(const std::string& text, MessageIcon icon)>;

// Installs `handler` and returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None);

}  // namespace rt
