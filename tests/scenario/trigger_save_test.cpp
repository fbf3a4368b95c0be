// The saved records and checksums of tag types, trigger types, events,
// tags and triggers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/crc.h"
#include "platform/memory_stream_ref.h"
#include "rules/house_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "trigger_fixture.h"
#include "world/test_world.h"

namespace {

using TriggerSave = TriggerTest;

// A persistent tag of two trigger types: T (Crimson's; a timer of 4 units
// and a discovery) then U (any report).
constexpr const char* TEXT = "[Triggers]\nT=Crimson,U,Timed,0,1,1,1,1\nU=Azure,<none>,Any,1,1,1,1,0\n"
                             "[Events]\nT=2,13,0,4,4,0,0\nU=1,8,0,0\n"
                             "[Tags]\nG=2,Guard,T\n";

// Writes the object into a fresh memory stream and hands back its bytes. A failed save is reported
// with the object's kind, yet the function still returns what was written, because a fatal ASSERT
// cannot be used in a function that returns a value.
std::vector<uint8_t> Saved(AbstractClass& object)
{
    StreamRef stream;
    EXPECT_EQ(object.Save(stream, true), S_OK) << object.Get_RTTI();
    return stream->Bytes();
}

// Starts a new accumulator for the object, so the result depends on that object alone and two
// objects' checksums can be compared directly.
int32_t Crc_Of(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

// The records of every object of the five classes, in registry order.
struct Records {
    std::vector<AbstractClass*> Objects;
    // Runs parallel to Objects: Bytes[i] is the record of Objects[i]. The pointers are borrowed
    // from the registries, not owned.
    std::vector<std::vector<uint8_t>> Bytes;
};

// Collects the pointers before anything is saved, so blanks made later for loading never enter the
// set. A tag type's record comes before that of the trigger type it names, so links can only be
// settled once all records are loaded.
Records Save_All()
{
    Records records;
    const auto add = [&records](AbstractClass* object) { records.Objects.push_back(object); };
    for (int32_t i = 0; i < TagTypes.Count(); ++i) add(TagTypes[i]);
    for (int32_t i = 0; i < TriggerTypes.Count(); ++i) add(TriggerTypes[i]);
    for (int32_t i = 0; i < TEvents.Count(); ++i) add(TEvents[i]);
    for (int32_t i = 0; i < Tags.Count(); ++i) add(Tags[i]);
    for (int32_t i = 0; i < Triggers.Count(); ++i) add(Triggers[i]);
    // Called once ahead of the whole batch, not per object, so the records belong to one save and
    // can name one another.
    SwizzleManager.Start_Save();
    for (AbstractClass* object : records.Objects) {
        records.Bytes.push_back(Saved(*object));
    }
    return records;
}

// A class factory's object of the same class.
AbstractClass* Blank_Of(const AbstractClass& object)
{
    // The caller owns the new object. The default case makes a trigger, so only objects of the
    // five classes that Save_All gathers may be passed in.
    switch (object.Get_RTTI()) {
    case RTTI_TAGTYPE: return new TagTypeClass();
    case RTTI_TRIGGERTYPE: return new TriggerTypeClass();
    case RTTI_EVENT: return new TEventClass();
    case RTTI_TAG: return new TagClass();
    default: return new TriggerClass();
    }
}

TEST_F(TriggerSave, RecordsLoadBackWithTheirLinksLatchesTimersAndChecksums)
{
    Read(TEXT);
    TagClass* const tag = Tag("G");
    auto unit = World.Make(World.Type<UnitTypeClass>("TANK"), World.House("Azure"), 4, 6);
    // T needs both its events, so the discovery is latched but does not fire it. U would take any
    // report, but the 1 in its fourth field leaves it disabled, so nothing springs.
    EXPECT_FALSE(tag->Spring(EVENT_DISCOVERED, unit.get())) << "the timer has not run out";
    Remove(unit);
    // Saves the timer in mid-run: 4 units are 60 frames, and 10 of them pass here, leaving 50 for
    // the record to carry.
    GameFrame += 10;
    // A tag's triggers stand in the reverse of the type chain: the types run T then U, so U's
    // trigger is first and T's is its Next.
    TriggerClass* const timed = tag->FirstTrigger->Next;
    ASSERT_STREQ(timed->Type->IniName, "T");
    ASSERT_NE(timed->EventsOccurred, 0u);
    // The count and cell are set to values a new tag would not have, so a field lost in the record
    // shows up below.
    tag->AttachCount = 3;
    tag->Set_Cell(Cell{7, 9});

    const Records records = Save_All();
    std::vector<int32_t> crcs;
    for (AbstractClass* object : records.Objects) {
        crcs.push_back(Crc_Of(*object));
    }
    // Empties the fix-up manager, so that what Resolve reports below comes from the loads alone.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    std::vector<AbstractClass*> loaded;
    for (size_t i = 0; i < records.Objects.size(); ++i) {
        AbstractClass* const blank = Blank_Of(*records.Objects[i]);
        StreamRef in(records.Bytes[i]);
        ASSERT_EQ(blank->Load(in), S_OK) << i;
        loaded.push_back(blank);
    }
    // The countries are the rules': they are announced by their own load.
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        // T and U link to their countries by save key. Those keys must be announced before
        // Resolve, or the House links would have nothing to lead to.
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(HouseTypeRegistry[i]), HouseTypeRegistry[i]);
    }
    // A default SwizzleFaults means no fault. This has to come before the checksums, which follow
    // links to read the linked objects' IDs.
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    for (size_t i = 0; i < loaded.size(); ++i) {
        // Links go into a checksum as IDs, not addresses, and loaded objects keep their saved IDs,
        // so copies give the same value as the originals.
        EXPECT_EQ(Crc_Of(*loaded[i]), crcs[i]) << "record " << i << " kind " << loaded[i]->Get_RTTI();
    }
    // Every object has an ID of its own, which its record keeps.
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i]->ID, records.Objects[i]->ID);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(records.Objects[i]->ID, records.Objects[j]->ID);
        }
    }

    TagClass* tag_copy = nullptr;
    for (AbstractClass* object : loaded) {
        if (tag_copy == nullptr && object->Get_RTTI() == RTTI_TAG) {
            tag_copy = static_cast<TagClass*>(object);
        }
    }
    ASSERT_NE(tag_copy, nullptr);
    // Neither the holder count nor the cell is fed to a tag's checksum, so the comparison above
    // would miss them and they are checked by themselves.
    EXPECT_EQ(tag_copy->AttachCount, 3);
    EXPECT_EQ(tag_copy->Get_Cell(), (Cell{7, 9}));
    ASSERT_NE(tag_copy->Type, nullptr);
    EXPECT_STREQ(tag_copy->Type->Name, "Guard");
    EXPECT_NE(tag_copy->Type, tag->Type) << "the links lead to the loaded objects";
    ASSERT_NE(tag_copy->FirstTrigger, nullptr);
    TriggerClass* const timed_copy = tag_copy->FirstTrigger->Next;
    ASSERT_NE(timed_copy, nullptr);
    EXPECT_EQ(timed_copy->EventsOccurred, timed->EventsOccurred);
    EXPECT_EQ(timed_copy->Timer.Remaining(), timed->Timer.Remaining());
    EXPECT_TRUE(timed_copy->Type->PassesTagToSurvivor);
    EXPECT_STREQ(timed_copy->Type->House->IniName, "Crimson");
    EXPECT_EQ(timed_copy->Type->Next, tag_copy->FirstTrigger->Type);
    ASSERT_NE(timed_copy->Type->Events, nullptr);
    EXPECT_EQ(timed_copy->Type->Events->Event, EVENT_DISCOVERED);
    ASSERT_NE(timed_copy->Type->Events->Next, nullptr);
    EXPECT_EQ(timed_copy->Type->Events->Next->Event, EVENT_ELAPSED_TIME);
    EXPECT_EQ(timed_copy->Type->Events->Next->Value, 4);
}

// A record cut anywhere fails its load and takes back what it asked of the
// fix-up manager.
TEST_F(TriggerSave, DamagedRecordsLeaveNoFixUpBehind)
{
    Read(TEXT);
    // Making the tag also makes its triggers, so the save below holds records of all five classes.
    Tag("G");
    const Records records = Save_All();
    for (size_t i = 0; i < records.Objects.size(); ++i) {
        const std::vector<uint8_t>& bytes = records.Bytes[i];
        // Cuts run from an empty stream upwards in steps of three and stay short of the whole: a
        // 10-byte record would be cut at 0, 3, 6 and 9.
        for (size_t cut = 0; cut < bytes.size(); cut += 3) {
            SwizzleManager.Requests.Clear();
            SwizzleManager.Registrations.Clear();
            // The blank is freed at the end of each round, so half-loaded objects do not pile up
            // in the registries.
            std::unique_ptr<AbstractClass> blank(Blank_Of(*records.Objects[i]));
            StreamRef in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            EXPECT_TRUE(FAILED(blank->Load(in))) << "record " << i << " cut at " << cut;
            EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
            EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
        }
    }

}

// A tag made to be loaded into has no type yet: other removals leave it be,
// where a tag that loses its type queues itself for deletion.
TEST_F(TriggerSave, OnlyATagThatLosesItsTypeQueuesItself)
{
    TagClass blank;
    TEventClass gone;
    Detach_This_From_All(&gone, true);
    EXPECT_LT(DeadObjects.ID(&blank), 0);

    Read("[Tags]\nG=2,G,<none>\n");
    TagClass* const tag = Tag("G");
    // Deleting the type detaches it from the tag, which is only marked and queued. The tag can
    // still be read until Delete_Dead_Objects runs; after that the pointer dangles.
    delete TagTypes[0];
    EXPECT_TRUE(tag->IsDestroyed);
    EXPECT_GE(DeadObjects.ID(tag), 0);
    Delete_Dead_Objects();
    EXPECT_EQ(Tags.Count(), 1) << "the blank one";
}

// Links come from a save as its bytes say: an event list that loops back
// on itself is walked once, written once and deleted once.
TEST_F(TriggerSave, AnEventListThatLoopsIsTakenOnce)
{
    Read("[Triggers]\nT=Azure,<none>,T,0,1,1,1,0\n[Events]\nT=2,8,0,0,4,0,0\n[Tags]\nG=2,G,T\n");
    TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    ASSERT_EQ(TEvents.Count(), 2);
    // The list begins with the line's last event, so it ran 4 then 8; this closes it into the ring
    // 4, 8, 4 and so on.
    type->Events->Next->Next = type->Events;
    EXPECT_EQ(type->Event_Count(), 2);
    EXPECT_TRUE(type->Has_Event(EVENT_DISCOVERED));
    GameINIClass written;
    TriggerTypeClass::Write_Scenario_INI(written);
    EXPECT_EQ(Value(written, "Events", "T"), "2,4,0,0,8,0,0");
    // One discovery meets both events, the discovery itself and the one that takes any report, so
    // the trigger fires at once even though its list has no end.
    EXPECT_TRUE(Tag("G")->Spring(EVENT_DISCOVERED));
    delete type;
    EXPECT_EQ(TEvents.Count(), 0);
}

// Each class's checksum takes its fields in a fixed order: fed by hand in
// that order it comes out the same.
TEST_F(TriggerSave, ChecksumsFollowTheirFieldOrder)
{
    Read(TEXT);
    TagClass* const tag = Tag("G");
    TriggerClass* const timed = tag->FirstTrigger->Next;
    TriggerTypeClass* const type = timed->Type;
    TEventClass* const event = type->Events;
    timed->EventsOccurred = 5;
    GameFrame += 7;

    // The fields shared by all types come first, before those of the class itself; both the
    // trigger type and the tag type start with them.
    const auto feed_type = [](CRCAccumulator& crc, const AbstractTypeClass& t) {
        crc.Add_Long(t.ID);
        crc.Add_Bool(t.Dirty);
        crc.Add_String(t.IniName);
        crc.Add_String(t.Name);
        crc.Add_String(t.UIName);
    };
    const struct {
        const char* Name;
        const AbstractClass* Object;
        std::function<void(CRCAccumulator&)> Feed;
    } cases[] = {
        {"event", event,
         [&](CRCAccumulator& crc) {
             crc.Add_Long(event->ID);
             crc.Add_Bool(event->Dirty);
             crc.Add_Long(event->Next->ID);
             crc.Add_Long(event->Event);
             crc.Add_Long(event->Value);
         }},
        {"trigger type", type,
         [&](CRCAccumulator& crc) {
             feed_type(crc, *type);
             crc.Add_Long(type->House->ID);
             crc.Add_Long(type->Next->ID);
             crc.Add_Long(type->Events->ID);
         }},
        {"trigger", timed,
         [&](CRCAccumulator& crc) {
             crc.Add_Long(timed->ID);
             crc.Add_Bool(timed->Dirty);
             crc.Add_Long(timed->Type->ID);
             crc.Add_Bool(false);
             crc.Add_Bool(true);
             // What is fed is the time left, not the starting length: 4 units make 60 frames and 7
             // have passed, which gives 53.
             crc.Add_Long(60 - 7);
             crc.Add_Long(5);
         }},
        {"tag type", tag->Type,
         [&](CRCAccumulator& crc) {
             feed_type(crc, *tag->Type);
             crc.Add_Long(2);
         }},
        {"tag", tag,
         [&](CRCAccumulator& crc) {
             crc.Add_Long(tag->ID);
             crc.Add_Bool(tag->Dirty);
             crc.Add_Long(tag->Type->ID);
             crc.Add_Long(tag->FirstTrigger->ID);
             crc.Add_Bool(false);
         }},
    };
    for (const auto& c : cases) {
        CRCAccumulator expected;
        c.Feed(expected);
        EXPECT_EQ(Crc_Of(*c.Object), expected.Value()) << c.Name;
    }
    EXPECT_EQ(timed->Next, nullptr) << "the trigger's Next is fed only when set";
}

// The checksums of a fixture with fixed IDs, flags and timer against the
// values they gave when the field order was settled: a change of order, of
// a field's width or of what is fed shows here.
TEST_F(TriggerSave, ChecksumsOfAFixedFixtureKeepTheirValues)
{
    Read(TEXT);
    TagClass* const tag = Tag("G");
    TriggerClass* const timed = tag->FirstTrigger->Next;
    ASSERT_NE(timed, nullptr);
    TriggerTypeClass* const type = timed->Type;
    TEventClass* const event = type->Events;
    ASSERT_NE(event->Next, nullptr);
    // The place in this list decides the ID given below: the tag gets 1000, T's trigger 1003 and
    // its country 1006. Reordering the list would change the checksums.
    const std::vector<AbstractClass*> fixed = {tag,         tag->Type,   tag->FirstTrigger, timed,
                                               type,        type->Next,  type->House,       event,
                                               event->Next, type->Next->Events};
    std::vector<std::pair<int32_t, bool>> kept;
    for (size_t i = 0; i < fixed.size(); ++i) {
        kept.emplace_back(fixed[i]->ID, fixed[i]->Dirty);
        fixed[i]->ID = 1000 + static_cast<int32_t>(i);
        // Even places are dirty and odd ones are not, so both flag values reach the checksums: the
        // tag is dirty, its type is not.
        fixed[i]->Dirty = i % 2 == 0;
    }
    timed->EventsOccurred = 5;
    // Starts the timer with a set number of frames, so the expected value does not rest on how an
    // event's units turn into frames.
    timed->Timer.Start(53);

    const struct {
        const char* Name;
        const AbstractClass* Object;
        int32_t Crc;
    } cases[] = {
        {"event", event, 277520762},
        {"trigger type", type, -1360403904},
        {"trigger", timed, -1397920039},
        {"tag type", tag->Type, -231496027},
        {"tag", tag, -423149655},
    };
    // EXPECT lets the loop go on after a mismatch, so the IDs and flags are still restored below.
    for (const auto& c : cases) {
        EXPECT_EQ(Crc_Of(*c.Object), c.Crc) << c.Name;
    }
    // The country belongs to the rules and not to the lines read here, so its changed ID and flag
    // must not be left behind.
    for (size_t i = 0; i < fixed.size(); ++i) {
        fixed[i]->ID = kept[i].first;
        fixed[i]->Dirty = kept[i].second;
    }
}

}  // namespace
