#include "installer/payload_commands.h"

#include <string>

#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "installer/payload_archive.h"
#include "installer/payload_patch.h"
#include "installer/payload_source.h"
#include "objects/object.h"
#include "script/exec_context.h"
#include "script/variable.h"

namespace
{

// The payload the scripts opened, process-wide.
struct RyPayloadState
{
    RyPayloadArchive *archive = nullptr;
    RyPayloadMapping *mapping = nullptr;
    // Extractions running now: a progress handler may run commands, and close, meanwhile.
    uint32_t extracting = 0;
    bool close_pending = false;
};

RyPayloadState s_payload;

void Report(RyExecContext &context, const char *text)
{
    RyErrorReset();
    context.SetTheResultToStaticCString(text);
}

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

struct Extraction
{
    RyStringRef item;
    RyObjectPartHandle target;
    std::string bytes;
    bool into_it;
};

// After each piece: keep the bytes for "it", then tell the target how far the item has come.
bool DeliverPiece(void *x_extraction, const void *bytes, uint32_t count, uint32_t offset,
                  uint32_t total)
{
    auto &extraction = *static_cast<Extraction *>(x_extraction);
    if (extraction.into_it)
    {
        try
        {
            extraction.bytes.append(static_cast<const char *>(bytes), count);
        }
        catch (const std::bad_alloc &)
        {
            return RyErrorThrowOutOfMemory();
        }
    }
    uint32_t part = 0;
    RyObject *target = extraction.target.Resolve(part);
    if (target == nullptr) return true;
    RyOwned<RyName> message;
    RyOwned<RyNumber> done, size;
    if (!RyNameCreateWithNativeChars("payloadProgress", 15, message.out()) ||
        !RyNumberCreateWithUnsignedInteger(offset + count, done.out()) ||
        !RyNumberCreateWithUnsignedInteger(total, size.out()))
        return false;
    // What the handler does is its own business; the extraction goes on.
    static_cast<void>(target->MessageWithThreeValues(message, RyValueOf(extraction.item),
                                                     RyValueOf(done.get()), RyValueOf(size.get())));
    return true;
}

} // namespace

bool RyInstallerPayloadIsOpen()
{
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
    uint32_t size = 0;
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
        uint32_t section_size = 0;
        if (!RyPayloadFindSection(".payload", mapping, section, section_size) ||
            !RyPayloadSectionGetArchive(section, section_size, bytes, size))
        {
            RyPayloadMappingRelease(mapping);
            return Report(context, "could not find payload");
        }
    }
    RyPayloadArchive *archive = nullptr;
    if (!RyPayloadArchiveOpen(bytes, size, archive))
    {
        RyPayloadMappingRelease(mapping);
        return Report(context, "could not open payload");
    }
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
    if (!RyPayloadArchiveDescribe(s_payload.archive, item, description) ||
        !RyStringFormat(text.out(), ",%u,%u,,%u,", description.crc, description.uncompressed_size,
                        description.compressed_size))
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
    Extraction extraction{item, RyTarget, std::string(), !to_file};
    context.SetItToEmpty();
    char *native = nullptr;
    if (to_file && !Utf8Of(path, native)) return Report(context, "could not open file");
    // The archive stays while a progress handler closes the payload; the close waits for this
    // extraction to end.
    s_payload.extracting++;
    bool opened = true;
    bool extracted =
        to_file ? RyPayloadArchiveExtractToObservedFile(s_payload.archive, item, native,
                                                        DeliverPiece, &extraction, opened)
                : RyPayloadArchiveExtract(s_payload.archive, item, DeliverPiece, &extraction);
    RyMemoryDeallocate(native);
    if (--s_payload.extracting == 0 && s_payload.close_pending) CloseNow();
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

void RyInstallerPayloadPatch(RyExecContext &context, RyStringRef item, RyStringRef base,
                             RyStringRef path)
{
    if (!RyInstallerPayloadIsOpen()) return Report(context, "payload not open");
    char *native = nullptr;
    bool patched = path != nullptr && Utf8Of(path, native) &&
                   RyPayloadArchivePatchToFile(s_payload.archive, item, base, native);
    RyMemoryDeallocate(native);
    if (!patched) return Report(context, "patch failed");
    context.SetTheResultToEmpty();
}
