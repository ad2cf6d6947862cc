/*
 * Keeps the app's one advertising facility in a file-local slot, with a facility that only logs as
 * the fallback.
 */
#include "game/ads/AdsFacility.h"

#include "engine/core/Log.h"
#include "game/utility/HostSlot.h"

namespace Korvane::Crellune::Utility {

namespace {
HostSlot<AdsFacility> slot;
} // namespace

AdsFacility& AdsFacility::Instance() {
    // Built on the first call and kept until exit, so callers can go on using the reference when
    // nothing is installed.
    static DesktopAdsFacility desktop;
    return slot.Get(desktop);
}

AdsFacility* AdsFacility::Install(AdsFacility* facility) { return slot.Install(facility); }

void DesktopAdsFacility::Initialize() { Engine::Debug::Log("Ads: initialise"); }

void DesktopAdsFacility::HideBanner() { Engine::Debug::Log("Ads: hide banner"); }

void DesktopAdsFacility::ShowInterstitial(std::function<void()> onClosed) {
    (void)onClosed; // no advertisement is shown, so nothing ever closes
    Engine::Debug::Log("Ads: show interstitial");
}

} // namespace Korvane::Crellune::Utility
