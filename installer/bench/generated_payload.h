// The payload the installer's benchmarks share: about 400 files of mixed text and noise, with
// sizes spread like an application's, zipped by `zip -6` when a benchmark program starts, and
// the two baselines every figure is set beside: `unzip -o -q` of the ZIP to files and zlib's
// raw inflate of every member in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RyGeneratedPayload
{
    std::string files; // the folder the ZIP was made from
    std::string zip;   // the ZIP's path
    std::string bytes; // the ZIP's bytes
    // Where each member's deflate data lies in `bytes`, and its sizes, from the central directory.
    struct Member
    {
        size_t data;
        uint32_t compressed;
        uint32_t uncompressed;
    };
    std::vector<Member> members;
    uint64_t total = 0; // the members' uncompressed bytes
};

// Writes the files, about `total_bytes` of them, into `folder`/files, zips them into
// `folder`/payload.zip and reads the ZIP back; stops the program when a step fails.
void RyGeneratedPayloadWrite(const std::string &folder, size_t total_bytes,
                             RyGeneratedPayload &payload);

// Unzips the payload's ZIP into `target` with `unzip -o -q`; stops the program when it fails.
void RyGeneratedPayloadUnzip(const RyGeneratedPayload &payload, const std::string &target);

// Inflates every member into a 64 KiB buffer with zlib; returns a sum of bytes seen, so that
// the work cannot be left out.
uint64_t RyGeneratedPayloadInflate(const RyGeneratedPayload &payload);
