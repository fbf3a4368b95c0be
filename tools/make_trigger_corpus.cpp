// Writes seed inputs for the trigger fuzz targets:
//   make_trigger_corpus <corpus folder>
// fills <corpus folder>/trigger_lines_fuzz/ with [Triggers], [Events] and
// [Tags] texts (chains, a loop, short lines, counts past the fields, 33
// events, names cut after a blank), and <corpus folder>/trigger_load_fuzz/ with the saved records of
// an event, a trigger type, a trigger, a tag type and a tag, each after
// its class byte, and an action's after its byte 5; <corpus folder>/
// action_line_fuzz/ with "Actions" entries of every argument kind and a
// chain of forty actions.
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;
using CorpusWriter::With_Kind;

std::vector<std::string> Texts()
{
    std::string many = "[Triggers]\nM=<none>,<none>,Many,0,1,1,1,0\n[Events]\nM=33";
    for (int i = 0; i < 33; ++i) {
        many += ",8,0," + std::to_string(i);
    }
    return {
        "[Triggers]\nA=Azure,B,Alpha,0,1,0,1,1\nB=<none>,<none>,Beta,1,1,1,1\n"
        "[Events]\nA=3,1,0,-1,27,0,4,51,0,9\nB=2,13,0,0,23,1,ESCORT\n"
        "[Tags]\n0A1B2C3D=1,Pair,A\n00000020=2,Lone,<none>\n",
        "[Triggers]\nL=<random>,K,Loop,0,1,1,1,0\nK=Nowhere,L,Back,0,1,1,1,0\n[Tags]\nG=0,G,L\n",
        "[Triggers]\nS=Azure,<none>\n<none>=Azure,<none>,N,0\n[Events]\nS=9,8,0,0\n"
        "[Tags]\nT=2,Short\nnone=0,N,<none>\nGHIJ=0,,S\n",
        many + "\n[Tags]\nX=2,X,M\n",
        // Names cut to their length just after a blank.
        "[Triggers]\nC=Azure,<none>,Cut,0,1,1,1,0\n[Events]\nC=1,23,1,ESCORT                  TAIL\n"
        "[Tags]\nG=0," + std::string(47, 'N') + "\tTAIL,C\n",
    };
}

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    TEventClass event;
    event.Event = EVENT_ELAPSED_TIME;
    event.Value = 4;
    event.Next = Key_Only<TEventClass>(0x100);
    seeds.push_back(With_Kind(0, Saved_Record(event, false)));
    event.Next = nullptr;

    TriggerTypeClass type("T");
    type.Next = Key_Only<TriggerTypeClass>(0x200);
    type.Events = Key_Only<TEventClass>(0x300);
    type.PassesTagToSurvivor = true;
    seeds.push_back(With_Kind(1, Saved_Record(type, false)));
    type.Next = nullptr;
    type.Events = nullptr;

    TriggerClass trigger;
    trigger.Type = Key_Only<TriggerTypeClass>(0x400);
    trigger.EventsOccurred = 5;
    trigger.Timer.Start(60);
    seeds.push_back(With_Kind(2, Saved_Record(trigger, false)));
    trigger.Type = nullptr;

    TagTypeClass tag_type("G");
    tag_type.Persistence = 1;
    tag_type.FirstTriggerType = Key_Only<TriggerTypeClass>(0x500);
    seeds.push_back(With_Kind(3, Saved_Record(tag_type, false)));
    tag_type.FirstTriggerType = nullptr;

    TagClass tag;
    tag.Type = Key_Only<TagTypeClass>(0x600);
    tag.FirstTrigger = Key_Only<TriggerClass>(0x700);
    tag.AttachCount = 2;
    seeds.push_back(With_Kind(4, Saved_Record(tag, false)));
    tag.Type = nullptr;
    tag.FirstTrigger = nullptr;

    TActionClass action;
    action.Action = ACTION_TIMER_TEXT;
    action.Next = Key_Only<TActionClass>(0x800);
    action.TriggerType = Key_Only<TriggerTypeClass>(0x900);
    action.Set_Text("Mission:Timer");
    action.Params[0] = 4;
    seeds.push_back(With_Kind(5, Saved_Record(action, false)));
    action.Next = nullptr;
    action.TriggerType = nullptr;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_trigger_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_trigger_corpus");
    maker.Save_Texts(folder, "trigger_lines_fuzz", Texts());
    maker.Save_Seeds(folder, "trigger_load_fuzz", Records());
    std::vector<Bytes> actions;
    for (const char* entry : {"3,1,0,5,0,0,0,0,A,4,1,01000000,0,0,0,0,B,106,9,7,0,0,0,0,12",
                              "4,11,4,-1,0,0,0,0,A,103,4,Mission:Timer,0,0,0,0,AB,21,6,EVA_Hello,0,0,0,0,ZZ,"
                              "104,5,2,0,0,0,0,3",
                              "3,12,2,Bridge,0,0,0,0,,70,3,0,0,0,0,0,C,19,7,<none>,1,2,3,4,A",
                              "-4,1,0,5", "9,40,0,0,1,2,3,4,A,20,8,none"}) {
        actions.emplace_back(entry, entry + std::strlen(entry));
    }
    // A chain longer than any line buffer: forty actions.
    std::string forty = "40";
    for (int i = 0; i < 40; ++i) {
        forty += ",1,0," + std::to_string(1000000 + i) + ",0,0,0,0,A";
    }
    actions.emplace_back(forty.begin(), forty.end());
    maker.Save_Seeds(folder, "action_line_fuzz", actions);
    return maker.Status();
}
