#pragma once

// The window and message layer as one include: types, windows, the message
// queue, keyboard and mouse state, the input method, and the backends.
#include "platform/win32/hwnd.h"
#include "platform/win32/imm.h"
#include "platform/win32/input.h"
#include "platform/win32/input_record.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"
#include "platform/win32/window_system.h"
