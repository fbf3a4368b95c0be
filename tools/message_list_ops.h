#pragma once
// The message list fuzz target's input: operations one after another, each
// an op byte (taken modulo the count) and its operands. Words are little
// endian; a name is a word length (mod 400) and its bytes, a text a word
// length (mod 400) and its 16-bit units.
#include <cstdint>

enum MessageListOp : uint8_t {
    // name, id byte, text, scheme byte, style word, timeout word (signed),
    // quiet byte
    OP_ADD_MESSAGE,
    // name, id byte, text, timeout word
    OP_CONCAT_MESSAGE,
    // scheme byte, style word, prefix text, cursor byte, width word (signed),
    // max_chars word (signed)
    OP_ADD_EDIT,
    // key word, character word
    OP_INPUT,
    // milliseconds word to pass first
    OP_MANAGE,
    OP_REMOVE_EDIT,
    OP_DRAW,
    // configuration byte
    OP_INIT,
    // width word
    OP_SET_WIDTH,
    OP_COUNT
};
