#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/rect.h"
#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "foundation/wide_string.h"

class BSurface;
class Straw;

// One timed line of a movie's subtitles.
class SubTitle {
public:
    enum : int32_t {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTER = 2,
    };

    // Each component is taken modulo 256; the word is 0x00RRGGBB.
    void Set_Color(uint32_t red, uint32_t green, uint32_t blue);
    // Replaces the text by a copy; null or "" clears it.
    void Set_Text(const WideChar* text) { Text = text; }

    uint32_t Time = 0;         // start, in 1/60 s of movie time
    uint32_t Duration = 1200;  // how long the line stays
    uint32_t Color = 0xFFFFFF;
    int32_t Row = 15;          // 1 is the top text row
    int32_t Alignment = ALIGN_CENTER;
    WideString Text;
};

// A movie's lines in file order; deleting the list deletes the lines.
class SubTitleList : public DynamicVectorClass<SubTitle*> {
public:
    SubTitleList() = default;
    SubTitleList(const SubTitleList&) = delete;
    SubTitleList& operator=(const SubTitleList&) = delete;
    ~SubTitleList() override;
};

// Reads the subtitle file: UTF-16 little-endian text after the mark 0xFEFF,
// lines ending in LF (CR dropped, more than 1,024 units split), each trimmed,
// empty lines and lines starting with ';' skipped. A movie's section runs
// from "BeginMovie <name>" to "EndMovie"; each "<key=value, ...>" line in it
// is one subtitle.
class SubTitleParser {
public:
    static constexpr int32_t LINE_LENGTH = 1024;
    // Lines kept for one movie; the section ends at this many, so a huge file
    // cannot take unbounded memory and time.
    static constexpr int32_t MAX_ENTRIES = 10000;

    // Reads the first unit; without the byte-order mark the unit is kept as
    // text.
    explicit SubTitleParser(Straw& straw);
    SubTitleParser(const SubTitleParser&) = delete;
    SubTitleParser& operator=(const SubTitleParser&) = delete;

    // Finds the movie's section and reads its entries; null when there is no
    // such section or it holds no valid entry.
    std::unique_ptr<SubTitleList> Read_Entries(const char* movie_name);
    // Reads up to and including the movie's "BeginMovie" line; false at the
    // end of the data without one. The name is compared without case.
    bool Find_Movie(const char* movie_name);
    // The next trimmed line that is neither empty nor a comment, in Line;
    // null at the end of the data.
    WideChar* Next_Line();
    // Fills line from "key=value" pairs. Keys (case ignored): Time and
    // Duration as h:m:s:f (f in hundredths; a duration of 0 is not taken),
    // Position as [row:]Left|Right|Center, Color as r:g:b, Text. A quoted
    // value may hold spaces and commas; an unquoted one ends at the first
    // comma or space. Unknown keys are skipped. False on a syntax error, a
    // mismatched quote, an empty key, or a time or color with too few
    // fields; line may then be partly filled.
    bool Parse_Entry(std::u16string_view entry, SubTitle& line);

    Straw* Input;
    WideChar Line[LINE_LENGTH + 1] = {};
    int32_t LineNumber = 0;  // of the last line read, from 1

private:
    bool Read_Byte(uint8_t& byte);
    bool Read_Unit(WideChar& unit);
    // One raw line into Line; false at the end of the data.
    bool Read_Line();

    uint8_t Chunk[512] = {};
    int32_t ChunkCount = 0;
    int32_t ChunkAt = 0;
    bool HasHeldUnit = false;
    WideChar HeldUnit = 0;
};

// Receives each line as it starts, in place of drawing.
using SubTitleCallback = void (*)(const SubTitle* line);

// The subtitles of one open movie: fed the movie time, it draws the line on
// screen into its own 16-bit surface, or hands each line to a callback.
class SubTitleManager {
public:
    static constexpr int SURFACE_WIDTH = 640;
    static constexpr int SURFACE_HEIGHT = 255;

    SubTitleManager() = default;
    SubTitleManager(const SubTitleManager&) = delete;
    SubTitleManager& operator=(const SubTitleManager&) = delete;
    ~SubTitleManager();

    // A manager with its surface (cleared to 0) for the movie of this file
    // name (folders and extension dropped, at most 32 characters); null for a
    // null or empty name or when "subtitle.txt" has no entries for it.
    static std::unique_ptr<SubTitleManager> Create(const char* movie_file_name);

    // Reads the movie's section of "subtitle.txt" (archives first, then
    // disk) in place of any lines held; true when it had an entry.
    bool Load(const char* movie_name);
    // Starts every line whose time has come and ends the current one when
    // its time is over; true when the surface's picture changed.
    bool Update(uint32_t time);
    void Rewind();
    void Set_Callback(SubTitleCallback callback) { Callback = callback; }
    // Draws the line with the game font onto the surface, erasing the last.
    void Render(const SubTitle& line);

    std::unique_ptr<SubTitleList> Lines;
    int32_t NextIndex = 0;
    const SubTitle* Current = nullptr;
    SubTitleCallback Callback = nullptr;
    std::unique_ptr<BSurface> Surface;
    TRect<int> TextRect;      // the current text on the surface
    TRect<int> PreviousRect;  // the text before the last change
};
