// Messages are data: the core returns the exact texts, the GUI shows them, the CLI prints them.
#pragma once

#include <string>
#include <vector>

struct Message {
    std::string text;      // UTF-8
    bool question = false; // Yes/No instead of OK
};

using Messages = std::vector<Message>;
