// Arrays as bytes, for scripts that keep or send them: the first byte tells the form, so data
// made by older engines, in the object streams' nested form, still decodes. The bytes come
// from anywhere; the readers below them check every length against what is left.
#include <cstdlib>

#include "exec/interface/interface.h"
#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/handle.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"

namespace
{

// Turns arrays into bytes and back through in-memory handles. The encoder picks one of two written
// forms by version number, writes the form byte and then the array, and takes the handle's buffer
// as its result. The decoder looks at the first byte to choose a reader, which starts at the front
// of the data and so meets that byte again before the array. A write or read that fails ends in
// the status of the context, with the error reset.
enum : uint8_t
{
    kFormatEmpty = 2,
    kFormatObjectStream = 5,
    kFormatTagged = 6,
};

constexpr uint32_t kTaggedFormatVersion = 7000;

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// Closes the handle however the encoding ends.
class HandleCloser
{
  public:
    explicit HandleCloser(RyIOHandle *handle) : m_handle(handle) {}
    ~HandleCloser()
    {
        if (m_handle != nullptr) RyIOHandleClose(m_handle);
    }
    HandleCloser(const HandleCloser &) = delete;
    HandleCloser &operator=(const HandleCloser &) = delete;
    // Leaves null behind, so the destructor does nothing and the handle is not closed a second
    // time when the encoder passes it to the call that closes it.
    RyIOHandle *Release()
    {
        RyIOHandle *handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

  private:
    RyIOHandle *m_handle;
};

RyIOStatus WriteObjectStreamForm(RyArrayRef array, RyIOHandle *handle)
{
    RyObjectOutputStream stream(handle);
    RyIOStatus status = stream.WriteUInt8(kFormatObjectStream);
    if (status == kRyIOStatusNormal) status = RyUtilArraySaveToObjectStream(array, false, stream);
    // The flush counts as part of the write: its status is returned, so bytes that fail to leave
    // the stream fail the encoding.
    if (status == kRyIOStatusNormal) status = stream.Flush();
    return status;
}

// The stream begins at the handle's first byte, so size covers the form byte too. That byte is
// read only to step past it, the choice of form being already made.
RyIOStatus ReadObjectStreamForm(RyIOHandle *handle, uint32_t size, RyArrayRef array)
{
    RyObjectInputStream stream(handle, size, true);
    uint8_t format = 0;
    RyIOStatus status = stream.ReadUInt8(&format);
    if (status == kRyIOStatusNormal) status = RyUtilArrayLoadFromObjectStream(array, stream);
    return status;
}

} // namespace

void RyExecArrays::EvalArrayEncode(RyExecContext &context, RyArrayRef array, RyStringRef version,
                                   RyDataRef &r_data)
{
    uint32_t number = kTaggedFormatVersion;
    if (version != nullptr)
    {
        RyExecInterface::StackFileVersionParse(context, version, number);
        if (context.HasError()) return;
    }
    RyIOHandle *opened = nullptr;
    if (!RyIOHandleCreateMemory(opened)) return Failed(context);
    HandleCloser handle(opened);
    RyIOStatus status;
    // No version, or a number of 7000 or more, gives byte 6; 6999 gives byte 5.
    if (number >= kTaggedFormatVersion)
    {
        status = RyIOWriteUInt8(kFormatTagged, opened);
        if (status == kRyIOStatusNormal) status = RyIOWriteValue(RyValueOf(array), opened);
    }
    else
        status = WriteObjectStreamForm(array, opened);
    if (status != kRyIOStatusNormal) return Failed(context);
    void *bytes = nullptr;
    uint32_t size = 0;
    if (RyIOHandleCloseTakingBuffer32(handle.Release(), bytes, size) != kRyIOStatusNormal)
        return Failed(context);
    // The buffer changes hands only on success; after a failure it still belongs here and has to
    // be freed.
    if (!RyDataCreateWithBytesAndRelease(bytes, size, r_data))
    {
        std::free(bytes);
        Failed(context);
    }
}

void RyExecArrays::EvalArrayDecode(RyExecContext &context, RyDataRef data, RyArrayRef &r_array)
{
    uint32_t size = RyDataGetLength(data);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    if (size == 0) return Failed(context);
    if (bytes[0] == kFormatEmpty)
    {
        r_array = RyValueRetain(kRyEmptyArray);
        return;
    }
    RyIOHandle *opened = nullptr;
    if (!RyIOHandleCreateWithData(bytes, size, opened)) return Failed(context);
    HandleCloser handle(opened);
    if (bytes[0] > kFormatObjectStream)
    {
        uint8_t format = 0;
        RyOwned<RyValue> value;
        if (RyIOReadUInt8(format, opened) != kRyIOStatusNormal ||
            RyIOReadValue(value.out(), opened) != kRyIOStatusNormal || !RyValueIsArray(value))
            return Failed(context);
        // The owner drops its reference on return, so the result needs one of its own.
        r_array = RyValueRetain(RyValueAs<RyArray>(value));
        return;
    }
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out()) ||
        ReadObjectStreamForm(opened, size, array) != kRyIOStatusNormal)
        return Failed(context);
    // Set only after the whole load succeeded; a partly filled array is released by its owner.
    r_array = array.take();
}
