// Messages that the user must see. The foundation has no window of its own: the application
// installs a handler that shows a message box; until then messages go to standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using MessageHandler = std::function<void(const std::string&)>;

// Installs a handler and returns the previous one (an empty handler restores standard error).
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessage(std::string_view text);
