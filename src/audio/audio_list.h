#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The engine's one list: intrusive and circular. A head and a node have the
// same three words; a head's third word points to the head itself, which is
// how a walk tells it from a node. In a node the third word is the user's:
// the sorted inserts read it as a signed key, other users leave it 0. A node
// in no list links to itself. Nothing locks: lists that the audio thread
// walks are changed only under the device's rules.
struct AudioNode {
    AudioNode* Next;
    AudioNode* Prev;
    intptr_t Key;
};
using AudioList = AudioNode;

void AudioList_Init(AudioList* head);
void AudioNode_Init(AudioNode* node);
bool AudioNode_Is_Head(const AudioNode* node);

// The element after the argument; null when the argument is null, or when
// that element is null or a head.
AudioNode* AudioList_First(AudioList* head);
AudioNode* AudioList_Next(AudioNode* node);
// AudioList_First without the test of the argument.
AudioNode* AudioList_Head_Node(AudioList* head);
// The element before; null when it is a head.
AudioNode* AudioNode_Prev(AudioNode* node);
// The next (previous) element, stepping over the head to the far end; null
// when the list is empty.
AudioNode* AudioNode_Next_Wrap(AudioNode* node);
AudioNode* AudioNode_Prev_Wrap(AudioNode* node);

void AudioList_Add_Tail(AudioList* head, AudioNode* node);
void AudioList_Add_Head(AudioList* head, AudioNode* node);
// Links the neighbours to each other and the node to itself; an unlinked
// node stays as it is.
void AudioNode_Remove(AudioNode* node);
// Appends every node of from, in order, to the end of to; from is left empty.
void AudioList_Move_All(AudioList* from, AudioList* to);
int32_t AudioList_Count(AudioList* head);
// Node n counted from 0; null when n is not below the count.
AudioNode* AudioList_Nth(AudioList* head, int32_t n);
// Links the node before the first node whose key is not below its own (at
// the end when none is) and returns the number of nodes passed.
int32_t AudioList_Insert_Ascending(AudioList* head, AudioNode* node);
// Links the node before the first node whose key is not above its own.
void AudioList_Insert_Descending(AudioList* head, AudioNode* node);

// The record whose first member is the node.
template <class Record>
Record* Audio_Record(AudioNode* node)
{
    static_assert(std::is_standard_layout_v<Record>, "the node must be the record's first member");
    static_assert(offsetof(Record, Node) == 0, "the node must be the record's first member");
    return reinterpret_cast<Record*>(node);
}
