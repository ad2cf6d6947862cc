/*
 * Reconciles a settings list with the fixed table of moments: a length check decides whether to
 * wipe it, and a search by moment decides each append.
 */
#include "game/ads/AdScriptPackage.h"

#include <algorithm>

namespace Korvane::Crellune::Utility {

void AdScriptPackage::BuildAdEvents() {
    const std::vector<AdEvent::Event> events(AdEvent::kEvents.begin(), AdEvent::kEvents.end());
    // Three entries for three distinct moments come through unchanged, so a repeated call keeps
    // their settings; a list of two is emptied and comes back as three defaults.
    if (NeedsToResetAdEventsList(events, adEvents)) adEvents.clear();
    for (AdEvent::Event evt : events)
        if (!InAdEventsList(&adEvents, evt)) adEvents.push_back({evt, AdEvent::Type::BANNER, false});
}

bool AdScriptPackage::InAdEventsList(const std::vector<AdEvent>* adEvents, AdEvent::Event evt) {
    if (!adEvents) return false;
    return std::any_of(adEvents->begin(), adEvents->end(), [evt](const AdEvent& e) { return e.evt == evt; });
}

bool AdScriptPackage::NeedsToResetAdEventsList(const std::vector<AdEvent::Event>& eventsEnum,
                                               const std::vector<AdEvent>& adEvents) {
    return eventsEnum.size() != adEvents.size();
}

} // namespace Korvane::Crellune::Utility
