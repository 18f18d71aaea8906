// Object motions: the move command glides an object's centre along a path of points, a segment
// at a time, at a speed that makes the whole path take the given duration. The wait advances
// them at most once per sync interval; pausing shifts every motion's clock, so motions go on
// where they stopped.
#include <cmath>
#include <new>
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/run_state.h"

namespace
{

// The segment runs from path[segment] to path[segment + 1], so the index may be at most
// path.size() - 2.
double SegmentLength(const RyObjectMotion &motion, uint16_t segment)
{
    double dx = double(motion.path[segment + 1].x) - motion.path[segment].x;
    double dy = double(motion.path[segment + 1].y) - motion.path[segment].y;
    return std::sqrt(dx * dx + dy * dy);
}

// The top-left position that puts the object's centre on the point.
void TopLeftAt(const RyObject &object, RyPoint point, int16_t &r_x, int16_t &r_y)
{
    const RyRectangle &rect = object.GetRect();
    r_x = int16_t(point.x - rect.width / 2);
    r_y = int16_t(point.y - rect.height / 2);
}

// Moves the object keeping its size; the object redraws or tells its window itself.
void MoveTo(RyObject &object, int16_t x, int16_t y)
{
    RyRectangle rect = object.GetRect();
    rect.x = x;
    rect.y = y;
    object.SetRect(rect);
}

// Caches the current segment's direction and its end position. HandleMoves interpolates with dx
// and dy and compares the object's position with the target, so this must run again whenever
// motion.segment changes.
void StartSegment(RyObjectMotion &motion, const RyObject &object)
{
    const RyPoint &from = motion.path[motion.segment];
    const RyPoint &to = motion.path[motion.segment + 1];
    motion.dx = double(to.x) - from.x;
    motion.dy = double(to.y) - from.y;
    TopLeftAt(object, to, motion.target_x, motion.target_y);
}

} // namespace

// The motions form a circular list, so the walk ends when the next one is the head again. Handles
// are compared by identity, and AddMove keeps at most one motion per target.
RyObjectMotion *RyScreenContext::FindMotion(RyObjectHandle *target) const
{
    for (RyObjectMotion *motion = m_motions; motion != nullptr; motion = motion->next)
    {
        if (motion->target == target) return motion;
        if (motion->next == m_motions) break;
    }
    return nullptr;
}

// Takes the motion out of the ring without freeing it: the caller still has to release its target
// handle and delete it. A motion that links to itself is the last one, and the list becomes empty.
void RyScreenContext::UnlinkMotion(RyObjectMotion *motion)
{
    if (motion->next == motion)
        m_motions = nullptr;
    else
    {
        motion->previous->next = motion->next;
        motion->next->previous = motion->previous;
        if (m_motions == motion) m_motions = motion->next;
    }
    motion->next = motion->previous = motion;
}

// A duration of 0 asks for the default speed, and the time this gives is written back to
// x_duration. A missing object or a path of fewer than two points counts as success and starts
// nothing.
bool RyScreenContext::AddMove(RyObjectHandle *target, const RyPoint *path, uint16_t count,
                              double &x_duration, bool silent)
{
    RyObject *object = RyObjectHandle::Get(target);
    if (object == nullptr || count < 2) return true;
    // A new move replaces the object's running one where it stands, without a "moveStopped".
    StopMove(target, false);
    RyObjectMotion *motion = new (std::nothrow) RyObjectMotion{};
    if (motion == nullptr) return RyErrorThrowOutOfMemory();
    try
    {
        motion->path.assign(path, path + count);
    }
    catch (const std::bad_alloc &)
    {
        // The target is not retained yet, so the motion alone is freed.
        delete motion;
        return RyErrorThrowOutOfMemory();
    }
    motion->target = RyObjectHandle::Retain(target);
    motion->silent = silent;
    StartSegment(*motion, *object);
    double length = 0;
    // For the points (0,0), (30,40) and (30,90) the lengths are 50 + 50 = 100. With a duration of
    // 2 the speed is 50 and each segment takes 1 second.
    for (uint16_t segment = 0; segment + 1 < count; segment++)
        length += SegmentLength(*motion, segment);
    if (x_duration != 0)
        motion->speed = length / x_duration;
    else
    {
        motion->speed = RyMoveSpeed != 0 ? RyMoveSpeed : 1;
        x_duration = length / motion->speed;
    }
    // A path of one repeated point has no speed from its duration; it is done at once.
    if (motion->speed <= 0) motion->speed = 1;
    motion->segment_duration = SegmentLength(*motion, 0) / motion->speed;
    int16_t x, y;
    TopLeftAt(*object, path[0], x, y);
    if (object->GetRect().x != x || object->GetRect().y != y) MoveTo(*object, x, y);
    // While motions are paused the clock stands at m_pause_start. SetLockMoves later adds the time
    // since then, so the motion starts in full at the resume.
    motion->segment_start = m_motions_paused ? m_pause_start : RyScreenGetCurrentTime();
    if (m_motions == nullptr)
    {
        motion->next = motion->previous = motion;
        m_motions = motion;
    }
    else
    {
        // Linking before the head puts the motion last, which keeps the ring in order of adding.
        motion->next = m_motions;
        motion->previous = m_motions->previous;
        m_motions->previous->next = motion;
        m_motions->previous = motion;
    }
    return true;
}

// Ends the motion without sending "moveStopped". With jump_to_end the object goes to the path's
// last point, not merely to the end of the current segment.
void RyScreenContext::StopMove(RyObjectHandle *target, bool jump_to_end)
{
    RyObjectMotion *motion = FindMotion(target);
    if (motion == nullptr) return;
    UnlinkMotion(motion);
    if (RyObject *object = RyObjectHandle::Get(target); object != nullptr && jump_to_end)
    {
        int16_t x, y;
        TopLeftAt(*object, motion->path.back(), x, y);
        MoveTo(*object, x, y);
    }
    RyObjectHandle::Release(motion->target);
    delete motion;
}

void RyScreenContext::HandleMoves(double now, double &x_next)
{
    // x_next stays as it is, so paused motions do not wake the wait.
    if (m_motions_paused) return;
    x_next = now + RySyncRate / 1000.0;
    bool moved = false;
    // "moveStopped" goes out after the walk: its handler may start or stop motions.
    std::vector<RyObjectHandle *> stopped;
    RyObjectMotion *motion = m_motions;
    while (motion != nullptr)
    {
        // The list may lose this motion below; the walk ends after the last one.
        RyObjectMotion *next = motion->next != m_motions ? motion->next : nullptr;
        RyObject *object = RyObjectHandle::Get(motion->target);
        if (object == nullptr)
        {
            UnlinkMotion(motion);
            RyObjectHandle::Release(motion->target);
            delete motion;
            motion = next;
            continue;
        }
        double end = motion->segment_start + motion->segment_duration;
        const RyRectangle &rect = object->GetRect();
        // Reaching the target pixel ends a segment even before its time. Positions are truncated,
        // so a centre going from 100 to 50 with a width of 20 is at 40.5, stored as 40, the
        // target, at 99% of the way.
        bool finished = now >= end || (rect.x == motion->target_x && rect.y == motion->target_y);
        int16_t x, y;
        double overshoot = 0;
        if (finished)
        {
            x = motion->target_x;
            y = motion->target_y;
            // Negative when the target was reached early; the next segment is then given the time
            // left over.
            overshoot = now - end;
        }
        else
        {
            // Here now is before the segment's end, so a segment of zero duration does not reach
            // this division.
            double fraction = (now - motion->segment_start) / motion->segment_duration;
            const RyPoint &from = motion->path[motion->segment];
            x = int16_t(from.x + motion->dx * fraction - rect.width / 2);
            y = int16_t(from.y + motion->dy * fraction - rect.height / 2);
        }
        if (x != rect.x || y != rect.y)
        {
            MoveTo(*object, x, y);
            moved = true;
        }
        // Three points give 1. AddMove's minimum of two points keeps the subtraction from
        // wrapping.
        uint16_t last_segment = uint16_t(motion->path.size() - 2);
        if (finished && motion->segment < last_segment)
        {
            // Carries the time error into the next segment so the whole path keeps its schedule.
            // With a segment due at 1.0 handled at 1.2 and a next one of 1 second, overshoot goes
            // from 0.2 to -0.8, and the segment gets 0.8 seconds and still ends at 2.0. Segments
            // whose whole time has already passed are skipped. If even the last has passed, its
            // duration is negative and the next pass finishes it.
            do
            {
                motion->segment++;
                motion->segment_duration = SegmentLength(*motion, motion->segment) / motion->speed;
                overshoot -= motion->segment_duration;
            } while (overshoot > 0 && motion->segment < last_segment);
            StartSegment(*motion, *object);
            motion->segment_duration = -overshoot;
            motion->segment_start = now;
        }
        else if (finished)
        {
            UnlinkMotion(motion);
            if (!motion->silent) try
                {
                    // The vector holds its own reference, since the motion's is released just
                    // below.
                    stopped.push_back(RyObjectHandle::Retain(motion->target));
                }
                catch (const std::bad_alloc &)
                {
                    RyObjectHandle::Release(motion->target);
                }
            RyObjectHandle::Release(motion->target);
            delete motion;
        }
        motion = next;
    }
    // One screen update after the walk covers all the objects moved in this pass.
    if (moved && (RyPendingActions & kRyPendingScreenUpdate) != 0)
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
    RyOwned<RyName> move_stopped;
    if (!stopped.empty() && !RyNameCreateWithNativeChars("moveStopped", 11, move_stopped.out()))
    {
        RyErrorReset();
        for (RyObjectHandle *target : stopped)
            RyObjectHandle::Release(target);
        return;
    }
    for (RyObjectHandle *target : stopped)
    {
        // With messages locked the message is queued instead of sent. An object that an earlier
        // handler deleted gets none, but its handle is still released.
        if (RyLockMessages)
        {
            if (!QueueMessage(target, move_stopped, nullptr, nullptr)) RyErrorReset();
        }
        else if (RyObject *object = RyObjectHandle::Get(target))
            object->Message(move_stopped, nullptr);
        RyObjectHandle::Release(target);
    }
}

void RyScreenContext::SetLockMoves(bool paused)
{
    // A second pause must not move m_pause_start, or the time already spent paused would be lost.
    if (paused == m_motions_paused) return;
    double now = RyScreenGetCurrentTime();
    if (!paused)
        for (RyObjectMotion *motion = m_motions; motion != nullptr;)
        {
            // A segment started at 10, paused at 12 and resumed at 15 now starts at 13, so it
            // still has 2 seconds behind it and does not jump.
            motion->segment_start += now - m_pause_start;
            motion = motion->next != m_motions ? motion->next : nullptr;
        }
    m_pause_start = now;
    m_motions_paused = paused;
}

// Gives one long id per line, the oldest motion first. Motions whose object is gone are left out
// here and freed by HandleMoves.
bool RyScreenContext::ListMoves(RyStringRef &r_text)
{
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    for (RyObjectMotion *motion = m_motions; motion != nullptr;)
    {
        if (RyObject *object = RyObjectHandle::Get(motion->target))
        {
            RyOwned<RyString> id;
            if (!object->FormatNameProperty(kRyPropertyLongId, 0, id.out()) ||
                !RyListAppend(lines, RyValueOf(id.get())))
                return false;
        }
        motion = motion->next != m_motions ? motion->next : nullptr;
    }
    return RyListCopyAsString(lines, r_text);
}
