/*
 * Runs coroutines and delayed named calls on behalf of behaviours. Start runs a routine to its
 * first wait and stores it if unfinished; RunFrameRoutines and RunEndOfFrame resume it when that
 * wait is over, and Park stamps the next one. Delayed calls live in a separate list served by
 * RunInvokes. Stopping a routine only clears its entry's owner, and Sweep does the erasing after
 * each routine pass, so indices stay valid while routines run.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
Scheduler*& CurrentScheduler() {
    static Scheduler* s = nullptr;
    return s;
}
} // namespace

Scheduler* Scheduler::Current() { return CurrentScheduler(); }
Scheduler::Scheduler() { CurrentScheduler() = this; }
Scheduler::~Scheduler() {
    if (CurrentScheduler() == this) CurrentScheduler() = nullptr;
}

// Sets both deadlines whatever the wait is; the passes read only the one that applies. At frame 10
// and time 2.0, a 0.5 second wait gives frame 11 and time 2.5.
void Scheduler::Park(Entry& e) {
    e.readyFrame = Time::frameCount() + 1;
    e.readyTime = Time::time() + e.routine.WaitSeconds();
}

// Looks only at the object's active state, so disabling a behaviour does not end its routines.
bool Scheduler::OwnerRunnable(const Entry& e) const {
    Behaviour* b = e.owner.Get();
    return b && b->gameObject() && b->gameObject()->activeInHierarchy();
}

void Scheduler::Resume(Entry& e) {
    e.routine.Resume();
    if (!e.routine.Done()) Park(e);
}

int Scheduler::Start(Behaviour* owner, Routine routine) {
    if (!owner || !routine.Valid()) return 0;
    int id = nextId++;
    Entry e{owner, id, std::move(routine)};
    e.routine.Resume(); // run up to the first wait now
    // A routine that finishes without waiting is never stored, yet its caller still gets a valid
    // id.
    if (e.routine.Done()) return id;
    Park(e);
    routines.push_back(std::move(e));
    return id;
}

void Scheduler::Stop(Behaviour* owner, int id) {
    // The owner must match as well as the id, so one behaviour cannot stop another's routine.
    for (auto& e : routines)
        if (e.id == id && e.owner == owner) e.owner.Reset();
}

void Scheduler::StopAll(Behaviour* owner) {
    for (auto& e : routines)
        if (e.owner == owner) e.owner.Reset();
}

void Scheduler::Sweep() {
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const Entry& e) { return e.routine.Done() || !e.owner; }),
                   routines.end());
}

void Scheduler::RunFrameRoutines() {
    int frame = Time::frameCount();
    float now = Time::time();
    // Index loop over the routines present now: resumed code may start new ones.
    size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = routines[i];
        if (e.routine.Done() || !e.owner) continue;
        // Checked before the wait, so a routine whose object is inactive during this pass ends for
        // good and does not continue on reactivation.
        if (!OwnerRunnable(e)) {
            e.owner.Reset();
            continue;
        }
        RoutineWait w = e.routine.Wait();
        bool ready = (w == RoutineWait::NextFrame && frame >= e.readyFrame) ||
                     (w == RoutineWait::Seconds && now >= e.readyTime);
        if (!ready) continue;
        // Moved to a local because the resumed code may start routines, and growing the vector
        // would relocate the entry in mid-run.
        Routine r = std::move(e.routine);
        r.Resume();
        Entry& back = routines[i]; // the vector may have grown
        back.routine = std::move(r);
        if (!back.routine.Done()) Park(back);
    }
    Sweep();
}

void Scheduler::RunEndOfFrame() {
    // Entries added during the pass lie beyond this count, and each index is visited once, so a
    // routine waiting again for the end of the frame resumes in the next pass.
    size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = routines[i];
        if (e.routine.Done() || !e.owner || e.routine.Wait() != RoutineWait::EndOfFrame) continue;
        if (!OwnerRunnable(e)) {
            e.owner.Reset();
            continue;
        }
        Routine r = std::move(e.routine);
        r.Resume();
        Entry& back = routines[i];
        back.routine = std::move(r);
        if (!back.routine.Done()) Park(back);
    }
    Sweep();
}

float Scheduler::SecondsToNextTimer() const {
    float next = std::numeric_limits<float>::infinity();
    for (const Entry& e : routines)
        if (e.owner && !e.routine.Done() && e.routine.Wait() == RoutineWait::Seconds)
            next = std::min(next, e.readyTime);
    for (const PendingCall& c : calls)
        if (c.owner) next = std::min(next, c.at);
    return std::max(0.0f, next - Time::time());
}

void Scheduler::Invoke(Behaviour* owner, const std::string& name, float seconds) {
    // A negative delay counts as zero, and the call still waits for RunInvokes rather than
    // happening here.
    if (owner) calls.push_back({owner, name, Time::time() + std::max(0.0f, seconds)});
}

void Scheduler::CancelInvoke(Behaviour* owner, const std::string* name) {
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const PendingCall& c) { return c.owner == owner && (!name || c.name == *name); }),
                calls.end());
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& c : calls)
        if (c.owner.Get() == owner && c.name == name) return true;
    return false;
}

void Scheduler::RunInvokes() {
    float now = Time::time();
    // Due calls leave the list before any is delivered, so handlers can invoke or cancel without
    // upsetting the iteration. A call they add with no delay waits for the next run.
    std::vector<PendingCall> due;
    for (auto it = calls.begin(); it != calls.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    // Calls are delivered in the order they were requested, not by due time. If the behaviour is
    // gone, disabled or inactive now, its call is dropped rather than postponed.
    for (auto& c : due)
        if (Behaviour* b = c.owner.Get(); b && b->isActiveAndEnabled()) b->OnMessage(c.name, {});
}

} // namespace Korvane::Engine
