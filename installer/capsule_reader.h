// The capsule: the application the executable carries (its stacks, a start-up script and a
// checksum), as one raw deflate stream of typed sections. The reader decompresses it as input
// arrives, cuts it into sections and hands each to a callback as a stream, with the MD5 of
// everything before the section's header so that a checksum section can be verified. While the
// input is incomplete, sections are buffered whole (up to 1 MiB); once the final input is there,
// section data streams straight from the decompressor, so a stack of any size is read without
// being held whole.
#pragma once

#include "foundation/api.h"

struct RyCapsuleReader;
// A read stream over one section's data, valid during the callback only.
struct RyCapsuleStream;

// `digest` is the MD5 of every decompressed byte before this section's header. Answers false
// to stop processing with failure.
typedef bool (*RyCapsuleSectionCallback)(void *context, const uint8_t digest[16], uint32_t type,
                                         uint32_t length, RyCapsuleStream *stream);

RY_API [[nodiscard]] bool RyCapsuleReaderCreate(RyCapsuleSectionCallback callback, void *context,
                                                RyCapsuleReader *&r_reader);
// Frees the reader and whatever input it still holds; a null reader is ignored.
RY_API void RyCapsuleReaderDestroy(RyCapsuleReader *reader);
// Queues the bytes, which stay the caller's and must outlive the reader's use of them.
RY_API [[nodiscard]] bool RyCapsuleReaderAddBytes(RyCapsuleReader *reader, const void *bytes,
                                                  uint32_t length, bool final);
// Queues the file at the UTF-8 path from the offset to its end; the reader closes it.
RY_API [[nodiscard]] bool RyCapsuleReaderAddFile(RyCapsuleReader *reader, const char *path,
                                                 uint64_t offset, bool final);
// Dispatches every section the input allows. True when all input so far was used or more is
// awaited; with the final input, also false when it ends inside a section or leaves compressed
// bytes unused.
RY_API [[nodiscard]] bool RyCapsuleReaderProcess(RyCapsuleReader *reader);

// Reads exactly count bytes; more than the section has left fails and reads nothing.
RY_API [[nodiscard]] bool RyCapsuleStreamRead(RyCapsuleStream *stream, void *r_buffer,
                                              uint32_t count);
RY_API uint32_t RyCapsuleStreamTell(RyCapsuleStream *stream);
// Moves forwards within the section, never backwards.
RY_API [[nodiscard]] bool RyCapsuleStreamSeek(RyCapsuleStream *stream, uint32_t position);
// Goes back one byte, once, so that the next read returns the last byte again.
RY_API [[nodiscard]] bool RyCapsuleStreamStepBack(RyCapsuleStream *stream);

// The capsule input an executable's section holds after its length field (which counts
// itself, must be at least 17 and must fit the section), or, with the length's top bit set,
// that the capsule lies in the file beside the executable.
RY_API [[nodiscard]] bool RyCapsuleSectionGetInput(const uint8_t *section, uint32_t section_size,
                                                   bool &r_in_file, const uint8_t *&r_bytes,
                                                   uint32_t &r_size);
