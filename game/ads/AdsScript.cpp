/*
 * Forwards a request for an ad to the shared facility, ignoring the moment it is given, and
 * compares package lists by length alone.
 */
#include "game/ads/AdsScript.h"

#include "game/ads/AdsFacility.h"

namespace Korvane::Crellune::Utility {

void AdsScript::ShowAdvertisment(AdScriptPackage::AdEvent::Event) {
    AdsFacility::Instance().ShowInterstitial();
}

bool AdsScript::NeedsToResetPackagesList(const std::vector<AdScriptPackage::Package>& adPackageEnum,
                                         const std::vector<AdScriptPackage>& adPackages) {
    return adPackageEnum.size() != adPackages.size();
}

} // namespace Korvane::Crellune::Utility
