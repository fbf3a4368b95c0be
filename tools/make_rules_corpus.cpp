// Writes seed inputs for the rules fuzz target:
//   make_rules_corpus <corpus folder>
// fills <corpus folder>/rules_initialize_fuzz/ with pairs of INI texts (the
// rules, a NUL, a map's own rules).
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "rules/rules_key.h"

namespace {

using CorpusWriter::Bytes;

// [General] in full, each key with a value of its kind.
std::string Full_General()
{
    std::string text = "[Maximums]\nPlayers=6\n[General]\n";
    for (const RulesKey& key : General_Keys()) {
        text += key.Key;
        switch (key.Kind) {
        case RulesValueKind::INTEGER:
            text += "=$1F\n";
            break;
        case RulesValueKind::TRUTH:
            text += "=yes\n";
            break;
        case RulesValueKind::INTEGER_LIST:
        case RulesValueKind::PREREQUISITE_LIST:
            text += "=1,-2,$3\n";
            break;
        case RulesValueKind::TYPE:
            text += "=<none>\n";
            break;
        case RulesValueKind::TYPE_LIST:
            text += "=A,,B, C\n";
            break;
        default:
            text += "=1.5%\n";
            break;
        }
    }
    return text;
}

Bytes Pair(const std::string& rules, const std::string& map)
{
    Bytes bytes(rules.begin(), rules.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), map.begin(), map.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rules_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string lists =
        "[VehicleTypes]\n0=A\n1=B\n2=A\nX=none\n3=\n"
        "[Warheads]\n0=" + std::string(200, 'W') + "\n"
        "[Countries]\n0=<NONE>\n1=Red\n";
    const std::string conversions =
        "[General]\nPrismSupportModifier=150%\nTalkBubbleTime=2.5\nCliffBackImpassability=200\n"
        "EngineerCaptureLevel=0.5\nCameraRange=4.5\nTeamDelays=\n";
    bool ok = true;
    int i = 0;
    ok &= CorpusWriter::Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(Full_General(), lists));
    ok &= CorpusWriter::Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(conversions, lists + conversions));
    ok &= CorpusWriter::Save_Seed(folder, "rules_initialize_fuzz", i++, Pair("[General]\n", Full_General()));
    return ok ? 0 : 1;
}
