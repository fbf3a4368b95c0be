#pragma once

#include <cstdint>
#include <stdexcept>

// Thrown by Com_Issue_Error for a failure code; the program's crash handling
// catches it and reports the code.
class ComErrorException : public std::runtime_error {
public:
    explicit ComErrorException(int32_t hresult);
    int32_t Code() const { return Result; }

private:
    int32_t Result;
};

// Returns for a success code (0 or above); throws ComErrorException for a
// failure code and so does not return.
void Com_Issue_Error(int32_t hresult);
