#include "game/input_recorder.h"

#include "platform/win32/win32.h"

namespace {

uint32_t PassCount = 0;

}  // namespace

int32_t InputRecorder_Mode()
{
    return 0;
}

bool InputRecorder_Is_Active()
{
    return InputRecorder_Mode() != 0;
}

void InputRecorder_Count_Pass()
{
    ++PassCount;
}

uint32_t InputRecorder_Pass_Count()
{
    return PassCount;
}

bool InputRecorder_Peek_Message(MSG* msg, HWND window, uint32_t first, uint32_t last, uint32_t remove)
{
    return PeekMessageA(msg, window, first, last, remove);
}

bool InputRecorder_Get_Message(MSG* msg, HWND window, uint32_t first, uint32_t last)
{
    return GetMessageA(msg, window, first, last) > 0;
}

void InputRecorder_Record_Key(int32_t /*virtual_key*/, bool /*release*/) {}

int16_t InputRecorder_Get_Key_State(int32_t virtual_key)
{
    return GetKeyState(virtual_key);
}

int16_t InputRecorder_Get_Async_Key_State(int32_t virtual_key)
{
    return GetAsyncKeyState(virtual_key);
}

void InputRecorder_Add_Window(HWND /*window*/) {}

void InputRecorder_Remove_Window(HWND /*window*/) {}

HWND InputRecorder_Window(int32_t /*index*/)
{
    return nullptr;
}
