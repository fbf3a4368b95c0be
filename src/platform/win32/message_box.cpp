/*
 * Shows a message box and turns it into an answer id, trying three routes in order: an installed
 * handler, SDL's own box, then a line on stderr with the style's default button. The style word is
 * split into a button set, a default index and an icon, and the SDL route and the stderr route
 * share the first two, so both agree on what the default is. The wide entry point narrows its
 * texts and then takes the same path. The installed handler and the looked-up SDL function are the
 * state kept between calls.
 */
#include "platform/win32/message_box.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/wide_string.h"

namespace {

std::atomic<MessageBoxHandler> Handler{nullptr};

// Slots from Count on hold 0 and nullptr, so loops must stop at Count.
struct ButtonSet {
    int32_t Ids[3];
    const char* Texts[3];
    int Count;
};

ButtonSet Buttons_Of(uint32_t style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL, 0}, {"OK", "Cancel", nullptr}, 2};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, 3};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, 3};
    case MB_YESNO:
        return {{IDYES, IDNO, 0}, {"Yes", "No", nullptr}, 2};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL, 0}, {"Retry", "Cancel", nullptr}, 2};
    default:
        return {{IDOK, 0, 0}, {"OK", nullptr, nullptr}, 1};
    }
}

int Default_Index(uint32_t style, int count)
{
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1: with MB_YESNO that is IDNO.
    // MB_DEFBUTTON3 gives 2, which is not below that set's count of 2, so the first button is
    // taken.
    const int index = int((style & MB_DEFMASK) >> 8);
    return index < count ? index : 0;
}

// The answer Escape gives: Cancel or No where the box has one.
int32_t Escape_Answer(const ButtonSet& set)
{
    for (int i = 0; i < set.Count; ++i) {
        if (set.Ids[i] == IDCANCEL) {
            return IDCANCEL;
        }
    }
    for (int i = 0; i < set.Count; ++i) {
        if (set.Ids[i] == IDNO) {
            return IDNO;
        }
    }
    // Reached by sets with neither button: a lone OK answers IDOK, and Abort/Retry/Ignore answers
    // IDIGNORE.
    return set.Ids[set.Count - 1];
}

bool On_Desktop()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// SDL's box, looked up when a box is first shown: a program that shows none
// does not load SDL at all.
using ShowMessageBox = int (*)(const SDL_MessageBoxData*, int*);
ShowMessageBox Sdl_Show_Message_Box()
{
    // The lookup runs once, even with several threads calling, and a failed one is remembered too,
    // so it is not retried. The library is never closed because the pointer has to stay valid.
    static const ShowMessageBox show = [] {
        void* const sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        return sdl != nullptr ? reinterpret_cast<ShowMessageBox>(::dlsym(sdl, "SDL_ShowMessageBox")) : nullptr;
    }();
    return show;
}

bool Show_With_SDL(const char* text, const char* caption, uint32_t style, int32_t& answer)
{
    const ShowMessageBox show = Sdl_Show_Message_Box();
    if (show == nullptr) {
        return false;
    }
    const ButtonSet set = Buttons_Of(style);
    const int def = Default_Index(style, set.Count);
    const int32_t escape = Escape_Answer(set);
    SDL_MessageBoxButtonData buttons[3] = {};
    for (int i = 0; i < set.Count; ++i) {
        buttons[i].buttonid = set.Ids[i];
        buttons[i].text = set.Texts[i];
        // One button can carry both flags, as the single OK does.
        if (i == def) {
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (set.Ids[i] == escape) {
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
    }
    uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
    case MB_ICONEXCLAMATION:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        break;
    }
    const SDL_MessageBoxData data = {flags, nullptr, caption, text, set.Count, buttons, nullptr};
    int chosen = -1;
    // The ids handed to SDL are all positive, so a negative one means the box was closed without a
    // button. That counts as not shown, and the caller falls back to the default answer.
    if (show(&data, &chosen) != 0 || chosen < 0) {
        return false;
    }
    answer = chosen;
    return true;
}

}  // namespace

int32_t Message_Box_Default_Answer(uint32_t style)
{
    const ButtonSet set = Buttons_Of(style);
    return set.Ids[Default_Index(style, set.Count)];
}

MessageBoxHandler Set_Message_Box_Handler(MessageBoxHandler handler)
{
    return Handler.exchange(handler);
}

int32_t MessageBoxA(HWND owner, const char* text, const char* caption, uint32_t style)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread swaps it in
    // between. The handler gets the arguments as passed, null texts included.
    if (MessageBoxHandler handler = Handler.load()) {
        return handler(owner, text, caption, style);
    }
    text = text != nullptr ? text : "";
    caption = caption != nullptr ? caption : "Error";
    int32_t answer = 0;
    // The desktop test comes first so that a headless run does not load SDL.
    if (On_Desktop() && Show_With_SDL(text, caption, style, answer)) {
        return answer;
    }
    answer = Message_Box_Default_Answer(style);
    std::fprintf(stderr, "[%s] %s (answered %d)\n", caption, text, int(answer));
    return answer;
}

int32_t Message_Box_Wide(HWND owner, const char16_t* text, const char16_t* caption, uint32_t style)
{
    auto narrow = [](const char16_t* wide) {
        std::string out;
        for (; wide != nullptr && *wide != 0; ++wide) {
            out += Wide_To_Narrow_Char(*wide);
        }
        return out;
    };
    // A null caption is passed on as null so that it still becomes "Error"; a null text becomes an
    // empty string. The narrowed strings die when this statement ends, so a handler that keeps the
    // texts must copy them.
    return MessageBoxA(owner, narrow(text).c_str(), caption != nullptr ? narrow(caption).c_str() : nullptr, style);
}

const char* Built_In_Message_Text(const char* label)
{
    struct Entry {
        const char* Label;
        const char* Text;
    };
    static constexpr Entry TEXTS[] = {
        {"TXT_SHORT_TITLE", "Iron Gale 2"},
        {"TXT_CRITICALLY_LOW",
         "Only %d KB of disk space are free. The game may not run or save properly. Continue anyway?"},
        {"TXT_PREPARECOM_FAILED", "The cipher component could not be prepared. Please reinstall the game."},
    };
    for (const Entry& entry : TEXTS) {
        if (label != nullptr && std::strcmp(label, entry.Label) == 0) {
            return entry.Text;
        }
    }
    // An unknown label is returned as the caller's own pointer, so it lives no longer than the
    // caller's string.
    return label != nullptr ? label : "";
}
