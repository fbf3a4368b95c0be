/*
 * Keeps circular lists of nodes embedded in the callers' records, without allocating or freeing.
 * The head closes the ring, so linking and unlinking need no special case for an empty list or its
 * ends; insertions of a node go through one Link step. Element walks stop at a head, known by a
 * Key equal to its own address. A head must be initialised before use, and a node must be unlinked
 * before it is inserted again.
 */
#include "audio/audio_list.h"

namespace {

// Links node between before and after.
void Link(AudioNode* node, AudioNode* before, AudioNode* after)
{
    node->Prev = before;
    node->Next = after;
    before->Next = node;
    after->Prev = node;
}

// The element after node, or null when that is a head.
AudioNode* Element_After(AudioNode* node)
{
    AudioNode* next = node->Next;
    return next == nullptr || AudioNode_Is_Head(next) ? nullptr : next;
}

}  // namespace

void AudioList_Init(AudioList* head)
{
    head->Next = head;
    head->Prev = head;
    // The mark is the head's address, and neighbours point there too, so a head cannot be moved or
    // copied as plain data.
    head->Key = reinterpret_cast<intptr_t>(head);
}

void AudioNode_Init(AudioNode* node)
{
    node->Next = node;
    node->Prev = node;
    node->Key = 0;
}

bool AudioNode_Is_Head(const AudioNode* node)
{
    return node->Key == reinterpret_cast<intptr_t>(node);
}

AudioNode* AudioList_First(AudioList* head)
{
    return head != nullptr ? Element_After(head) : nullptr;
}

AudioNode* AudioList_Next(AudioNode* node)
{
    return node != nullptr ? Element_After(node) : nullptr;
}

AudioNode* AudioList_Head_Node(AudioList* head)
{
    return Element_After(head);
}

AudioNode* AudioNode_Prev(AudioNode* node)
{
    AudioNode* prev = node->Prev;
    return prev == nullptr || AudioNode_Is_Head(prev) ? nullptr : prev;
}

AudioNode* AudioNode_Next_Wrap(AudioNode* node)
{
    AudioNode* next = node->Next;
    // With a single element the step over the head leads back to that element itself.
    if (AudioNode_Is_Head(next)) {
        next = next->Next;
    }
    return AudioNode_Is_Head(next) ? nullptr : next;
}

AudioNode* AudioNode_Prev_Wrap(AudioNode* node)
{
    AudioNode* prev = node->Prev;
    if (AudioNode_Is_Head(prev)) {
        prev = prev->Prev;
    }
    return AudioNode_Is_Head(prev) ? nullptr : prev;
}

void AudioList_Add_Tail(AudioList* head, AudioNode* node)
{
    Link(node, head->Prev, head);
}

void AudioList_Add_Head(AudioList* head, AudioNode* node)
{
    Link(node, head, head->Next);
}

void AudioNode_Remove(AudioNode* node)
{
    node->Prev->Next = node->Next;
    node->Next->Prev = node->Prev;
    node->Next = node;
    node->Prev = node;
}

void AudioList_Move_All(AudioList* from, AudioList* to)
{
    // Without this return an empty from would splice its own head into to.
    if (from->Next == from) {
        return;
    }
    AudioNode* first = from->Next;
    AudioNode* last = from->Prev;
    first->Prev = to->Prev;
    to->Prev->Next = first;
    last->Next = to;
    to->Prev = last;
    from->Next = from;
    from->Prev = from;
}

int32_t AudioList_Count(AudioList* head)
{
    int32_t count = 0;
    for (AudioNode* node = head->Next; node != head; node = node->Next) {
        ++count;
    }
    return count;
}

AudioNode* AudioList_Nth(AudioList* head, int32_t n)
{
    if (n < 0) {
        return nullptr;
    }
    AudioNode* node = AudioList_First(head);
    while (node != nullptr && n-- > 0) {
        node = AudioList_Next(node);
    }
    return node;
}

int32_t AudioList_Insert_Ascending(AudioList* head, AudioNode* node)
{
    int32_t passed = 0;
    AudioNode* at = head->Next;
    // The head test comes first because a head's Key is an address, not a sort key. Equal keys
    // stop the walk: 3 put into 1, 3, 5 lands before the old 3 and returns 1.
    while (at != head && at->Key < node->Key) {
        at = at->Next;
        ++passed;
    }
    Link(node, at->Prev, at);
    return passed;
}

void AudioList_Insert_Descending(AudioList* head, AudioNode* node)
{
    AudioNode* at = head->Next;
    // Equal keys again leave the newer node in front.
    while (at != head && at->Key > node->Key) {
        at = at->Next;
    }
    Link(node, at->Prev, at);
}
