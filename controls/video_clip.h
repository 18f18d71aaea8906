// A video clip: the bytes of a movie file a stack keeps beside its cards, not a control, with a
// playback scale and an optional frame rate. The stack's video clip list owns it and gives it its
// id. It keeps its bytes, read whole from a movie file, writes them to a temporary file for a
// player and has its stack-file record (kind 21).
#pragma once

#include <cstdint>
#include <memory>

#include "objects/object/object.h"

// A frame rate is set, so the stack file keeps it.
constexpr uint32_t kRyVideoClipFlagFrameRate = 0x4000;
// A scale was set, so the stack file keeps it.
constexpr uint32_t kRyVideoClipFlagScale = 0x8000;
constexpr uint32_t kRyVideoClipFlagDontRefresh = 0x10000;

class RyVideoClip final : public RyObject
{
  public:
    // An empty clip at scale 1.
    RyVideoClip() = default;
    RyVideoClip(const RyVideoClip &) = delete;
    RyVideoClip &operator=(const RyVideoClip &) = delete;

    uint32_t GetType() const override { return kRyTypeVideoClip; }
    const char *GetTypeName() const override { return "videoclip"; }
    // Its refresh flag, frame rate, scale, size and text over the object's rows.
    const RyPropertyTable *GetPropertyTable() const override;
    bool Accept(RyObjectVisitor &visitor) override;
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    // After the kind byte, which the stack read. The byte count is checked against the bytes
    // the stream holds before the data is allocated.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

    uint32_t GetByteCount() const { return m_byte_count; }
    // The movie's bytes, null while there are none.
    const uint8_t *GetData() const { return m_data.get(); }
    double GetScale() const { return m_scale; }
    // Flags the scale to be saved. The record keeps it in 1/65535ths, truncated.
    void SetScale(double scale);
    // False while no frame rate is set.
    bool GetFrameRate(uint16_t &r_rate) const;
    // A rate, or none to clear it so the record leaves it out.
    void SetFrameRate(const uint16_t *rate);
    // The stream's remaining bytes become the data, not decoded, and the last part of the path
    // the name; false, the clip unchanged, when they cannot all be read or held (more than a
    // 32-bit count, or memory ran out).
    [[nodiscard]] bool Import(RyStringRef path, RyIOHandle *stream);
    // The data as a string of native characters; false when memory ran out.
    [[nodiscard]] bool GetText(RyStringRef &r_text) const;
    // The string's native characters become the data, with "?" for any character outside the
    // native set; false (the data unchanged) when memory ran out.
    [[nodiscard]] bool SetText(RyStringRef text);
    // Writes the data to a new temporary file made for it alone (a file or link already at
    // that name is left as it is) and hands out its path; false without data or when the
    // file cannot be made or written, and then no file is left behind.
    [[nodiscard]] bool WriteTempFile(RyStringRef &r_path) const;

  private:
    double m_scale = 1.0;
    uint16_t m_frame_rate = 0;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_byte_count = 0;
};

// Makes stack-file kind 21 read as a video clip.
void RyVideoClipRegisterKind();

// Writes movie bytes into a new file of the engine's own in the temporary folder, made for them
// alone (nothing already there is followed or overwritten), and hands out its path; false, with
// no file left, when it cannot be made or written. Its name carries this process's id. The first
// call of a process removes the leftovers first.
[[nodiscard]] bool RyVideoClipWriteMovieFile(const uint8_t *bytes, uint32_t count,
                                             RyStringRef &r_path);
// Deletes the movie files an engine that is no longer running left in the temporary folder.
void RyVideoClipRemoveLeftovers();
