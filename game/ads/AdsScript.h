// AdsScript: the event-keyed entry point to advertising. ShowAdvertisment asks the facility for
// an interstitial whatever the moment; the per-network operations are empty (the settings in
// `adPackages` are carried, not consulted). Nothing in the app calls it.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/ads/AdScriptPackage.h"

namespace Korvane::Crellune::Utility {

class AdsScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(AdsScript)
public:
    std::vector<AdScriptPackage> adPackages;

    void ShowAdvertisment(AdScriptPackage::AdEvent::Event evt);
    void Init() {}
    void Build() {}
    void BuildAdPackages() {}
    void HideAdvertisment() {}
    void AdMobAdvertisment() {}
    void ChartBoostAdvertisment() {}
    void NativeNetworkAdvertisment() {}

    static bool NeedsToResetPackagesList(const std::vector<AdScriptPackage::Package>& adPackageEnum,
                                         const std::vector<AdScriptPackage>& adPackages);
};

} // namespace Korvane::Crellune::Utility
