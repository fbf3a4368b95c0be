// make_kick_vote_corpus <corpus folder>: fills <corpus folder>/kick_vote_fuzz/
// with runs of received kick proposals, each a sender byte (the node of the
// player's address, 0..3 the session's players) and a 455-byte message.
#include <cstdio>
#include <string>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "game/reconnect.h"

namespace {

using CorpusWriter::Bytes;

void Add_Kick(Bytes& run, uint8_t sender, uint32_t proposed, uint32_t proposer)
{
    run.push_back(sender);
    Bytes message(KICK_MESSAGE_SIZE, 0);
    Write_LE32(message.data(), 28);
    Write_LE32(message.data() + KICK_PROPOSED, proposed);
    Write_LE32(message.data() + KICK_PROPOSER, proposer);
    run.insert(run.end(), message.begin(), message.end());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_kick_vote_corpus <corpus folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    CorpusWriter::Maker maker("make_kick_vote_corpus");
    // The fuzz world's houses are 0..3 with the players on nodes 0..3.
    Bytes removal;
    Add_Kick(removal, 1, 2, 1);
    Add_Kick(removal, 3, 2, 3);
    Add_Kick(removal, 1, 2, 1);
    Bytes outvoted;
    for (uint8_t voter = 1; voter < 4; ++voter) {
        Add_Kick(outvoted, voter, 0, voter);
    }
    Bytes forged;
    Add_Kick(forged, 1, 2, 3);
    Add_Kick(forged, 9, 2, 1);
    Add_Kick(forged, 2, 8, 2);
    Add_Kick(forged, 2, 0xFFFFFFFF, 0x80000000);
    int index = 0;
    for (const Bytes& seed : {removal, outvoted, forged}) {
        maker.Save_Seed(folder, "kick_vote_fuzz", index++, seed);
    }
    return maker.Status();
}
