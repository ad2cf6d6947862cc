// Scheduler: the routines and delayed calls of every behaviour, resumed by the frame loop.
// Routines waiting for the next frame or for seconds resume after Update; those waiting for the
// end of the frame resume after rendering. A routine whose behaviour is gone, or whose object is
// inactive, ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Korvane::Engine {

class Behaviour;

class Scheduler {
public:
    static Scheduler* Current();
    Scheduler();
    ~Scheduler();

    int Start(Behaviour* owner, Routine routine);
    void Stop(Behaviour* owner, int id);
    void StopAll(Behaviour* owner);
    void Invoke(Behaviour* owner, const std::string& name, float seconds);
    void CancelInvoke(Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

    void RunFrameRoutines(); // after Update
    void RunInvokes();       // after Update
    void RunEndOfFrame();    // after rendering
    // Game seconds until the first delayed call or routine waiting seconds is due (0 when one is
    // due now); +infinity when there is none. An idle loop may sleep this long.
    float SecondsToNextTimer() const;
    size_t RoutineCount() const { return routines.size(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        int id;
        Routine routine;
        int readyFrame = 0; // resume no earlier than this frame
        float readyTime = 0;
    };
    struct PendingCall {
        Ref<Behaviour> owner;
        std::string name;
        float at;
    };
    void Park(Entry& e);
    bool OwnerRunnable(const Entry& e) const;
    void Resume(Entry& e);
    void Sweep();

    std::vector<Entry> routines;
    std::vector<PendingCall> calls;
    int nextId = 1;
};

} // namespace Korvane::Engine
