// The commands that play, prepare and record sound and video.
#pragma once

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// "play" and "prepare": an audio clip, a video clip or a player by name or id, an action on the
// video that plays, or (prepare only) an image or image file decoded ahead of use.
class RyPlayStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // Where a clip is looked for (46 card, 45 background) and how it is named (28 by name, 27
    // by id).
    uint32_t owner_kind = 46;
    uint32_t clip_by = 28;
    bool prepare = false;

  private:
    RyParseStatus ParseClip(RyTokenScanner &scanner);
    // 0 play, 2 step back, 3 step forward, 6 pause, 8 resume, 10 stop.
    uint32_t VideoAction() const;
    void ExecImage(RyExecContext &context);
    void ExecClip(RyExecContext &context);

    RyExpressionSlot m_clip;
    // Parsed and never evaluated: audio clips play at their own tempo and notes.
    RyExpressionSlot m_tempo;
    RyExpressionSlot m_notes;
    RyExpressionSlot m_at;
    RyExpressionSlot m_options;
    RyChunkSlot m_object;
    bool m_audio = false;
    bool m_video = false;
    bool m_player = false;
    bool m_pause = false;
    bool m_resume = false;
    bool m_step_forward = false;
    bool m_step_back = false;
    bool m_looping = false;
    bool m_stop = false;
    bool m_image_object = false;
    bool m_image_file = false;
};

// "record pause", "record resume", "record" ["sound"] ["file"] path.
class RyRecordStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_file;
    bool m_pause = false;
};
