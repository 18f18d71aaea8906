#include "statements/commands/media_statements.h"

#include <initializer_list>

#include "exec/interface/interface.h"
#include "exec/interface/multimedia.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// An expression parsed with its errors suppressed; on failure the scanner is back where it
// began and the slot is empty.
bool TryExpression(RyTokenScanner &scanner, RyExpressionSlot &r_slot)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    RyExpression *expression = nullptr;
    RyErrorLock++;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    RyErrorLock--;
    r_slot.reset(expression);
    if (status == kRyParseStatusNormal) return true;
    r_slot.reset();
    scanner.ReturnTo(start);
    return false;
}

// Sets the flag when one of the words follows; whether it did.
bool SkipFlag(RyTokenScanner &scanner, std::initializer_list<const char *> words, bool &x_flag)
{
    if (!RyStatementSkipWord(scanner, words)) return false;
    x_flag = true;
    return true;
}

// The clip reference kinds and the object kinds a clip is looked for in.
constexpr uint32_t kById = 27;
constexpr uint32_t kInBackground = 45;
constexpr uint32_t kInCard = 46;

} // namespace

RyParseStatus RyPlayStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (prepare && RyStatementSkipWord(scanner, {"image", "img"}))
    {
        if (RyStatementSkipWord(scanner, {"file"}))
        {
            m_image_file = true;
            return RyStatementParseExpression(scanner, m_clip, kRyParseErrorPlayClip);
        }
        (void)scanner.Backup();
        m_image_object = true;
        return RyStatementParseChunk(scanner, m_object, false, kRyParseErrorPlayObject);
    }
    if (RyStatementSkipWord(scanner, {"video"}))
    {
        m_video = true;
        return RyStatementParseExpression(scanner, m_clip, kRyParseErrorPlayClip);
    }
    // The action, kind and reference words, in any order: "play videoclip stop" is the stop
    // of the video, not a clip named "stop".
    for (bool more = true; more;)
    {
        more = false;
        if (RyStatementSkipWord(scanner, {"step"}))
        {
            m_video = more = true;
            m_step_forward = RyStatementSkipWord(scanner, {"forward"});
            m_step_back = RyStatementSkipWord(scanner, {"back"});
        }
        more |= SkipFlag(scanner, {"pause"}, m_pause);
        more |= SkipFlag(scanner, {"resume"}, m_resume);
        more |= SkipFlag(scanner, {"stop"}, m_stop);
        more |= SkipFlag(scanner, {"audioclip", "ac"}, m_audio);
        more |= SkipFlag(scanner, {"videoclip", "vc"}, m_video);
        more |= SkipFlag(scanner, {"player"}, m_player);
        if (RyStatementSkipWord(scanner, {"background", "bg", "bkgnd"}))
        {
            owner_kind = kInBackground;
            more = true;
        }
        else if (RyStatementSkipWord(scanner, {"card", "cd"}))
        {
            owner_kind = kInCard;
            more = true;
        }
        if (RyStatementSkipWord(scanner, {"id"}))
        {
            clip_by = kById;
            more = true;
        }
    }
    // "play stop" stops the sound that plays.
    if (m_stop && !m_video && !m_player) return kRyParseStatusNormal;
    if (!m_audio && !m_video && !m_player) m_audio = true;
    return ParseClip(scanner);
}

RyParseStatus RyPlayStatement::ParseClip(RyTokenScanner &scanner)
{
    (void)RyStatementSkipWord(scanner, {"url"});
    if (!TryExpression(scanner, m_clip))
    {
        if (m_step_forward || m_step_back || m_stop) return kRyParseStatusNormal;
        return RyStatementFail(scanner, kRyParseErrorPlayClip);
    }
    if (RyStatementSkipWord(scanner, {"of", "on"}) &&
        RyStatementParseChunk(scanner, m_object, false, kRyParseErrorPlayObject) !=
            kRyParseStatusNormal)
        return kRyParseStatusError;
    m_looping = RyStatementSkipWord(scanner, {"looping"});
    if (m_video)
    {
        if (RyStatementSkipWord(scanner, {"at"}) &&
            RyStatementParseExpression(scanner, m_at, kRyParseErrorPlayAt) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (RyStatementSkipWord(scanner, {"options"}) &&
            RyStatementParseExpression(scanner, m_options, kRyParseErrorPlayOptions) !=
                kRyParseStatusNormal)
            return kRyParseStatusError;
        return kRyParseStatusNormal;
    }
    if (m_audio)
    {
        if (RyStatementSkipWord(scanner, {"tempo"}) &&
            RyStatementParseExpression(scanner, m_tempo, kRyParseErrorPlayTempo) !=
                kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementAtEnd(scanner)) (void)TryExpression(scanner, m_notes);
    }
    return kRyParseStatusNormal;
}

uint32_t RyPlayStatement::VideoAction() const
{
    if (m_step_forward) return 3;
    if (m_step_back) return 2;
    if (m_pause) return 6;
    if (m_stop) return 10;
    if (m_resume) return 8;
    return 0;
}

void RyPlayStatement::Exec(RyExecContext &context)
{
    context.SetTheResultToEmpty();
    if (m_image_object || m_image_file) return ExecImage(context);
    if (m_clip != nullptr) return ExecClip(context);
    if (m_audio) return RyExecMultimedia::ExecStopPlaying(context);
    if (m_video) RyExecMultimedia::ExecPlayLastVideoClipAction(context, VideoAction());
}

void RyPlayStatement::ExecImage(RyExecContext &context)
{
    if (m_image_file)
    {
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_clip.get(), kRyExecErrorPlayOperand, path.out())) return;
        return RyExecInterface::ExecPrepareImageFile(context, path);
    }
    RyObjectPart image;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorPlayOperand, image)) return;
    if (image.object->GetType() != kRyTypeImage) return context.Throw(kRyExecErrorPlayOperand);
    RyExecInterface::ExecPrepareImage(context, image.object);
}

void RyPlayStatement::ExecClip(RyExecContext &context)
{
    RyObject *stack = nullptr;
    if (m_object != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorPlayOperand, found))
            return;
        if (found.object->GetType() != kRyTypeStack) return context.Throw(kRyExecErrorPlayOperand);
        stack = found.object;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_clip.get(), kRyExecErrorPlayOperand, name.out())) return;
    if (m_player)
    {
        uint32_t action = m_pause          ? 6
                          : m_step_forward ? 3
                          : m_step_back    ? 2
                          : m_stop         ? 10
                          : m_resume       ? 8
                                           : 0;
        return RyExecMultimedia::ExecPlayPlayer(context, stack, clip_by, name, owner_kind, action);
    }
    if (m_video && VideoAction() != 0)
        return RyExecMultimedia::ExecPlayVideoClipAction(context, stack, clip_by, name,
                                                         VideoAction());
    if (m_video)
    {
        RyPoint at;
        bool has_at = m_at != nullptr;
        if (has_at && !context.EvalExprAsPoint(m_at.get(), kRyExecErrorPlayAt, at)) return;
        RyOwned<RyString> options;
        if (!context.EvalOptionalExprAsString(m_options.get(), kRyEmptyString,
                                              kRyExecErrorPlayOptions, options.out()))
            return;
        auto play =
            prepare ? RyExecMultimedia::ExecPrepareVideoClip : RyExecMultimedia::ExecPlayVideoClip;
        return play(context, stack, clip_by, name, m_looping, has_at ? &at : nullptr, options);
    }
    RyExecMultimedia::ExecPlayAudioClip(context, stack, clip_by, name, m_looping);
}

RyParseStatus RyRecordStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"pause"}))
    {
        m_pause = true;
        return kRyParseStatusNormal;
    }
    if (RyStatementSkipWord(scanner, {"resume"})) return kRyParseStatusNormal;
    (void)RyStatementSkipWord(scanner, {"sound"});
    (void)RyStatementSkipWord(scanner, {"file"});
    return RyStatementParseExpression(scanner, m_file, kRyParseErrorRecord);
}

void RyRecordStatement::Exec(RyExecContext &context)
{
    if (m_file == nullptr)
        return m_pause ? RyExecMultimedia::ExecRecordPause(context)
                       : RyExecMultimedia::ExecRecordResume(context);
    RyOwned<RyString> path;
    if (!context.EvalExprAsString(m_file.get(), kRyExecErrorRecordFile, path.out())) return;
    RyExecMultimedia::ExecRecordSound(context, path);
}
