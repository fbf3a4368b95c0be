#pragma once

// The queue of key codes made from the main window's keyboard and mouse
// messages.
class KeyboardClass {
};
