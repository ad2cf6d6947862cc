#include "game/ads/AdsFacility.h"

#include "engine/core/Log.h"

namespace Korvane::Crellune::Utility {

namespace {
AdsFacility* installed = nullptr;
} // namespace

AdsFacility& AdsFacility::Instance() {
    static DesktopAdsFacility desktop;
    return installed ? *installed : desktop;
}

AdsFacility* AdsFacility::Install(AdsFacility* facility) {
    AdsFacility* previous = installed;
    installed = facility;
    return previous;
}

void DesktopAdsFacility::Initialize() { Engine::Debug::Log("Ads: initialise"); }

void DesktopAdsFacility::HideBanner() { Engine::Debug::Log("Ads: hide banner"); }

void DesktopAdsFacility::ShowInterstitial(std::function<void()> onClosed) {
    (void)onClosed; // no advertisement is shown, so nothing ever closes
    Engine::Debug::Log("Ads: show interstitial");
}

} // namespace Korvane::Crellune::Utility
