// Writes seed inputs for the AI template fuzz targets:
//   make_ai_corpus <corpus folder>
// fills <corpus folder>/ai_templates_fuzz/ with "ScriptTypes" and
// "TaskForces" texts (gaps, keys past the limits, unknown and building
// members, "none" entries, repeated IDs, short lines, IDs that name a list
// or end in a blank where they are cut), and
// <corpus folder>/ai_template_load_fuzz/ with the saved records of a script
// type, a running script and a task force, each after its class byte.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;
using CorpusWriter::With_Kind;

std::vector<std::string> Texts()
{
    std::string long_script = "[ScriptTypes]\n0=01000009\n[01000009]\nName=Long\n";
    for (int i = 0; i < 52; ++i) {
        long_script += std::to_string(i) + "=" + std::to_string(i % 59) + "," + std::to_string(i) + "\n";
    }
    return {
        "[ScriptTypes]\n0=01000000\n1=none\n2=01000001\n3=01000000\n[01000000]\nName=Guard\n0=5,20\n2=0,1\n"
        "5=18,3\n50=6,6\n[01000001]\nName=Odd\n0=7\n1=x,1\n2=-1,-2147483648\n",
        "[TaskForces]\n0=02000000\n1=<none>\n2=NoDigits\n3=02000000\n[02000000]\nName=Mixed\n0=2,RIFLE\n"
        "1=1,NOSUCH\n2=3,TANK\n3=1,YARD\n6=9,TANK\nGroup=3\n[NoDigits]\n0=TANK\n1=4,\n2=5,TANK,RIFLE\n",
        long_script,
        "[ScriptTypes]\n0=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n[TaskForces]\n0=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
        "[ABCDEFGHIJKLMNOPQRSTUVWXYZ]\nName=Both\n0=1,TANK\nGroup=x\n",
        "[ScriptTypes]\n0=TaskForces\n1=ABCDEFGHIJKLMNOPQRSTUVW X\n2=ABCDEFGHIJKLMNOPQRSTUVW\n"
        "[TaskForces]\n0=ScriptTypes\n1=ABCDEFGHIJKLMNOPQRSTUVW Y\n[ABCDEFGHIJKLMNOPQRSTUVW]\nName=Cut\n0=1,TANK\n",
    };
}

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    ScriptTypeClass type("S");
    type.LineCount = 3;
    type.Lines[0] = {5, 20};
    type.Lines[1] = {18, 2};
    type.Lines[2] = {6, 0};
    seeds.push_back(With_Kind(0, Saved_Record(type, false)));

    ScriptClass script;
    script.Type = Key_Only<ScriptTypeClass>(0x100);
    script.CurrentLine = 1;
    seeds.push_back(With_Kind(1, Saved_Record(script, false)));
    script.Type = nullptr;

    TaskForceClass force("F");
    force.Group = 2;
    force.MemberCount = 2;
    force.Members[0] = {2, Key_Only<TechnoTypeClass>(0x200)};
    force.Members[1] = {3, Key_Only<TechnoTypeClass>(0x300)};
    seeds.push_back(With_Kind(2, Saved_Record(force, false)));
    for (TaskForceEntryStruct& member : force.Members) {
        member.Type = nullptr;
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ai_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_ai_corpus");
    maker.Save_Texts(folder, "ai_templates_fuzz", Texts());
    maker.Save_Seeds(folder, "ai_template_load_fuzz", Records());
    return maker.Status();
}
