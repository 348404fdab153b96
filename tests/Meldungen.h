// The messages shown to the user (ShowMessage) while a test runs, collected instead of shown.
#pragma once

#include "foundation/Message.h"

#include <string>
#include <vector>

// Collects the messages while it lives; the handler before it is back once it ends, also where a
// test returns early.
class Meldungen {
public:
    Meldungen() : m_vorher(SetMessageHandler([this](const std::string& t) { texte.push_back(t); })) {}
    ~Meldungen() { SetMessageHandler(m_vorher); }
    Meldungen(const Meldungen&) = delete;
    Meldungen& operator=(const Meldungen&) = delete;
    std::vector<std::string> texte;

private:
    MessageHandler m_vorher;
};
