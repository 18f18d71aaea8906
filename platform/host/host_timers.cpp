// The timers share one thread, started with the first timer, which sleeps until the earliest
// is due. The thread is stopped and joined when the process ends, before the lock and the list
// it uses go.
#include "platform/host/host_timers.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

struct Timer
{
    uint32_t id;
    HostTimerCallback callback;
    void *context;
};

class TimerThread
{
  public:
    ~TimerThread()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    uint32_t Start(uint32_t delay_ms, HostTimerCallback callback, void *context)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        try
        {
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
            if (++m_last_id == 0) m_last_id = 1;
            m_due.emplace(Clock::now() + std::chrono::milliseconds(delay_ms),
                          Timer{m_last_id, callback, context});
        }
        catch (const std::system_error &)
        {
            return 0;
        }
        catch (const std::bad_alloc &)
        {
            return 0;
        }
        m_changed.notify_all();
        return m_last_id;
    }

    bool Cancel(uint32_t id)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (auto entry = m_due.begin(); entry != m_due.end(); ++entry)
            if (entry->second.id == id)
            {
                m_due.erase(entry);
                return true;
            }
        // A callback under way still uses its context: whoever is about to free it waits.
        if (std::this_thread::get_id() != m_thread.get_id())
            m_changed.wait(hold, [&] { return m_running != id; });
        return false;
    }

  private:
    void Run()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_stopping)
        {
            if (m_due.empty())
            {
                m_changed.wait(hold);
                continue;
            }
            auto first = m_due.begin();
            if (Clock::now() < first->first)
            {
                // A copy: a cancel while this waits erases the entry, and the wait reads its
                // deadline again when it wakes.
                Clock::time_point due = first->first;
                m_changed.wait_until(hold, due);
                continue;
            }
            Timer timer = first->second;
            m_due.erase(first);
            m_running = timer.id;
            hold.unlock();
            timer.callback(timer.id, timer.context);
            hold.lock();
            m_running = 0;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::multimap<Clock::time_point, Timer> m_due;
    uint32_t m_last_id = 0;
    // The timer whose callback runs now, 0 between callbacks.
    uint32_t m_running = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

TimerThread s_timers;

} // namespace

uint32_t HostTimerStartOneShot(uint32_t delay_ms, HostTimerCallback callback, void *context)
{
    if (callback == nullptr) return 0;
    return s_timers.Start(delay_ms, callback, context);
}

bool HostTimerCancel(uint32_t id)
{
    return id != 0 && s_timers.Cancel(id);
}
