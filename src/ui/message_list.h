#pragma once

// The lines of text over the game view, and the line the player types.
class MessageListClass {
public:
    // An edit line (a chat or beacon text) is open: typed characters reach
    // the keyboard queue.
    bool IsEdit = false;
};

// The message list of the game view.
inline MessageListClass MessageList;
