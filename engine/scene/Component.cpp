/*
 * Forwards a component's questions to its owning GameObject, and a behaviour's timing and enabling
 * requests to the current World or Scheduler. Without an owner the getters fall back to null or a
 * fixed string. Without a scheduler, calls do nothing, and queries answer false or 0.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/World.h"

namespace Korvane::Engine {

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::GetName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return owner ? owner->name : empty;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return owner ? owner->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return owner && owner->tag == t; }

void Behaviour::SetEnabled(bool value) {
    // With a world, the change goes through it and the flag is not written here; otherwise the
    // flag is simply stored.
    if (World* w = World::Current())
        w->SetBehaviourEnabled(this, value);
    else
        enabledFlag = value;
}

bool Behaviour::isActiveAndEnabled() const { return enabledFlag && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::Invoke(const std::string& name, float seconds) {
    if (auto* s = Scheduler::Current()) s->Invoke(this, name, seconds);
}
void Behaviour::CancelInvoke(const std::string& name) {
    if (auto* s = Scheduler::Current()) s->CancelInvoke(this, &name);
}
void Behaviour::CancelInvoke() {
    // A null name matches every pending call of this behaviour.
    if (auto* s = Scheduler::Current()) s->CancelInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    auto* s = Scheduler::Current();
    return s && s->IsInvoking(this, name);
}
int Behaviour::StartCoroutine(Routine routine) {
    auto* s = Scheduler::Current();
    // 0 means nothing was started; the scheduler also returns it for an invalid routine.
    return s ? s->Start(this, std::move(routine)) : 0;
}
void Behaviour::StopCoroutine(int id) {
    if (auto* s = Scheduler::Current()) s->Stop(this, id);
}
void Behaviour::StopAllCoroutines() {
    if (auto* s = Scheduler::Current()) s->StopAll(this);
}

} // namespace Korvane::Engine
