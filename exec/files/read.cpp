// The read command: units of text or bytes from files, drivers, processes and standard input.
// Nothing here blocks the engine: a short read waits in quarter-second steps through the
// screen's wait until the time-out runs out, and a time-out of 0 ends at the first short read.
// Every byte that arrives decodes to something (U+FFFD for what is not a character), buffers
// grow only with what has arrived, and a source that ends in the middle of a unit ends the
// read.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

#include "exec/files/internal.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"

namespace
{

using Files = RyExecFiles;

// A code point a character read looked at beyond its last character, kept for the next read
// of a source that cannot seek back (pipes, standard input).
struct Pending
{
    RyIOHandle *handle = nullptr;
    std::u16string units;
};
// One slot serves the whole program and outlives the commands, so closing a row or seeking in it
// must empty the slot for that handle.
Pending s_pending;

// How much a read of a file takes from its handle at most and at first (a command that needs
// more doubles its step, so that a short line copies little), and how many bytes already taken
// stay in front of the window so that a code point just read can always be given back.
constexpr size_t kAheadSize = 4096;
constexpr size_t kAheadFirst = 128;
// Covers one well-formed code point of the encodings read here; the longest sequence taken is 6
// bytes, a UTF-8 lead of 0xFC with five more.
constexpr size_t kAheadKeep = 8;

// A read command's source. A file that can seek is read through a window of its own, so that
// the units cost no call to the handle each; what the window holds unread when the command
// ends goes back to the file. Pipes and standard input cannot take bytes back: they are read
// as asked (their handles keep buffers of their own).
struct Source
{
    // The time-out is held by reference: waiting counts it down in the caller's variable, which
    // must outlive the source.
    Source(RyExecContext &c, RyIOHandle *h, bool p, double &t)
        : ctxt(c), handle(h), from_process(p), timeout(t)
    {
    }
    // A copy would seek the same handle back a second time when destroyed.
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;
    // If a fill took 128 bytes and the command used 20, the handle is moved back by 108, and the
    // next command starts right after the last unit. Sources that are not windowed have both
    // indexes at 0 and seek nothing.
    ~Source()
    {
        if (ahead_end > ahead_at)
            (void)RyIOHandleSeekCurrent(handle, -int64_t(ahead_end - ahead_at));
    }

    RyExecContext &ctxt;
    RyIOHandle *handle;
    // Decides whether an end of data is final: a living process may still write more.
    bool from_process;
    double &timeout;
    uint32_t status = Files::kReadNormal;
    // Set when a wait is interrupted; what was collected so far is then thrown away and a null
    // value returned.
    bool aborted = false;
    // Bytes taken by the last code point read, for giving it back.
    uint32_t last_bytes = 0;
    // -1 until the first small read asks whether the source can seek; then 0 or 1.
    int windowed = -1;
    // Unread bytes lie from ahead_at up to ahead_end; bytes before ahead_at are taken but can
    // still be given back.
    size_t ahead_at = 0;
    size_t ahead_end = 0;
    // The status of the last read that filled the window, for when it runs dry.
    uint32_t fill_status = Files::kReadNormal;
    size_t fill_step = kAheadFirst;
    uint8_t ahead[kAheadKeep + kAheadSize];
};

bool ProcessHasEnded(RyIOHandle *handle)
{
    // A process id of 0 marks the end. A handle without a row counts as ended too, so that nothing
    // waits for it.
    for (uint32_t i = 0; i < RyOpenProcessCount; i++)
        if (RyOpenProcesses[i].input == handle) return RyOpenProcesses[i].process_id == 0;
    return true;
}

// One wait after a short read; false when the read stops (the status says why).
bool WaitStep(Source &source, bool bytes_loop)
{
    // Refreshes the process ids that the test below relies on.
    if (source.from_process) RySystemCheckProcesses();
    // For a file the end or an error stops the read at once, and both are reported as the end. For
    // a process they are final only once it has ended; before that the pipe is taken as empty for
    // now and waiting goes on.
    if ((source.status == Files::kReadError || source.status == Files::kReadEnd) &&
        (!source.from_process || ProcessHasEnded(source.handle)))
    {
        source.status = Files::kReadEnd;
        return false;
    }
    // A time-out of 0 becomes -0.25 and stops without waiting. With 0.5 the loops that pass false
    // wait twice (at 0.25 and at 0), the byte loop once, as it stops on reaching 0.
    source.timeout -= 0.25;
    if (bytes_loop ? source.timeout <= 0 : source.timeout < 0)
    {
        source.status = Files::kReadTimedOut;
        return false;
    }
    if (RyScreenContextGet().Wait(0.25, false, bytes_loop))
    {
        // The wait was interrupted: the error is thrown here, and aborted tells the functions
        // further up to drop what they have.
        source.ctxt.Throw(470);
        source.status = Files::kReadError;
        source.aborted = true;
        return false;
    }
    return true;
}

// Reads up to the size straight from the handle; answers the count read and sets the status.
size_t ReadDirect(Source &source, void *buffer, size_t size)
{
    size_t count = 0;
    // The handle's own status is stored unchanged, so its numbers and the kRead constants have to
    // agree. After an error the count is taken as 0, whatever was reported.
    source.status = RyIOHandleReadUpTo(buffer, size, source.handle, count);
    if (source.status == Files::kReadError) count = 0;
    return count;
}

bool Windowed(Source &source)
{
    if (source.windowed < 0)
    {
        // A source that can tell where it is can seek; a device that answers 0 whatever was
        // read has no size.
        int64_t at = source.from_process || source.handle == RyIOStandardInput
                         ? -1
                         : RyIOHandleTell(source.handle);
        // The answer is remembered for the rest of the command. At position 0 a size above 0 is
        // needed as well, so an empty file is read directly.
        source.windowed = at > 0 || (at == 0 && RyIOHandleGetFileSize(source.handle) > 0) ? 1 : 0;
    }
    return source.windowed == 1;
}

// Reads up to the size; answers the count read and sets the status: fewer only when the source
// has no more now.
size_t ReadSome(Source &source, void *buffer, size_t size)
{
    // Bytes still in the window have to be used first to keep their order, so the direct way is
    // open only when it is dry. A request of 4096 or more gains nothing from the window and goes
    // straight to the handle.
    if (source.ahead_end == source.ahead_at && (size >= kAheadSize || !Windowed(source)))
        return ReadDirect(source, buffer, size);
    auto *bytes = static_cast<uint8_t *>(buffer);
    size_t count = 0;
    while (count < size)
    {
        if (source.ahead_end > source.ahead_at)
        {
            size_t step = std::min(size - count, source.ahead_end - source.ahead_at);
            memcpy(bytes + count, source.ahead + source.ahead_at, step);
            source.ahead_at += step;
            count += step;
            continue;
        }
        // The last fill already met the end or an error, so the handle is not asked again in this
        // call.
        if (source.fill_status != Files::kReadNormal) break;
        // The last bytes taken stay in front, to be given back.
        size_t keep = std::min(source.ahead_at, kAheadKeep);
        // With 128 bytes used, bytes 120 to 127 move to the front and new ones start at 8. memmove
        // is needed because the two ranges can overlap after a short fill.
        memmove(source.ahead, source.ahead + source.ahead_at - keep, keep);
        source.ahead_at = source.ahead_end = keep;
        size_t got = ReadDirect(source, source.ahead + keep, source.fill_step);
        source.fill_step = std::min(source.fill_step * 2, kAheadSize);
        source.fill_status = source.status;
        source.ahead_end = keep + got;
        if (got == 0) break;
    }
    // An end met while filling is held back until the bytes are used. If 50 bytes came with the
    // end, a request for 20 is normal, and a following one for 40 gets 30 and the end.
    bool whole = count == size || source.ahead_end > source.ahead_at;
    source.status = whole ? uint32_t(Files::kReadNormal) : source.fill_status;
    // A dry window reads again next time, in case the file has grown.
    if (source.ahead_end == source.ahead_at) source.fill_status = Files::kReadNormal;
    return count;
}

// Gives back bytes just read from the window; false when the source is not read through one.
bool GiveBack(Source &source, uint32_t count)
{
    // Moves the index back over bytes still in the window. It fails when fewer than count lie
    // before the index, and the caller then needs another way.
    if (source.windowed != 1 || source.ahead_at < count) return false;
    source.ahead_at -= count;
    return true;
}

// One byte, waiting for it unless no_wait; false when none came.
bool ReadByte(Source &source, uint8_t &r_byte, bool no_wait)
{
    if (source.ahead_at < source.ahead_end)
    {
        r_byte = source.ahead[source.ahead_at++];
        source.status = Files::kReadNormal;
        source.last_bytes++;
        return true;
    }
    for (;;)
    {
        if (ReadSome(source, &r_byte, 1) == 1)
        {
            source.last_bytes++;
            return true;
        }
        if (no_wait || !WaitStep(source, false)) return false;
    }
}

void AppendCodepoint(std::u16string &x_text, uint32_t codepoint)
{
    // Surrogate values and numbers above 0x10FFFF are not characters and become U+FFFD; the rest
    // takes one or two units.
    if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) codepoint = 0xFFFD;
    char16_t units[2];
    x_text.append(units, RyUtf16Encode(codepoint, units));
}

// Gives back a code point looked at but not taken.
void Unread(Source &source, const std::u16string &units)
{
    if (units.empty()) return;
    // Three ways back in order: the window's index, a seek on the handle, and last the pending
    // slot. last_bytes is 0 when the code point itself came out of the slot, so no bytes of the
    // handle belong to it and it returns there.
    if (source.last_bytes != 0 && source.windowed == 1)
    {
        if (GiveBack(source, source.last_bytes)) return;
    }
    else if (source.last_bytes != 0 &&
             RyIOHandleSeekCurrent(source.handle, -int64_t(source.last_bytes)) == kRyIOStatusNormal)
        return;
    s_pending.handle = source.handle;
    s_pending.units = units;
}

uint32_t ReadUTF8(Source &source, std::u16string &x_text, bool no_wait)
{
    uint8_t lead;
    // Bytes that cannot start a sequence are passed over without adding text, but still count in
    // last_bytes.
    do
    {
        if (!ReadByte(source, lead, no_wait)) return 0;
    } while ((lead >= 0x80 && lead <= 0xBF) || lead >= 0xFE);
    size_t before = x_text.size();
    if (lead < 0x80)
    {
        x_text += char16_t(lead);
        return 1;
    }
    // The lead gives the number of bytes to follow: E2 82 AC has 2 after the lead and makes
    // U+20AC. Leads from 0xF8 up announce sequences of five or six bytes, which are read whole so
    // that reading goes on behind them.
    uint32_t more = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
    char bytes[6] = {char(lead)};
    uint32_t length = 1;
    // Once the lead is in, the rest is waited for even with no_wait, so a sequence still arriving
    // is not cut at once.
    while (length <= more)
    {
        uint8_t next;
        if (!ReadByte(source, next, false))
        {
            // The source ended inside the sequence.
            x_text += u'\xFFFD';
            return 1;
        }
        // C3 41 gives U+FFFD, and 41 is read next as an A. The window, a put-back, a seek and the
        // pending slot are tried in turn; a byte that is back in the source leaves last_bytes, so
        // giving back the U+FFFD later does not return it twice.
        if (next < 0x80 || next >= 0xC0)
        {
            // The byte that broke the sequence starts the next code point.
            if (GiveBack(source, 1))
                source.last_bytes--;
            else if (source.windowed != 1 && source.status == Files::kReadNormal &&
                     RyIOHandlePutBack(char(next), source.handle) == kRyIOStatusNormal)
                source.last_bytes--;
            else if (source.windowed != 1 &&
                     RyIOHandleSeekCurrent(source.handle, -1) == kRyIOStatusNormal)
                source.last_bytes--;
            else
                s_pending = Pending{source.handle, std::u16string(1, char16_t(next))};
            x_text += u'\xFFFD';
            return 1;
        }
        bytes[length++] = char(next);
    }
    char16_t units[2];
    // Forms longer than 4 bytes are not characters, and a pair of units is the most one code point
    // can need; what does not fit this becomes U+FFFD.
    uint32_t count = length <= 4 ? RyUTF8ToUnicodeChars(bytes, length, units, 2) : 0;
    if (count == 0 || count > 2)
        x_text += u'\xFFFD';
    else
        x_text.append(units, count);
    return uint32_t(x_text.size() - before);
}

// Up to the size in bytes, waiting between them; fewer only at the end of the source.
uint32_t ReadWide(Source &source, uint8_t *r_bytes, uint32_t size, bool no_wait)
{
    uint32_t count = 0;
    while (count < size)
    {
        // Only the first byte honours no_wait: with part of a unit read, the rest is waited for.
        if (!ReadByte(source, r_bytes[count], count == 0 && no_wait)) break;
        count++;
    }
    return count;
}

// One code point appended to the text; answers the units appended, 0 when none came.
uint32_t ReadCodepoint(Source &source, uint32_t encoding, std::u16string &x_text, bool no_wait)
{
    // Starts the count for this code point. It must come before the pending slot is used, as a 0
    // tells Unread that the units came from there.
    source.last_bytes = 0;
    if (s_pending.handle == source.handle && !s_pending.units.empty())
    {
        x_text += s_pending.units;
        auto count = uint32_t(s_pending.units.size());
        s_pending = Pending{};
        return count;
    }
    // Zeroed, so a UTF-16 unit cut short at the end of the source reads its missing byte as 0.
    uint8_t bytes[4] = {};
    switch (encoding)
    {
    case Files::kEncodingUTF8:
        // Most text is ASCII: a byte below 0x80 waiting in the window is its own code point.
        if (source.ahead_at < source.ahead_end && source.ahead[source.ahead_at] < 0x80)
        {
            x_text += char16_t(source.ahead[source.ahead_at++]);
            source.status = Files::kReadNormal;
            source.last_bytes = 1;
            return 1;
        }
        return ReadUTF8(source, x_text, no_wait);
    case Files::kEncodingUTF16:
    case Files::kEncodingUTF16LE:
    case Files::kEncodingUTF16BE:
    {
        uint32_t count = ReadWide(source, bytes, 2, no_wait);
        if (count == 0) return 0;
        bool big = encoding == Files::kEncodingUTF16BE;
        // One unit per call, not a pair: joining surrogates is left to the callers. kEncodingUTF16
        // without an order is read as little-endian, so 41 00 is A.
        x_text += char16_t(big ? (bytes[0] << 8) | bytes[1] : bytes[0] | (bytes[1] << 8));
        return 1;
    }
    case Files::kEncodingUTF32:
    case Files::kEncodingUTF32LE:
    case Files::kEncodingUTF32BE:
    {
        uint32_t count = ReadWide(source, bytes, 4, no_wait);
        if (count == 0) return 0;
        uint32_t value =
            encoding == Files::kEncodingUTF32BE
                ? (uint32_t(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]
                : bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
        // A cut UTF-32 unit is U+FFFD, not a number built from the missing zeros.
        if (count < 4) value = 0xFFFD;
        size_t before = x_text.size();
        AppendCodepoint(x_text, value);
        return uint32_t(x_text.size() - before);
    }
    default:
    {
        if (ReadWide(source, bytes, 1, no_wait) == 0) return 0;
        x_text += RyNativeCharMapToUnicode(char(bytes[0]));
        return 1;
    }
    }
}

uint32_t CodepointAt(const std::u16string &text, size_t index, size_t &r_length)
{
    // An unpaired surrogate is answered as itself with length 1, so a scan moves on by at least
    // one unit. The index must lie inside the text.
    char16_t unit = text[index];
    if (RyUtf16IsHighSurrogate(unit) && index + 1 < text.size() &&
        RyUtf16IsLowSurrogate(text[index + 1]))
    {
        r_length = 2;
        return RyUtf16PairToCodepoint(unit, text[index + 1]);
    }
    r_length = 1;
    return unit;
}

// The NFC forms of the code points from U+0300 up met lately: a line of such text would
// otherwise make a string for every character. Bounded, and emptied when full.
struct NormalForms
{
    static constexpr size_t kLimit = 4096;
    std::unordered_map<uint32_t, std::u16string> forms;
};
NormalForms s_normal_forms;

// The NFC form of one code point; code points below U+0300 are their own.
void AppendNFC(std::u16string &x_buffer, const char16_t *units, size_t length)
{
    if (length == 1 && units[0] < 0x300)
    {
        x_buffer += units[0];
        return;
    }
    uint32_t codepoint = length == 2 ? RyUtf16PairToCodepoint(units[0], units[1]) : units[0];
    auto found = s_normal_forms.forms.find(codepoint);
    if (found != s_normal_forms.forms.end())
    {
        x_buffer += found->second;
        return;
    }
    RyOwned<RyString> string, normal;
    if (!RyStringCreateWithChars(units, uint32_t(length), string.out()) ||
        !RyStringNormalizedCopyNFC(string, normal.out()))
    {
        // Failing to normalize does not stop the read: the units are used as they came and the
        // error is cleared.
        RyErrorReset();
        x_buffer.append(units, length);
        return;
    }
    std::u16string form = RyExecFilesUnits(normal);
    x_buffer += form;
    if (s_normal_forms.forms.size() >= NormalForms::kLimit) s_normal_forms.forms.clear();
    try
    {
        s_normal_forms.forms.emplace(codepoint, std::move(form));
    }
    catch (const std::bad_alloc &)
    {
        // Not remembered: the next meeting makes it again.
    }
}

bool IsWhitespace(uint32_t codepoint)
{
    // Of the control characters tab, line feed and return count, but not 0x0B or 0x0C, unlike the
    // word search over bytes, which takes 9 to 13.
    return codepoint == ' ' || codepoint == '\t' || codepoint == '\n' || codepoint == '\r' ||
           (codepoint > 0x7F && RyUnicodeIsWhitespace(codepoint));
}

std::u16string ReadUntilDelimiter(Source &source, uint32_t encoding,
                                  const std::u16string &delimiter, uint32_t count, bool word)
{
    // text is the answer, delimiters included; recent is a normalized tail used just for
    // comparing.
    std::u16string text, recent;
    // An empty delimiter has nothing to find: count is not lowered, and the loop ends at the first
    // read that brings nothing, without waiting.
    bool no_wait = delimiter.empty() && !word;
    bool in_word = false;
    bool line_feed = delimiter == u"\n";
    // No code point but the delimiter itself has a normal form holding a line feed or a comma,
    // so the two unit delimiters are matched without normalizing.
    bool plain = line_feed || delimiter == u",";
    size_t examined = 0;
    while (count > 0)
    {
        if (examined == text.size() && ReadCodepoint(source, encoding, text, no_wait) == 0) break;
        size_t length;
        uint32_t codepoint = CodepointAt(text, examined, length);
        // A lone high surrogate at the end of what has arrived waits for its partner.
        if (length == 1 && RyUtf16IsHighSurrogate(text[examined]) && examined + 1 == text.size() &&
            encoding != Files::kEncodingNative && ReadCodepoint(source, encoding, text, true) != 0)
            codepoint = CodepointAt(text, examined, length);
        size_t at = examined;
        examined += length;
        // Leading space is kept in the text but starts no word; the space after a word ends it.
        // One word of "  ab cd" is "  ab ", the closing space included.
        if (word)
        {
            bool space = IsWhitespace(codepoint);
            if (!in_word && !space)
                in_word = true;
            else if (in_word && space)
                in_word = false, count--;
            continue;
        }
        if (delimiter.empty()) continue;
        if (line_feed && codepoint == '\r')
        {
            count--;
            if (examined < text.size())
            {
                if (text[examined] == '\n') text.erase(at, 1), examined--;
            }
            else
            {
                // Nothing follows the return yet, so the next code point is read without waiting;
                // a return that is the last thing to arrive ends the line at once.
                size_t before = text.size();
                if (ReadCodepoint(source, encoding, text, true) != 0)
                {
                    if (text.size() == before + 1 && text[before] == '\n')
                    {
                        // The line feed is cut off and written over the return, so a pair ends the
                        // line as one unit.
                        text.resize(before);
                        text[at] = '\n';
                    }
                    else
                    {
                        // Of a, return, b the b is given back and the return stays as the end of
                        // the line. The copy for Unread is taken before the text is cut.
                        Unread(source, text.substr(before));
                        text.resize(before);
                    }
                }
            }
            recent.clear();
            continue;
        }
        if (plain)
        {
            if (codepoint == delimiter[0]) count--;
            continue;
        }
        AppendNFC(recent, text.data() + at, length);
        // recent is emptied after a match so that matches do not overlap, and otherwise cut to the
        // delimiter's length once it exceeds twice that plus 8: for "end", more than 14 units
        // shrink to 3. A match across the cut survives, since the last units stay.
        if (recent.size() >= delimiter.size() &&
            recent.compare(recent.size() - delimiter.size(), delimiter.size(), delimiter) == 0)
        {
            count--;
            recent.clear();
        }
        else if (recent.size() > 2 * delimiter.size() + 8)
            recent.erase(0, recent.size() - delimiter.size());
    }
    text.resize(examined);
    return text;
}

std::string ReadBytesUntilDelimiter(Source &source, const std::string &delimiter, uint32_t count,
                                    bool word)
{
    std::string bytes;
    bool in_word = false;
    // With nothing to look for, blocks of 512 are read until one comes short, without waiting, and
    // count is not used up.
    bool whole = delimiter.empty() && !word;
    while (count > 0)
    {
        // A search takes one byte at a time, so that nothing behind the delimiter is taken from a
        // pipe.
        size_t want = whole ? 512 : 1;
        size_t old = bytes.size();
        bytes.resize(old + want);
        size_t got = ReadSome(source, bytes.data() + old, want);
        bytes.resize(old + got);
        if (got < want)
        {
            if (whole)
            {
                if (source.status != Files::kReadError) source.status = Files::kReadEnd;
                break;
            }
            if (!WaitStep(source, true)) break;
            continue;
        }
        if (whole) continue;
        if (word)
        {
            char c = bytes.back();
            bool space = c == ' ' || (c >= '\t' && c <= '\r');
            if (!in_word && !space)
                in_word = true;
            else if (in_word && space)
                in_word = false, count--;
        }
        else if (bytes.size() >= delimiter.size() &&
                 bytes.compare(bytes.size() - delimiter.size(), delimiter.size(), delimiter) == 0)
            count--;
    }
    return bytes;
}

// A size of 0 means the unit has no fixed size. Characters and code points count as 1 byte, as
// this is asked for native and binary rows alone.
uint32_t FixedSize(uint32_t unit)
{
    switch (unit)
    {
    case Files::kUnitByte:
    case Files::kUnitChar:
    case Files::kUnitCodepoint:
    case Files::kUnitCodeunit:
    case Files::kUnitInt1:
    case Files::kUnitUInt1:
        return 1;
    case Files::kUnitInt2:
    case Files::kUnitUInt2:
        return 2;
    case Files::kUnitInt4:
    case Files::kUnitUInt4:
    case Files::kUnitReal4:
        return 4;
    case Files::kUnitReal8:
    case Files::kUnitInt8:
    case Files::kUnitUInt8:
        return 8;
    default:
        return 0;
    }
}

void AppendNumber(std::string &x_text, uint32_t unit, const uint8_t *p)
{
    // The largest double printed with %lf takes 309 digits, a sign, a point and 6 decimals, which
    // fits.
    char buffer[400];
    int32_t i32;
    uint32_t u32;
    int16_t i16;
    uint16_t u16;
    float f;
    double d;
    switch (unit)
    {
    case Files::kUnitInt1:
        snprintf(buffer, sizeof buffer, "%d", int(int8_t(p[0])));
        break;
    case Files::kUnitUInt1:
        snprintf(buffer, sizeof buffer, "%u", unsigned(p[0]));
        break;
    case Files::kUnitInt2:
        // memcpy because p points into a buffer of bytes and need not be aligned; the bytes are
        // taken in the machine's order.
        memcpy(&i16, p, 2);
        snprintf(buffer, sizeof buffer, "%d", int(i16));
        break;
    case Files::kUnitUInt2:
        memcpy(&u16, p, 2);
        snprintf(buffer, sizeof buffer, "%u", unsigned(u16));
        break;
    case Files::kUnitInt4:
        memcpy(&i32, p, 4);
        snprintf(buffer, sizeof buffer, "%" PRId32, i32);
        break;
    case Files::kUnitUInt4:
        memcpy(&u32, p, 4);
        snprintf(buffer, sizeof buffer, "%" PRIu32, u32);
        break;
    case Files::kUnitInt8:
        // What the writer stores: a sign word, then the value's low 32 bits.
        memcpy(&i32, p + 4, 4);
        snprintf(buffer, sizeof buffer, "%" PRId32, i32);
        break;
    case Files::kUnitUInt8:
        memcpy(&u32, p + 4, 4);
        snprintf(buffer, sizeof buffer, "%" PRIu32, u32);
        break;
    case Files::kUnitReal4:
        memcpy(&f, p, 4);
        snprintf(buffer, sizeof buffer, "%f", double(f));
        break;
    default:
        memcpy(&d, p, 8);
        snprintf(buffer, sizeof buffer, "%lf", d);
        break;
    }
    if (!x_text.empty()) x_text += ',';
    x_text += buffer;
}

bool IsNumberUnit(uint32_t unit)
{
    // Tests ranges of the constants, so the signed and the unsigned integer units must stay in
    // unbroken runs without other units among them.
    return unit >= Files::kUnitInt1 && unit <= Files::kUnitInt8
               ? true
               : unit == Files::kUnitReal4 || unit == Files::kUnitReal8 ||
                     (unit >= Files::kUnitUInt1 && unit <= Files::kUnitUInt8);
}

// Native and binary rows: count units of a fixed size. Numbers are answered for the units that
// arrived, a unit cut short reading its missing bytes as 0.
RyValueRef ReadFixedUnits(Source &source, uint32_t encoding, uint32_t unit, uint32_t count)
{
    uint32_t size = FixedSize(unit);
    if (size == 0)
    {
        source.status = Files::kReadError;
        return nullptr;
    }
    // In 64 bits, because a 32-bit count times 8 can overflow.
    uint64_t wanted = uint64_t(count) * size;
    std::string bytes;
    while (bytes.size() < wanted)
    {
        // At most 65536 bytes are asked for at a time, so a huge count does not reserve its memory
        // ahead of the data: 100000 bytes go as 65536 and 34464.
        size_t step = size_t(std::min<uint64_t>(wanted - bytes.size(), 65536));
        size_t old = bytes.size();
        bytes.resize(old + step);
        size_t got = ReadSome(source, bytes.data() + old, step);
        bytes.resize(old + got);
        if (got < step && !WaitStep(source, false)) break;
    }
    if (source.aborted) return nullptr;
    RyValueRef value = nullptr;
    if (IsNumberUnit(unit))
    {
        std::string text;
        // Rounds up to whole units: 10 bytes of 4-byte units become 12, the last two being 0.
        bytes.resize((bytes.size() + size - 1) / size * size, '\0');
        for (size_t at = 0; at < bytes.size(); at += size)
            AppendNumber(text, unit, reinterpret_cast<const uint8_t *>(bytes.data()) + at);
        RyStringRef string;
        if (RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string))
            value = RyValueOf(string);
    }
    else if (encoding == Files::kEncodingBinary)
    {
        RyDataRef data;
        if (RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data))
            value = RyValueOf(data);
    }
    else
    {
        RyStringRef string;
        if (RyStringCreateWithNativeChars(bytes.data(), uint32_t(bytes.size()), string))
            value = RyValueOf(string);
    }
    if (value == nullptr) source.ctxt.SetStatus(kRyExecStatusError);
    return value;
}

// Unicode rows: characters or code points one at a time.
std::u16string ReadCharacters(Source &source, uint32_t encoding, uint32_t unit, uint32_t count)
{
    std::u16string text;
    for (uint32_t i = 0; i < count; i++)
    {
        size_t start = text.size();
        if (ReadCodepoint(source, encoding, text, false) == 0) break;
        // A UTF-16 source delivers one surrogate at a time, so a high one needs another read. If
        // what follows is no low surrogate it is given back, and the high one stays alone as the
        // code point.
        if (unit == Files::kUnitCodepoint)
        {
            if (text.size() == start + 1 && RyUtf16IsHighSurrogate(text[start]))
            {
                size_t before = text.size();
                if (ReadCodepoint(source, encoding, text, false) != 0 &&
                    !RyUtf16IsLowSurrogate(text[before]))
                {
                    Unread(source, text.substr(before));
                    text.resize(before);
                }
            }
            continue;
        }
        size_t length;
        // A character is a grapheme cluster: an e followed by U+0301 stays together, and the x
        // behind it is read to find the boundary and then given back.
        uint32_t previous = CodepointAt(text, start, length);
        for (;;)
        {
            size_t before = text.size();
            // This waits, because a character is complete only when the next code point, the end
            // or the time-out shows it.
            if (ReadCodepoint(source, encoding, text, false) == 0)
            {
                // The end of the data ends the pending character, which counts.
                if (source.status == Files::kReadEnd) source.status = Files::kReadNormal;
                break;
            }
            uint32_t next = CodepointAt(text, before, length);
            if (RyUnicodeIsGraphemeBoundary(previous, next))
            {
                Unread(source, text.substr(before));
                text.resize(before);
                break;
            }
            previous = next;
        }
        if (source.aborted) break;
    }
    return text;
}

bool UnitAllowed(uint32_t encoding, uint32_t unit)
{
    // The plain numbers are values of the unit constants. Native and binary rows refuse 11, 14, 15
    // and 17, and Unicode rows take 2, 3, 9, 10 and 16. A new unit has to be entered here, or
    // ReadUnits refuses it.
    if (encoding == Files::kEncodingNative || encoding == Files::kEncodingBinary)
        return (unit >= 1 && unit <= 10) || unit == 12 || unit == 13 || unit == 16 ||
               (unit >= 18 && unit <= 21);
    return unit == 2 || unit == 3 || unit == 9 || unit == 10 || unit == 16;
}

RyValueRef TextValue(Source &source, const std::u16string &text)
{
    if (source.aborted) return nullptr;
    RyStringRef string;
    if (!RyExecFilesMakeString(source.ctxt, text, string)) return nullptr;
    return RyValueOf(string);
}

RyValueRef DataValue(Source &source, const std::string &bytes)
{
    if (source.aborted) return nullptr;
    RyDataRef data;
    if (!RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data))
    {
        source.ctxt.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    return RyValueOf(data);
}

std::string NativeBytes(const std::u16string &text)
{
    std::string bytes;
    // Characters outside the native set become question marks, so in binary a delimiter with one
    // looks for that byte.
    for (char16_t unit : text)
        bytes += RyUnicodeCharToNativeOrQuestion(unit);
    return bytes;
}

std::u16string NormalizedDelimiter(const std::u16string &delimiter)
{
    std::u16string normal;
    // Normalized one code point at a time, just like the incoming text, so both sides agree: an e
    // followed by U+0301 stays two code points in each.
    for (size_t at = 0; at < delimiter.size();)
    {
        size_t length;
        (void)CodepointAt(delimiter, at, length);
        AppendNFC(normal, delimiter.data() + at, length);
        at += length;
    }
    return normal;
}

double Seconds(double max_wait, uint32_t time_units)
{
    // 1500 milliseconds and 90 ticks both come out as 1.5 seconds.
    if (time_units == Files::kTimeMilliseconds) return max_wait / 1000;
    if (time_units == Files::kTimeTicks) return max_wait / 60;
    return max_wait;
}

bool IsEof(RyStringRef sentinel)
{
    // The end-of-file request is a sentinel of exactly one character with code 4.
    return sentinel != nullptr && RyStringGetLength(sentinel) == 1 &&
           RyStringGetCharAtIndex(sentinel, 0) == 4;
}

void ReportResult(RyExecContext &ctxt, RyValueRef value, uint32_t status, bool convert)
{
    Files::FinishRead(ctxt, value, status, convert);
    RyValueRelease(value);
}

// The readable file row, positioned; null (the result set) when there is none or the seek fails.
RyOpenFile *PrepareFile(RyExecContext &ctxt, RyNameRef file, Files::PositionKind kind,
                        int64_t offset)
{
    RyOpenFile *row = RyExecFilesFindFile(file, false);
    if (row == nullptr)
    {
        ctxt.SetTheResultToStaticCString("file is not open for read");
        return nullptr;
    }
    RyIOStatus status = kRyIOStatusNormal;
    // A negative offset is refused before any seek; position 0 from a script arrives as -1 and
    // ends as a seek error.
    if (kind == Files::kPositionOffset)
        status = offset < 0 ? kRyIOStatusError : RyIOHandleSeekSet(row->input, offset);
    else if (kind == Files::kPositionEnd)
        status = RyIOHandleSeekEnd(row->input, offset);
    else
        status = RyIOHandleSync(row->input);
    // The kept look-ahead belongs to the old position, so it goes with a seek; reading on from the
    // current place still needs it.
    if (kind != Files::kPositionCurrent && s_pending.handle == row->input) s_pending = Pending{};
    if (status != kRyIOStatusNormal)
    {
        ctxt.SetTheResultToStaticCString("error seeking in file");
        return nullptr;
    }
    return row;
}

void ReadFileFor(RyExecContext &ctxt, RyNameRef file, Files::PositionKind kind, int64_t offset,
                 uint32_t count, uint32_t unit, double max_wait, uint32_t time_units)
{
    RyOpenFile *row = PrepareFile(ctxt, file, kind, offset);
    if (row == nullptr) return;
    double timeout = Seconds(max_wait, time_units);
    uint32_t status;
    RyValueRef value;
    Files::ReadUnits(ctxt, row->input, false, row->flag, unit, count, timeout, status, value);
    ReportResult(ctxt, value, status, row->flag != Files::kEncodingBinary);
}

void ReadFileUntil(RyExecContext &ctxt, RyNameRef file, Files::PositionKind kind, int64_t offset,
                   RyStringRef sentinel, double max_wait, uint32_t time_units)
{
    RyOpenFile *row = PrepareFile(ctxt, file, kind, offset);
    if (row == nullptr) return;
    bool binary = row->flag == Files::kEncodingBinary;
    uint32_t status;
    RyValueRef value = nullptr;
    if (IsEof(sentinel))
    {
        // Everything from here to the end, in one piece.
        std::string bytes;
        // Reads the handle directly. That works because an earlier command's window was given back
        // when its source was destroyed.
        char buffer[65536];
        for (;;)
        {
            size_t count = 0;
            RyIOStatus io = RyIOHandleReadUpTo(buffer, sizeof buffer, row->input, count);
            if (io == kRyIOStatusError) break;
            bytes.append(buffer, count);
            if (count < sizeof buffer || io == kRyIOStatusEndOfData) break;
        }
        // Reading to the end reports eof along with the text, and an error in the loop does not
        // change that; only text that cannot be decoded turns it into an error.
        status = Files::kReadEnd;
        if (binary)
        {
            RyDataRef data;
            if (RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data))
                value = RyValueOf(data);
        }
        else
        {
            RyStringRef string;
            if (RyStringCreateWithBytes(bytes.data(), uint32_t(bytes.size()),
                                        RyStringEncoding(Files::StringEncodingOf(row->flag)), false,
                                        string))
                value = RyValueOf(string);
            else
                RyErrorReset(), status = Files::kReadError;
        }
    }
    else
    {
        double timeout = Seconds(max_wait, time_units);
        Files::ReadUntilText(ctxt, row->input, false, row->flag, sentinel, timeout, status, value);
    }
    ReportResult(ctxt, value, status, !binary);
}

} // namespace

void RyExecFilesForgetLookahead(RyIOHandle *handle)
{
    if (s_pending.handle == handle) s_pending = Pending{};
}

void RyExecFiles::ReadUnits(RyExecContext &ctxt, RyIOHandle *handle, bool from_process,
                            uint32_t encoding, uint32_t unit, uint32_t count, double &x_timeout,
                            uint32_t &r_status, RyValueRef &r_value)
{
    // Lives to the end of the call, when its destructor returns unread bytes to the file; the
    // value is made before that.
    Source source{ctxt, handle, from_process, x_timeout};
    r_value = nullptr;
    if (!UnitAllowed(encoding, unit))
    {
        r_status = kReadError;
        return;
    }
    bool binary = encoding == kEncodingBinary;
    // Items, lines and words end at a delimiter. The space given for words is not compared; the
    // word flag takes the whitespace test instead.
    if (unit == kUnitItem || unit == kUnitLine || unit == kUnitWord)
    {
        const char16_t *delimiter = unit == kUnitItem ? u"," : unit == kUnitLine ? u"\n" : u" ";
        bool word = unit == kUnitWord;
        if (binary)
            r_value = DataValue(
                source, ReadBytesUntilDelimiter(source, NativeBytes(delimiter), count, word));
        else
            r_value =
                TextValue(source, ReadUntilDelimiter(source, encoding, delimiter, count, word));
    }
    else if (binary || encoding == kEncodingNative)
        r_value = ReadFixedUnits(source, encoding, unit, count);
    else
        r_value = TextValue(source, ReadCharacters(source, encoding, unit, count));
    r_status = source.status;
}

void RyExecFiles::ReadUntilText(RyExecContext &ctxt, RyIOHandle *handle, bool from_process,
                                uint32_t encoding, RyStringRef sentinel, double &x_timeout,
                                uint32_t &r_status, RyValueRef &r_value)
{
    Source source{ctxt, handle, from_process, x_timeout};
    // No sentinel means the word end. An empty one reads what is there now, as both search loops
    // treat an empty delimiter that way.
    std::u16string delimiter = sentinel != nullptr ? RyExecFilesUnits(sentinel) : u"end";
    if (encoding == kEncodingBinary)
        r_value =
            DataValue(source, ReadBytesUntilDelimiter(source, NativeBytes(delimiter), 1, false));
    else
        r_value = TextValue(
            source, ReadUntilDelimiter(source, encoding, NormalizedDelimiter(delimiter), 1, false));
    r_status = source.status;
}

void RyExecFiles::FinishRead(RyExecContext &ctxt, RyValueRef value, uint32_t status,
                             bool convert_line_endings)
{
    switch (status)
    {
    case kReadError:
        ctxt.SetTheResultToStaticCString("error reading file");
        break;
    case kReadEnd:
        ctxt.SetTheResultToStaticCString("eof");
        break;
    case kReadTimedOut:
        ctxt.SetTheResultToStaticCString("timed out");
        break;
    default:
        ctxt.SetTheResultToEmpty();
        break;
    }
    // Null comes from refused units, interrupted reads and values that could not be made; the
    // script's it is emptied so that no older text stays there.
    if (value == nullptr)
    {
        ctxt.SetItToEmpty();
        return;
    }
    // Data has no line endings to convert, so it goes out as it is even when conversion is asked
    // for.
    if (!convert_line_endings || RyValueGetTypeCode(value) != kRyValueTypeCodeString)
    {
        ctxt.SetItToValue(value);
        return;
    }
    RyOwned<RyString> converted;
    if (!RyStringNormalizeLineEndings(RyValueAs<RyString>(value), kRyLineEndingLF,
                                      kRyLineEndingParagraphSeparator | kRyLineEndingLineSeparator,
                                      converted.out(), nullptr))
    {
        RyErrorReset();
        ctxt.SetItToEmpty();
        ctxt.SetTheResultToStaticCString("error normalizing line endings");
        return;
    }
    ctxt.SetItToValue(RyValueOf(converted.get()));
}

void RyExecFiles::ExecReadFromStdinFor(RyExecContext &ctxt, uint32_t count, uint32_t unit,
                                       double max_wait, uint32_t time_units)
{
    // Unless RyNoUI is set, a console as standard input is not read at all, and the script gets
    // eof at once.
    if (!RyNoUI && RySystemIsConsole(0))
    {
        FinishRead(ctxt, nullptr, kReadEnd, false);
        return;
    }
    double timeout = Seconds(max_wait, time_units);
    uint32_t status;
    RyValueRef value;
    if (RyIOStandardInput == nullptr)
    {
        FinishRead(ctxt, nullptr, kReadError, false);
        return;
    }
    // Standard input is not a process row, so an end of data here is final and stops the read
    // before the time-out.
    ReadUnits(ctxt, RyIOStandardInput, false, kEncodingNative, unit, count, timeout, status, value);
    ReportResult(ctxt, value, status, true);
}

void RyExecFiles::ExecReadFromStdinUntil(RyExecContext &ctxt, RyStringRef sentinel, double max_wait,
                                         uint32_t time_units)
{
    if (!RyNoUI && RySystemIsConsole(0))
    {
        FinishRead(ctxt, nullptr, kReadEnd, false);
        return;
    }
    if (RyIOStandardInput == nullptr)
    {
        FinishRead(ctxt, nullptr, kReadError, false);
        return;
    }
    double timeout = Seconds(max_wait, time_units);
    uint32_t status;
    RyValueRef value = nullptr;
    ReadUntilText(ctxt, RyIOStandardInput, false, kEncodingNative, sentinel, timeout, status,
                  value);
    ReportResult(ctxt, value, status, true);
}

void RyExecFiles::ExecReadFromFileFor(RyExecContext &ctxt, bool, RyNameRef file, uint32_t count,
                                      uint32_t unit, double max_wait, uint32_t time_units)
{
    ReadFileFor(ctxt, file, kPositionCurrent, 0, count, unit, max_wait, time_units);
}

void RyExecFiles::ExecReadFromFileAtFor(RyExecContext &ctxt, bool, RyNameRef file, int64_t position,
                                        uint32_t count, uint32_t unit, double max_wait,
                                        uint32_t time_units)
{
    // Positions count from 1, so position 1 is offset 0; a negative one counts from the end, -10
    // starting 10 bytes before it.
    if (position < 0)
        ReadFileFor(ctxt, file, kPositionEnd, position, count, unit, max_wait, time_units);
    else
        ReadFileFor(ctxt, file, kPositionOffset, position - 1, count, unit, max_wait, time_units);
}

void RyExecFiles::ExecReadFromFileAtEndFor(RyExecContext &ctxt, bool, RyNameRef file,
                                           int64_t offset, uint32_t count, uint32_t unit,
                                           double max_wait, uint32_t time_units)
{
    ReadFileFor(ctxt, file, kPositionEnd, offset, count, unit, max_wait, time_units);
}

void RyExecFiles::ExecReadFromFileUntil(RyExecContext &ctxt, bool, RyNameRef file,
                                        RyStringRef sentinel, double max_wait, uint32_t time_units)
{
    ReadFileUntil(ctxt, file, kPositionCurrent, 0, sentinel, max_wait, time_units);
}

void RyExecFiles::ExecReadFromFileAtUntil(RyExecContext &ctxt, bool, RyNameRef file,
                                          int64_t position, RyStringRef sentinel, double max_wait,
                                          uint32_t time_units)
{
    if (position < 0)
        ReadFileUntil(ctxt, file, kPositionEnd, position, sentinel, max_wait, time_units);
    else
        ReadFileUntil(ctxt, file, kPositionOffset, position - 1, sentinel, max_wait, time_units);
}

void RyExecFiles::ExecReadFromFileAtEndUntil(RyExecContext &ctxt, bool, RyNameRef file,
                                             int64_t offset, RyStringRef sentinel, double max_wait,
                                             uint32_t time_units)
{
    ReadFileUntil(ctxt, file, kPositionEnd, offset, sentinel, max_wait, time_units);
}

void RyExecFiles::ExecReadFromProcessFor(RyExecContext &ctxt, RyNameRef process, uint32_t count,
                                         uint32_t unit, double max_wait, uint32_t time_units)
{
    RyOpenProcess *row = RyExecFilesFindProcess(process, false);
    if (row == nullptr)
    {
        ctxt.SetTheResultToStaticCString("process is not open for read");
        return;
    }
    // Copied before the read: waiting inside it checks the processes, which can change the table,
    // so row is not used afterwards.
    uint32_t encoding = row->encoding;
    double timeout = Seconds(max_wait, time_units);
    uint32_t status;
    RyValueRef value;
    ReadUnits(ctxt, row->input, true, encoding, unit, count, timeout, status, value);
    ReportResult(ctxt, value, status, encoding != kEncodingBinary);
}

void RyExecFiles::ExecReadFromProcessUntil(RyExecContext &ctxt, RyNameRef process,
                                           RyStringRef sentinel, double max_wait,
                                           uint32_t time_units)
{
    RyOpenProcess *row = RyExecFilesFindProcess(process, false);
    if (row == nullptr)
    {
        ctxt.SetTheResultToStaticCString("process is not open for read");
        return;
    }
    uint32_t encoding = row->encoding;
    // For a text process the end-of-file sentinel stays a character of code 4 that is searched
    // for, so such a read normally ends when the process does or the time-out runs out.
    bool binary = encoding == kEncodingBinary;
    // In binary, reading until eof reads what is waiting now.
    if (binary && IsEof(sentinel)) sentinel = kRyEmptyString;
    double timeout = Seconds(max_wait, time_units);
    uint32_t status;
    RyValueRef value = nullptr;
    ReadUntilText(ctxt, row->input, true, encoding, sentinel, timeout, status, value);
    ReportResult(ctxt, value, status, !binary);
}
