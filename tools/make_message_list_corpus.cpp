// Writes the seeds of the message list target:
//   make_message_list_corpus <corpus folder>
// fills <corpus folder>/message_list_fuzz/ with sequences of
// tools/message_list_ops.h: messages with long names and texts, appends,
// an edit line typed past its end and sent, and lines left to expire.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "message_list_ops.h"

namespace {

// Builds operation streams for the message list target through chained calls. Each call appends to
// one shared buffer and returns the same object, so the order of calls is the order of bytes, with
// the config byte first. main builds three streams and saves their buffers as seeds.
class Sequence {
public:
    explicit Sequence(uint8_t config) { Bytes.push_back(config); }
    Sequence& Op(MessageListOp op)
    {
        Bytes.push_back(op);
        return *this;
    }
    Sequence& Byte(uint8_t value)
    {
        Bytes.push_back(value);
        return *this;
    }
    Sequence& Word(uint16_t value)
    {
        // Low byte first: 2000, or 0x07D0, goes in as D0 07.
        Bytes.push_back(uint8_t(value));
        Bytes.push_back(uint8_t(value >> 8));
        return *this;
    }
    Sequence& Name(const std::string& name)
    {
        // The count is 16 bits, so a name must stay under 65536 bytes for it to match what
        // follows.
        Word(uint16_t(name.size()));
        Bytes.insert(Bytes.end(), name.begin(), name.end());
        return *this;
    }
    Sequence& Text(const std::u16string& text)
    {
        // Counts UTF-16 units, not bytes: 300 units take 602 bytes with the count.
        Word(uint16_t(text.size()));
        for (char16_t c : text) Word(c);
        return *this;
    }
    Sequence& Message(const std::string& name, uint8_t id, const std::u16string& text, int16_t timeout)
    {
        // The operands follow the opcode in a fixed order. A timeout of -1 is stored as FF FF.
        return Op(OP_ADD_MESSAGE).Name(name).Byte(id).Text(text).Byte(1).Word(0x8000).Word(uint16_t(timeout)).Byte(0);
    }

    CorpusWriter::Bytes Bytes;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_message_list_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    CorpusWriter::Maker maker("make_message_list_corpus");
    const std::string long_name(300, 'N');
    const std::u16string long_text(300, u'x');
    std::u16string words;
    for (int i = 0; i < 40; ++i) words += u"word ";

    Sequence messages(0);
    messages.Message("Azure", 1, u"hello", 60).Message(long_name, 2, long_text, -1).Message("", 0x81, words, 0);
    messages.Op(OP_CONCAT_MESSAGE).Name("Azure").Byte(1).Text(long_text).Word(60);
    messages.Op(OP_MANAGE).Word(2000).Op(OP_DRAW);

    Sequence edit(1);
    edit.Op(OP_ADD_EDIT).Byte(1).Word(0).Text(std::u16string(200, u'p')).Byte('_').Word(0).Word(0xFFFF);
    // Each ninth key is a space: i = 7 types h, i = 8 a space, i = 9 j.
    for (int i = 0; i < 130; ++i) edit.Op(OP_INPUT).Word(0).Word(i % 9 == 8 ? u' ' : u'a' + i % 26);
    // Typed characters sit in the second word after a zero; 8 and 13 go in the first word instead.
    edit.Op(OP_INPUT).Word(8).Word(0).Op(OP_DRAW).Op(OP_INPUT).Word(13).Word(0).Op(OP_REMOVE_EDIT);

    Sequence narrow(2);
    // The width is set before the first message, and OP_INIT falls between the two messages.
    narrow.Op(OP_SET_WIDTH).Word(40).Message(long_name, 3, words, 10).Op(OP_INIT).Byte(1);
    narrow.Message("B", 4, words, 5).Op(OP_MANAGE).Word(100).Op(OP_DRAW);

    maker.Save_Seeds(root, "message_list_fuzz", {messages.Bytes, edit.Bytes, narrow.Bytes});
    return maker.Status();
}
