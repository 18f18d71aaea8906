/*
 * Script commands reach one process-wide payload through these functions, which turn each archive
 * call into texts in "the result" and values in "it". Opening maps a file or the executable's
 * section and sets the shared state once the archive over it has opened; the other commands first
 * check that state. Extraction and installation send progress messages while they run, and a
 * handler may then close the payload. A count of running uses therefore delays the real close
 * until the last one ends. Failures of the archive code arrive as pending errors, which are
 * cleared here once they are reported.
 */
#include "installer/payload_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "installer/install_files_internal.h"
#include "installer/payload_archive.h"
#include "installer/payload_patch.h"
#include "installer/payload_source.h"
#include "objects/object/object.h"
#include "script/exec_context.h"
#include "script/variable.h"

namespace
{

// The payload the scripts opened, process-wide.
struct RyPayloadState
{
    // Non-null from a successful open until the real close. It reads from the mapping's bytes, so
    // the two are set and dropped together.
    RyPayloadArchive *archive = nullptr;
    RyPayloadMapping *mapping = nullptr;
    // Extractions running now: a progress handler may run commands, and close, meanwhile.
    uint32_t extracting = 0;
    // Raised only while `extracting` is above zero. Whoever brings that count back to zero must
    // then call CloseNow, or the payload would stay mapped.
    bool close_pending = false;
};

RyPayloadState s_payload;

// Clears the pending error before setting the result, so that a failed command does not also
// surface as an execution error. Callers pass string literals.
void Report(RyExecContext &context, const char *text)
{
    RyErrorReset();
    context.SetTheResultToStaticCString(text);
}

// The archive goes first because it points into the mapping's bytes. Call it only when no
// extraction is running.
void CloseNow()
{
    RyPayloadArchiveClose(s_payload.archive);
    RyPayloadMappingRelease(s_payload.mapping);
    s_payload.archive = nullptr;
    s_payload.mapping = nullptr;
    s_payload.close_pending = false;
}

// A new UTF-8 copy of the string, freed with RyMemoryDeallocate.
bool Utf8Of(RyStringRef string, char *&r_chars)
{
    return RyStringConvertToUTF8String(string, r_chars);
}

// The failure followed by the reason the pending error gives ("could not open payload: payload
// holds too many items"), so that a user learns why an archive was refused.
void ReportWithReason(RyExecContext &context, const char *text)
{
    std::string message = text;
    RyErrorRef caught = nullptr;
    if (RyErrorCatch(caught))
    {
        // Catching hands the error over to this function, and the owner releases it at the end of
        // the block.
        RyOwned<RyError> error(caught);
        char *reason = nullptr;
        if (Utf8Of(RyErrorGetMessage(error), reason)) message += std::string(": ") + reason;
        RyMemoryDeallocate(reason);
    }
    RyErrorReset();
    context.SetTheResultToCString(message.c_str());
}

// What DeliverPiece needs between pieces, passed through the callback's untyped context pointer.
// The target is a handle and not an object pointer, because a progress handler may delete the
// object before the next piece.
struct Extraction
{
    RyStringRef item;
    RyObjectPartHandle target;
    std::string bytes;
    bool into_it;
};

// A count of bytes as a number: a whole one up to 4 GiB, a real one past it, which holds every
// size a file can have exactly.
bool MakeCount(uint64_t count, RyOwned<RyNumber> &r_number)
{
    // 4294967295 still becomes an unsigned integer; 4294967296 is the first count made as a real.
    // A double holds whole numbers exactly up to 2^53.
    if (count <= UINT32_MAX)
        return RyNumberCreateWithUnsignedInteger(uint32_t(count), r_number.out());
    return RyNumberCreateWithReal(double(count), r_number.out());
}

// Tells the message target, when it still exists, how far the item has come; what its handler
// does is its own business.
bool SendProgress(RyObjectPartHandle &x_target, RyStringRef item, uint64_t done, uint64_t total)
{
    uint32_t part = 0;
    RyObject *target = x_target.Resolve(part);
    // A vanished target is no failure: answering true lets the extraction run on without messages.
    if (target == nullptr) return true;
    RyOwned<RyName> message;
    RyOwned<RyNumber> done_number, size;
    if (!RyNameCreateWithNativeChars("payloadProgress", 15, message.out()) ||
        !MakeCount(done, done_number) || !MakeCount(total, size))
        return false;
    // Script code runs inside this call and may use the payload commands, so a caller must have
    // raised `extracting` beforehand. The status is dropped, so a failing handler does not stop
    // the extraction.
    static_cast<void>(target->MessageWithThreeValues(
        message, RyValueOf(item), RyValueOf(done_number.get()), RyValueOf(size.get())));
    return true;
}

// After each piece: keep the bytes for "it", then tell the target how far the item has come.
bool DeliverPiece(void *x_extraction, const void *bytes, uint32_t count, uint64_t offset,
                  uint64_t total)
{
    auto &extraction = *static_cast<Extraction *>(x_extraction);
    if (extraction.into_it)
    {
        try
        {
            // No C++ exception may leave through the decoder that calls this. Running out of
            // memory becomes a pending error and a false answer, which stops the decoding and
            // which RyPayloadExtractItem passes on as the reason.
            extraction.bytes.append(static_cast<const char *>(bytes), count);
        }
        catch (const std::bad_alloc &)
        {
            return RyErrorThrowOutOfMemory();
        }
    }
    // Progress counts the piece just delivered. A deflated item of 150000 bytes comes in pieces of
    // 65536, so the target hears 65536, 131072 and 150000.
    return SendProgress(extraction.target, extraction.item, offset + count, total);
}

// The items of "payload install", with their names and files as the list gives them.
struct Installation
{
    // `names` and `paths` own what `items` only points to, with the same index in all three.
    // Neither may grow or change once `items` is filled.
    std::vector<RyOwned<RyString>> names;
    std::vector<std::string> paths;
    std::vector<RyPayloadFileItem> items;
    RyObjectPartHandle target;
};

// Splits the list into its lines, each at its first tab; empty lines are skipped.
bool ReadInstallList(RyStringRef list, Installation &r_installation)
{
    uint32_t length = RyStringGetLength(list);
    std::u16string chars(length, u'\0');
    RyStringGetChars(list, RyRange{0, length}, chars.data());
    size_t start = 0;
    while (start < chars.size())
    {
        size_t end = chars.find(u'\n', start);
        if (end == std::u16string::npos) end = chars.size();
        if (end > start)
        {
            // Without a tab, `tab` equals `end`: the whole line is the name and the path is empty,
            // which extraction answers with "could not open file" if the item exists. The min
            // keeps the path's start inside the line. For "a", tab, "b", start is 0, tab 1 and end
            // 3, giving a name of one character and a path of one from index 2. Further tabs
            // belong to the path.
            size_t tab = size_t(std::find(chars.begin() + start, chars.begin() + end, u'\t') -
                                chars.begin());
            RyOwned<RyString> name, path;
            char *native = nullptr;
            bool made =
                RyStringCreateWithChars(chars.data() + start, uint32_t(tab - start), name.out()) &&
                RyStringCreateWithChars(chars.data() + std::min(tab + 1, end),
                                        uint32_t(end - std::min(tab + 1, end)), path.out()) &&
                Utf8Of(path, native);
            if (made) r_installation.paths.emplace_back(native);
            RyMemoryDeallocate(native);
            if (!made) return false;
            r_installation.names.push_back(std::move(name));
        }
        start = end + 1;
    }
    // The items are built only after all lines are read. Growing `paths` moves its strings, and a
    // short string keeps its characters inside itself, so a c_str() taken earlier could dangle.
    for (size_t k = 0; k < r_installation.names.size(); k++)
        r_installation.items.push_back({r_installation.names[k],
                                        r_installation.paths[k].c_str(),
                                        0,
                                        kRyPayloadFileFailed,
                                        {}});
    return true;
}

// The batch calls this on the calling thread, never on a decoder, so it may run script handlers.
// It cannot answer failure: a message that could not be made is forgotten and the other items go
// on.
void ReportInstalled(void *x_installation, uint32_t index)
{
    auto &installation = *static_cast<Installation *>(x_installation);
    const RyPayloadFileItem &item = installation.items[index];
    if (item.outcome != kRyPayloadFileWritten) return;
    if (!SendProgress(installation.target, item.name, item.size, item.size)) RyErrorReset();
}

// "it" for "payload install": per item its digest or why it failed.
std::string InstallAnswer(const Installation &installation, bool &r_all)
{
    std::string answer;
    // An empty list leaves this true, so installing nothing succeeds with an empty answer.
    r_all = true;
    for (const RyPayloadFileItem &item : installation.items)
    {
        // Every item adds at least a tab, so the answer is empty only before the first one and the
        // lines stay matched to the list.
        if (!answer.empty()) answer += '\n';
        switch (item.outcome)
        {
        case kRyPayloadFileWritten:
            answer += RyInstallHex(item.md5);
            answer += '\t';
            break;
        case kRyPayloadFileNotCreated:
            answer += "\tcould not open file";
            r_all = false;
            break;
        case kRyPayloadFileFailed:
        // This command gives the batch no stop flag, so items are not skipped here; the case keeps
        // the switch complete.
        case kRyPayloadFileSkipped:
            answer += "\textract failed";
            r_all = false;
            break;
        }
    }
    return answer;
}

} // namespace

bool RyInstallerPayloadIsOpen()
{
    // A payload waiting to close already counts as closed, so commands in a handler that closed it
    // answer "payload not open" although its memory is still there.
    return s_payload.archive != nullptr && !s_payload.close_pending;
}

void RyInstallerPayloadOpen(RyExecContext &context, RyStringRef path)
{
    if (s_payload.archive != nullptr)
    {
        // Opening again inside a progress handler keeps the payload in use.
        s_payload.close_pending = false;
        return;
    }
    RyPayloadMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    if (path != nullptr)
    {
        char *native = nullptr;
        bool mapped = Utf8Of(path, native) && RyPayloadMapFile(native, mapping, bytes, size);
        RyMemoryDeallocate(native);
        if (!mapped) return Report(context, "could not load paylod from file");
    }
    else
    {
        const uint8_t *section = nullptr;
        uint64_t section_size = 0;
        if (!RyPayloadFindSection(".payload", mapping, section, section_size) ||
            !RyPayloadSectionGetArchive(section, section_size, bytes, size))
        {
            // The section may have been mapped even though no archive was found in it, so the
            // mapping is released here too.
            RyPayloadMappingRelease(mapping);
            return Report(context, "could not find payload");
        }
    }
    RyPayloadArchive *archive = nullptr;
    if (!RyPayloadArchiveOpen(bytes, size, archive))
    {
        RyPayloadMappingRelease(mapping);
        return ReportWithReason(context, "could not open payload");
    }
    // The state is set only after both steps succeeded, so a failed open leaves the payload
    // closed.
    s_payload.archive = archive;
    s_payload.mapping = mapping;
    context.SetTheResultToEmpty();
}

void RyInstallerPayloadClose()
{
    if (s_payload.archive == nullptr) return;
    if (s_payload.extracting != 0)
        s_payload.close_pending = true;
    else
        CloseNow();
}

void RyInstallerPayloadList(RyExecContext &context)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    std::u16string names;
    // The lambda captures nothing, so it can serve as a plain callback; the joined names reach it
    // through the context pointer.
    auto append = [](void *x_names, RyStringRef name)
    {
        auto &joined = *static_cast<std::u16string *>(x_names);
        uint32_t length = RyStringGetLength(name);
        try
        {
            if (!joined.empty()) joined += u'\u0004';
            size_t at = joined.size();
            joined.resize(at + length);
            RyStringGetChars(name, RyRange{0, length}, joined.data() + at);
        }
        catch (const std::bad_alloc &)
        {
            return RyErrorThrowOutOfMemory();
        }
        return true;
    };
    RyOwned<RyString> list;
    if (!RyPayloadArchiveList(s_payload.archive, append, &names) ||
        !RyStringCreateWithChars(names.data(), uint32_t(names.size()), list.out()))
        return RyErrorReset();
    context.SetItToValue(RyValueOf(list.get()));
}

void RyInstallerPayloadDescribe(RyExecContext &context, RyStringRef item)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    RyPayloadItemDescription description;
    RyOwned<RyString> text;
    // The empty places keep fixed positions between the commas: the CRC, in decimal, is the second
    // item, the size the third and the compressed size the fifth. Sizes of 5 and 7 with a CRC of
    // 99 give ",99,5,,7,".
    if (!RyPayloadArchiveDescribe(s_payload.archive, item, description) ||
        !RyStringFormat(text.out(), ",%u,%llu,,%llu,", description.crc,
                        static_cast<unsigned long long>(description.uncompressed_size),
                        static_cast<unsigned long long>(description.compressed_size)))
        return Report(context, "describe failed");
    context.SetTheResultToEmpty();
    context.SetItToValue(RyValueOf(text.get()));
}

void RyInstallerPayloadExtract(RyExecContext &context, RyStringRef item, RyStringRef path)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    // Without a running handler there is no "it" to fill.
    if (context.GetItVariable() == nullptr) return Report(context, "extract failed");
    bool to_file = path != nullptr && !RyStringIsEmpty(path);
    // The target is taken once here, so all pieces go to the same object even if a handler changes
    // RyTarget.
    Extraction extraction{item, RyTarget, std::string(), !to_file};
    context.SetItToEmpty();
    char *native = nullptr;
    // This return comes before the count is raised; after that, every path must lower it again.
    if (to_file && !Utf8Of(path, native)) return Report(context, "could not open file");
    // The archive stays while a progress handler closes the payload; the close waits for this
    // extraction to end.
    s_payload.extracting++;
    // Stays true when extracting into "it", where no file can fail to open.
    bool opened = true;
    bool extracted =
        to_file ? RyPayloadArchiveExtractToObservedFile(s_payload.archive, item, native,
                                                        DeliverPiece, &extraction, opened)
                : RyPayloadArchiveExtract(s_payload.archive, item, DeliverPiece, &extraction);
    RyMemoryDeallocate(native);
    // A handler may start another extraction, taking the count from 1 to 2 and back; only the
    // outermost one reaches zero and closes. Nothing below touches the archive, and the collected
    // bytes are the extraction's own.
    if (--s_payload.extracting == 0 && s_payload.close_pending) CloseNow();
    // "it" is filled even after a failure, with the pieces that arrived. The checksum is compared
    // last, so on a mismatch all the bytes are there, and only the result tells that they are
    // wrong.
    if (!to_file)
    {
        RyOwned<RyString> bytes;
        if (RyStringCreateWithNativeChars(extraction.bytes.data(),
                                          uint32_t(extraction.bytes.size()), bytes.out()))
            context.SetItToValue(RyValueOf(bytes.get()));
        else
            extracted = false;
    }
    if (!opened) return Report(context, "could not open file");
    if (!extracted) return Report(context, "extract failed");
    context.SetTheResultToEmpty();
}

void RyInstallerPayloadInstall(RyExecContext &context, RyStringRef list)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    if (context.GetItVariable() == nullptr) return Report(context, "extract failed");
    context.SetItToEmpty();
    Installation installation;
    installation.target = RyTarget;
    std::string answer;
    bool all = false;
    // The list, the items and the answer live in standard containers, whose std::bad_alloc must
    // become a result and not leave the command.
    try
    {
        if (!ReadInstallList(list, installation)) return Report(context, "extract failed");
        // The archive stays while a progress handler closes the payload, as for one item.
        s_payload.extracting++;
        // False only when the batch could not be set up for lack of memory; a single item's
        // failure is in its outcome. The batch joins its threads before it returns, so closing
        // right after is possible.
        bool ran = RyPayloadArchiveExtractToFiles(s_payload.archive, installation.items.data(),
                                                  uint32_t(installation.items.size()),
                                                  ReportInstalled, &installation);
        if (--s_payload.extracting == 0 && s_payload.close_pending) CloseNow();
        if (!ran) return Report(context, "extract failed");
        answer = InstallAnswer(installation, all);
    }
    catch (const std::bad_alloc &)
    {
        return Report(context, "extract failed");
    }
    RyOwned<RyString> text;
    if (!RyStringCreateWithNativeChars(answer.data(), uint32_t(answer.size()), text.out()))
        return Report(context, "extract failed");
    // Set before `all` is looked at, so that a partly failed install still tells which items are
    // in place.
    context.SetItToValue(RyValueOf(text.get()));
    if (!all) return Report(context, "extract failed");
    context.SetTheResultToEmpty();
}

// Each non-null answer needs exactly one RyInstallerPayloadEndUse. After null there must be none,
// since the count was not raised.
RyPayloadArchive *RyInstallerPayloadBeginUse(RyExecContext &context)
{
    if (!RyInstallerPayloadIsOpen())
    {
        Report(context, "payload not open");
        return nullptr;
    }
    s_payload.extracting++;
    return s_payload.archive;
}

// May close the payload at once, so the pointer from RyInstallerPayloadBeginUse must not be used
// afterwards.
void RyInstallerPayloadEndUse()
{
    if (--s_payload.extracting == 0 && s_payload.close_pending) CloseNow();
}

bool RyInstallerPayloadSendProgress(RyObjectPartHandle &x_target, RyStringRef item, uint64_t done,
                                    uint64_t total)
{
    return SendProgress(x_target, item, done, total);
}

void RyInstallerPayloadPatch(RyExecContext &context, RyStringRef item, RyStringRef base,
                             RyStringRef path)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    char *native = nullptr;
    // A null path, a failed conversion and a failed patch all end in the same "patch failed", and
    // Report drops the detailed error. No progress callback is passed, so `extracting` is not
    // raised.
    bool patched = path != nullptr && Utf8Of(path, native) &&
                   RyPayloadArchivePatchToFile(s_payload.archive, item, base, native);
    RyMemoryDeallocate(native);
    if (!patched) return Report(context, "patch failed");
    context.SetTheResultToEmpty();
}
