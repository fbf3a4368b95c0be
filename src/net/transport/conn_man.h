#pragma once
#include <cstdint>

// How the game talks to the other players, whatever the medium: the event
// queue's order packets, the main loop's servicing, the lobbies' global
// channel. Every operation here answers as a manager with no connections
// (0, false, null); the managers of each medium override them.
class ConnManClass {
public:
    virtual ~ConnManClass() = default;
    // Moves received datagrams into the channels and services every
    // connection; false when a connection went bad.
    virtual bool Service() { return false; }
    // connection -1: every connection.
    virtual bool Send_Private_Message(const void*, int32_t, bool, int32_t) { return false; }
    // buf_size bytes of room in buf.
    virtual bool Get_Private_Message(void*, int32_t, int32_t*, int32_t*) { return false; }
    virtual int32_t Num_Connections() { return 0; }
    // -1 when out of range.
    virtual int32_t Connection_ID(int32_t) { return -1; }
    virtual int32_t Connection_Index(int32_t) { return -1; }
    virtual int32_t Global_Num_Send() { return 0; }
    virtual int32_t Global_Num_Receive() { return 0; }
    virtual int32_t Private_Num_Send(int32_t) { return 0; }
    virtual int32_t Private_Num_Receive(int32_t) { return 0; }
    virtual void Reset_Response_Time(bool) {}
    virtual uint32_t Response_Time() { return 0; }
    virtual void Set_Timing(uint32_t, uint32_t, uint32_t, bool) {}
    virtual void Set_Global_Timing(uint32_t, uint32_t, uint32_t) {}
    virtual void Configure_Debug(int32_t, int32_t, int32_t, const char* const*, int32_t, int32_t) {}
};
