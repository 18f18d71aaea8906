// Writes capsules: the sections the reader cuts the decompressed bytes into, the checksum over
// what precedes it, raw deflate with the zero tail the reader holds back, and the section
// layout with its length field. The installer builder makes its capsules with it, and the tests
// and fuzz seeds theirs. It is a tool, not engine code: it reports running out of memory by
// throwing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum RyCapsuleSectionType : uint32_t
{
    kRyCapsuleSectionEnd = 0,
    kRyCapsuleSectionPrologue = 1,
    kRyCapsuleSectionChecksum = 2,
    kRyCapsuleSectionMainStack = 3,
    kRyCapsuleSectionMainScriptStack = 4,
    kRyCapsuleSectionAuxiliaryStack = 7,
    kRyCapsuleSectionAuxiliaryScriptStack = 8,
    kRyCapsuleSectionStartupScript = 10,
};

class RyCapsuleWriter
{
  public:
    // A header (extended when the type or the length needs it, or when asked), the data and
    // zero padding to a multiple of 4.
    void AddSection(uint32_t type, const std::string &data, bool extended = false);
    // The MD5 of every byte before this section's header; a wrong one has its first byte
    // changed.
    void AddChecksum(bool wrong = false);
    void AddEnd() { AddSection(kRyCapsuleSectionEnd, std::string()); }
    // Bytes as they stand, for capsules damaged on purpose.
    void AddRaw(const std::string &bytes);

    const std::vector<uint8_t> &Decompressed() const { return m_bytes; }
    // Raw deflate of the sections, followed by at least `tail` zero bytes and as many more as
    // make the length a multiple of 4.
    std::vector<uint8_t> Compress(int level = 9, uint32_t tail = 5) const;
    // The executable's section: the length counting itself, then the compressed capsule.
    static std::vector<uint8_t> MakeSection(const std::vector<uint8_t> &compressed);

  private:
    std::vector<uint8_t> m_bytes;
};
