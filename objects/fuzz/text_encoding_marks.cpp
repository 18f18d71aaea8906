// Byte-order marks of file text: the mark found is a prefix of the bytes, no longer than they
// are, and the same whether read from the bytes or through a memory handle.
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/io/handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint32_t mark;
    RyTextFileEncoding encoding = RyDetectTextEncodingOfBytes(data, size, mark);
    RY_FUZZ_CHECK(mark <= size && mark <= 4);
    RY_FUZZ_CHECK((mark == 0) == (encoding == kRyTextFileNative));
    RyIOHandle *handle;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data, size, handle));
    if (size > 1) RY_FUZZ_CHECK(RyIOHandleSeekSet(handle, 1) == kRyIOStatusNormal);
    uint32_t handle_mark;
    RY_FUZZ_CHECK(RyIOHandleDetectTextEncoding(handle, handle_mark) == encoding);
    RY_FUZZ_CHECK(handle_mark == mark);
    RY_FUZZ_CHECK(RyIOHandleTell(handle) == (size > 1 ? 1 : 0));
    RyIOHandleClose(handle);
    return 0;
}
