/*
 * Holds the process-wide picture host: Install swaps the pointer in slot, and Instance looks it up
 * on each call, so a newly installed host takes effect at the next PrintImage.
 */
#include "game/snapshot/PrintImageHost.h"

#include "engine/core/Log.h"
#include "game/utility/HostSlot.h"

namespace Korvane::Crellune::Utility {

namespace {
class NoPrintImageHost final : public PrintImageHost {
public:
    void PrintImage(const std::string&, const std::string& imageName) override {
        Engine::Debug::Log("PrintImage: no host to take " + imageName + "; the snapshot is not kept");
    }
};

HostSlot<PrintImageHost> slot;
} // namespace

PrintImageHost& PrintImageHost::Instance() {
    static NoPrintImageHost none;
    return slot.Get(none);
}

PrintImageHost* PrintImageHost::Install(PrintImageHost* host) { return slot.Install(host); }

} // namespace Korvane::Crellune::Utility
