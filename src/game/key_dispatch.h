#pragma once
#include <cstdint>

// Who receives the chat line being typed: nobody, the players marked as
// chat recipients, the allies, everyone.
enum ChatModeType : int32_t {
    CHAT_NONE = 0,
    CHAT_RECIPIENTS = 1,
    CHAT_ALLIES = 2,
    CHAT_EVERYONE = 3,
};
inline int32_t ChatMode = CHAT_NONE;

// The key the screen returned this frame (0 for none): chat entry sees it
// first; then the command bound to it runs (only "Debug" commands while
// input is locked); a key no command took falls back to Escape (the options
// event), Tab (the sidebar's diplomacy request) and the arrows (one step of
// scrolling). Set to 0 when chat entry takes it.
void Keyboard_Process(int32_t& key);

// Chat and beacon lines of a network game: the input method's characters go
// to the message list; Enter, backslash and Backspace open a line (for the
// players marked, everyone, the allies; a beacon's text while one is being
// placed); the line's keys edit it, and a finished line (or each full piece
// of a long one) is sent. Sets the key to 0 when it takes it.
void Chat_Input(int32_t& key);
