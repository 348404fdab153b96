/*
 * Keeps one process-wide handler in a function-local static and passes each message to it, or
 * writes the message to standard error with a newline when the handler is empty.
 */
#include "foundation/Message.h"

#include <cstdio>

namespace {
MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void ShowMessage(std::string_view text)
{
    const std::string message(text);
    if (Handler())
        Handler()(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}
