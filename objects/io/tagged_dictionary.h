// The tagged dictionary: byte strings under four-character keys, kept as a "QDCT" blob (the
// form in which the printing code stores printer settings). The blob is outside input: every
// length is checked against the bytes that are there, and the Adler-32 checksum must match.
#pragma once

#include <cstdint>

#include "objects/utilities/legacy_string.h"

// A four-character code as a number: 'NMEA' is 0x4E4D4541.
constexpr uint32_t RyFourCharCode(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

struct RyTaggedDictionaryEntry;

struct RyTaggedDictionary
{
    RyTaggedDictionaryEntry *entries = nullptr;

    void Init() { entries = nullptr; }
    // Frees every entry and its bytes.
    void Clear();
    // Replaces the bytes of the entry with the key, or puts a new entry first; false when
    // memory is short.
    [[nodiscard]] bool Store(uint32_t key, RyLegacyString bytes);
    // The bytes stay the dictionary's.
    bool Fetch(uint32_t key, RyLegacyString &r_bytes) const;
    // Reads a "QDCT" blob; false for a blob that is short, mislabelled, of the wrong total,
    // with a changed checksum or with an entry that passes its end. Entries stored before a
    // failure stay.
    [[nodiscard]] bool Unpickle(const uint8_t *bytes, uint32_t size);
    // Writes the entries from the head of the list into a new block (foundation allocator).
    [[nodiscard]] bool Pickle(uint8_t *&r_bytes, uint32_t &r_size) const;
};

// The printer settings' keys.
constexpr uint32_t kRyTaggedKeyPrinterName = RyFourCharCode("NMEA");
constexpr uint32_t kRyTaggedKeyDeviceSettings = RyFourCharCode("W32A");
