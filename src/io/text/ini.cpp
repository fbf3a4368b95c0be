// The INI database: the section and entry store, and loading and saving
// the text. The typed getters and setters are in ini_values.cpp.
#include "io/text/ini.h"

#include "foundation/crc.h"
#include "io/file/file.h"
#include "io/stream/pipe.h"
#include "io/stream/straw.h"
#include "io/text/ini_internal.h"

using namespace ini_internal;

namespace {

// Lengths are compared first, so one index can walk both names. Only case is folded: "Speed"
// matches "SPEED" but not "Speed ", so callers pass names already trimmed.
bool Same_Name(const std::string& held, std::string_view name)
{
    if (held.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Upper(held[i]) != Upper(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and trimming

int32_t INI_Name_ID(std::string_view name)
{
    // The name is upper-cased piece by piece in a fixed stack buffer, so no length needs an
    // allocation: 100 characters go in as 64, then 36.
    CRCAccumulator crc;
    char chunk[64];
    while (!name.empty()) {
        const std::size_t n = name.size() < sizeof(chunk) ? name.size() : sizeof(chunk);
        for (std::size_t i = 0; i < n; ++i) {
            chunk[i] = Upper(name[i]);
        }
        crc.Add_Buffer(chunk, static_cast<int32_t>(n));
        name.remove_prefix(n);
    }
    return crc.Value();
}

// The result is a view into the caller's characters, not a copy, so it is valid only as long as
// they are. Read_INI_List relies on this when it ends a piece in place.
std::string_view INI_Trim(std::string_view text)
{
    while (!text.empty() && Is_Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Is_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// ---------------------------------------------------------------------------
// INIIndex

void INIIndex::Add(int32_t id, int32_t position)
{
    // At most half the slots are ever filled, so Find and the probe below always meet an empty one
    // and stop. With 8 slots the fifth record grows the table, as (4 + 1) * 2 is above 8; an empty
    // table grows on the first.
    if (static_cast<std::size_t>(Used + 1) * 2 > Slots.size()) {
        Grow();
    }
    // The mask works as a remainder only because the slot count is a power of two: 8, then doubled
    // each time.
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = Home(id) & mask;
    // Add does not look for an equal record. Callers run Find first or refill a cleared index,
    // otherwise one name could take two slots.
    while (Slots[i].Position >= 0) {
        i = (i + 1) & mask;
    }
    Slots[i] = Slot{id, position};
    ++Used;
}

// There is no removal of a single record, since an emptied slot would cut the probe chain of
// records stored behind it. Owners clear and refill instead.
void INIIndex::Clear()
{
    Slots.clear();
    Used = 0;
}

void INIIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(Slots);
    Slots.assign(old.empty() ? 8 : old.size() * 2, Slot{0, -1});
    // Each record is placed anew because its home slot depends on the table size. Add counts them
    // again, so the count restarts at zero, and it can't call Grow here: at most half of the old
    // slots go into twice as many.
    Used = 0;
    for (const Slot& slot : old) {
        if (slot.Position >= 0) {
            Add(slot.ID, slot.Position);
        }
    }
}

// ---------------------------------------------------------------------------
// INIClass: the store

INIClass::INIClass() = default;
INIClass::~INIClass() = default;

// Tries the section found last before hashing the name. That pointer survives growth of the
// section list, because the list holds owning pointers and the sections themselves never move. A
// miss leaves the cache as it was.
INIClass::INISection* INIClass::Section_Of(std::string_view name) const
{
    if (LastHit != nullptr && Same_Name(LastHit->Section, name)) {
        return const_cast<INISection*>(LastHit);
    }
    const int32_t at = SectionIndex.Find(INI_Name_ID(name),
                                         [&](int32_t p) { return Same_Name(Sections[p]->Section, name); });
    if (at < 0) {
        return nullptr;
    }
    LastHit = Sections[at].get();
    return Sections[at].get();
}

int32_t INIClass::Find_In(const INISection& section, std::string_view entry)
{
    return section.Index.Find(INI_Name_ID(entry),
                              [&](int32_t p) { return Same_Name(section.Entries[p].Entry, entry); });
}

// The pointer leads into the section's entry vector, so storing a new entry or removing one may
// invalidate it. Value_Of hands out pointers with the same limit.
const INIClass::INIEntry* INIClass::Entry_Of(const char* section, const char* entry) const
{
    if (section == nullptr || entry == nullptr) {
        return nullptr;
    }
    const INISection* s = Section_Of(section);
    if (s == nullptr) {
        return nullptr;
    }
    const int32_t at = Find_In(*s, entry);
    return at < 0 ? nullptr : &s->Entries[at];
}

const std::string* INIClass::Value_Of(const char* section, const char* entry) const
{
    const INIEntry* e = Entry_Of(section, entry);
    return e == nullptr ? nullptr : &e->Value;
}

INIClass::INISection* INIClass::Make_Section(std::string_view name)
{
    const int32_t id = INI_Name_ID(name);
    const int32_t at = SectionIndex.Find(id, [&](int32_t p) { return Same_Name(Sections[p]->Section, name); });
    if (at >= 0) {
        return Sections[at].get();
    }
    auto section = std::make_unique<INISection>();
    section->Section.assign(name);
    section->ID = id;
    Sections.push_back(std::move(section));
    // The index holds positions, so the section must be appended before its place, size - 1, is
    // recorded.
    SectionIndex.Add(id, static_cast<int32_t>(Sections.size() - 1));
    return Sections.back().get();
}

void INIClass::Store(INISection& section, std::string_view entry, std::string_view value)
{
    const int32_t id = INI_Name_ID(entry);
    const int32_t at =
        section.Index.Find(id, [&](int32_t p) { return Same_Name(section.Entries[p].Entry, entry); });
    if (at >= 0) {
        // Only the value changes; the first spelling and place stay. "Speed=4" followed by
        // "SPEED=7" leaves one entry, "Speed", with the value 7.
        section.Entries[at].Value.assign(value);
        return;
    }
    section.Entries.push_back(INIEntry{std::string(entry), std::string(value), id});
    section.Index.Add(id, static_cast<int32_t>(section.Entries.size() - 1));
}

// Needed after an erase, as later positions shift down: with position 1 of three removed, the
// section at 2 is now at 1. The stored IDs spare hashing the names again.
void INIClass::Reindex_Sections()
{
    SectionIndex.Clear();
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        SectionIndex.Add(Sections[i]->ID, static_cast<int32_t>(i));
    }
}

void INIClass::Reindex_Entries(INISection& section)
{
    section.Index.Clear();
    for (std::size_t i = 0; i < section.Entries.size(); ++i) {
        section.Index.Add(section.Entries[i].ID, static_cast<int32_t>(i));
    }
}

bool INIClass::Clear(const char* section, const char* entry)
{
    if (section == nullptr) {
        // An entry name without a section is refused, so it can't be taken for a request to empty
        // everything.
        if (entry != nullptr) {
            return false;
        }
        Sections.clear();
        SectionIndex.Clear();
        LastHit = nullptr;
        return true;
    }
    const int32_t at = SectionIndex.Find(INI_Name_ID(section),
                                         [&](int32_t p) { return Same_Name(Sections[p]->Section, section); });
    if (at < 0) {
        return false;
    }
    if (entry == nullptr) {
        // The cache may point at the section about to be destroyed, and Section_Of would read
        // through it on the next lookup.
        LastHit = nullptr;
        Sections.erase(Sections.begin() + at);
        Reindex_Sections();
        return true;
    }
    INISection& s = *Sections[at];
    const int32_t e = Find_In(s, entry);
    if (e < 0) {
        return false;
    }
    // Removing the last entry still leaves the section, now with a count of 0. The section object
    // stays where it is, so the cached pointer remains good.
    s.Entries.erase(s.Entries.begin() + e);
    Reindex_Entries(s);
    return true;
}

const INIClass::INISection* INIClass::Find_Section(const char* section) const
{
    return section == nullptr ? nullptr : Section_Of(section);
}

bool INIClass::Is_Present(const char* section, const char* entry) const
{
    if (entry == nullptr) {
        return Find_Section(section) != nullptr;
    }
    return Entry_Of(section, entry) != nullptr;
}

int32_t INIClass::Entry_Count(const char* section) const
{
    const INISection* s = Find_Section(section);
    return s == nullptr ? 0 : s->Count();
}

const char* INIClass::Get_Entry(const char* section, int32_t index) const
{
    const INISection* s = Find_Section(section);
    if (s == nullptr || index < 0 || index >= s->Count()) {
        return nullptr;
    }
    // The text belongs to the entry, so callers must copy it before they change the section.
    return s->Entries[index].Entry.c_str();
}

// ---------------------------------------------------------------------------
// Loading and saving

int32_t INIClass::Parse(std::string_view text)
{
    constexpr std::size_t none = std::string_view::npos;
    // Counted even for a text without sections, since it marks that a load took place and not that
    // anything was added.
    ++Loads;
    int32_t headers = 0;
    INISection* current = nullptr;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        // One pass over the line finds its end, the first '=' and where a
        // comment or NUL cuts it.
        std::size_t cut = none;
        std::size_t equals = none;
        std::size_t i = pos;
        for (; i < n; ++i) {
            const char c = text[i];
            if (c == '\n' || c == '\r') {
                break;
            }
            // After the cut the scan goes on only to find the line end. An '=' inside a comment
            // doesn't count, so "a;b=c" is a line without '=' and is dropped.
            if (cut == none) {
                if (c == ';' || c == '\0') {
                    cut = i;
                } else if (c == '=' && equals == none) {
                    equals = i;
                }
            }
        }
        std::string_view line = text.substr(pos, (cut == none ? i : cut) - pos);
        // Steps over one end character. CR LF therefore yields an extra empty line, which the
        // blank test below skips.
        pos = i + 1;

        std::size_t lead = 0;
        while (lead < line.size() && Is_Blank(line[lead])) {
            ++lead;
        }
        if (lead == line.size()) {
            continue;
        }
        if (line[lead] == '[') {
            const std::size_t close = line.find(']', lead);
            // Reset before the header is checked, so that entries after a bad header aren't added
            // to the previous section. As the line already ends at the cut, "[Foo;]" has no ']'
            // and is bad.
            current = nullptr;
            if (close != none) {
                const std::string_view name = INI_Trim(line.substr(lead + 1, close - lead - 1));
                if (!name.empty()) {
                    current = Make_Section(name);
                    // Headers are counted, not distinct sections: a section opened twice in the
                    // text counts as 2.
                    ++headers;
                }
            }
            continue;
        }
        if (current == nullptr || equals == none) {
            continue;
        }
        // The '=' was found as an offset in the whole text, while the split needs one in the line:
        // a line starting at 10 with '=' at 15 splits at 5. The first '=' decides, so "A=b=c"
        // gives the value "b=c".
        const std::size_t split = equals - static_cast<std::size_t>(line.data() - text.data());
        const std::string_view entry = INI_Trim(line.substr(0, split));
        if (entry.empty()) {
            continue;
        }
        Store(*current, entry, INI_Trim(line.substr(split + 1)));
    }
    return headers;
}

namespace {

// Reads chunk after chunk until read answers 0; false, with nothing read
// kept, once the text would pass INIClass::READ_LIMIT.
template <class Reader>
bool Read_Bounded(std::string& text, Reader read)
{
    constexpr int32_t chunk = 1 << 16;
    const std::size_t start = text.size();
    for (;;) {
        const std::size_t old = text.size();
        // Room for a full chunk is made first so the reader can write straight into the string,
        // then the unused part is cut off. A short read doesn't end the loop; only 0 or a negative
        // answer does.
        text.resize(old + chunk);
        int32_t got = read(text.data() + old, chunk);
        got = got < 0 ? 0 : (got > chunk ? chunk : got);
        text.resize(old + static_cast<std::size_t>(got));
        if (got == 0) {
            return true;
        }
        // Checked after each chunk, so the string exceeds the limit by at most one chunk before it
        // is cut back. A text of exactly the limit is accepted.
        if (text.size() - start > INIClass::READ_LIMIT) {
            text.resize(start);
            return false;
        }
    }
}

}  // namespace

std::string INIClass::Read_Text(Straw& straw)
{
    std::string text;
    // The result can be ignored: a refused text comes back empty, and Parse then finds no header,
    // so Load answers 0.
    Read_Bounded(text, [&straw](char* into, int32_t size) { return straw.Get(into, size); });
    return text;
}

bool INIClass::Read_Text(FileClass& file, std::string& text)
{
    bool opened = false;
    if (!file.Is_Open()) {
        if (file.Open(FILE_READ) == 0) {
            return false;
        }
        opened = true;
    }
    const bool whole = Read_Bounded(text, [&file](char* into, int32_t size) { return file.Read(into, size); });
    // Closed on failure too, but only if it was opened here; a file the caller had open stays
    // open.
    if (opened) {
        file.Close();
    }
    return whole;
}

int32_t INIClass::Load(Straw& straw)
{
    return Parse(Read_Text(straw)) > 0 ? 1 : 0;
}

int32_t INIClass::Load(FileClass& file)
{
    std::string text;
    if (!Read_Text(file, text)) {
        return 0;
    }
    return Parse(text) > 0 ? 1 : 0;
}

// Appends to out without clearing it. Entries go out in stored order, so a reload keeps the order
// of sections and entries.
void INIClass::Write_Text(std::string& out, const char* skip) const
{
    for (const auto& section : Sections) {
        if (skip != nullptr && Same_Name(section->Section, skip)) {
            continue;
        }
        out += '[';
        out += section->Section;
        out += "]\r\n";
        for (const INIEntry& e : section->Entries) {
            out += e.Entry;
            out += '=';
            out += e.Value;
            out += "\r\n";
        }
        out += "\r\n";
    }
}

int32_t INIClass::Save(Pipe& pipe) const
{
    std::string text;
    Write_Text(text, nullptr);
    int32_t total = 0;
    // Put takes a 32-bit length, so the text goes out in pieces of 1 MiB; 2.5 MiB takes three
    // calls. The total adds up what Put reports, not what was offered.
    constexpr std::size_t chunk = 1 << 20;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        const std::size_t n = text.size() - at < chunk ? text.size() - at : chunk;
        total += pipe.Put(text.data() + at, static_cast<int32_t>(n));
    }
    return total;
}

int32_t INIClass::Save(FileClass& file) const
{
    std::string text;
    Write_Text(text, nullptr);
    bool opened = false;
    if (!file.Is_Open()) {
        if (file.Open(FILE_WRITE) == 0) {
            return 0;
        }
        opened = true;
    }
    const int32_t written = file.Write(text.data(), static_cast<int32_t>(text.size()));
    if (opened) {
        file.Close();
    }
    return written;
}
