// AdScriptPackage: the advertising settings of one ad network: whether it is used, and per
// moment of the app (the clear question opens, the album opens, the drawing scene opens) whether
// and which kind of advertisement may be shown. Nothing reads these settings to place an ad.
//
// BuildAdEvents brings `adEvents` in line with the list of moments: a list of another length is
// emptied first (its settings are lost), then every missing moment is appended, disabled, BANNER.
#pragma once

#include <array>
#include <vector>

namespace Korvane::Crellune::Utility {

struct AdScriptPackage {
    struct AdEvent {
        enum class Event : int { ON_SHOW_TRASH_DIALOG = 0, ON_LOAD_ALBUM_SCENE = 1, ON_LOAD_GAME_SCENE = 2 };
        enum class Type : int { BANNER = 0, INTERSTITIAL = 1, RewardBasedVideo = 2 };

        Event evt = Event::ON_SHOW_TRASH_DIALOG;
        Type type = Type::BANNER;
        bool isEnabled = false;

        static constexpr std::array<Event, 3> kEvents{Event::ON_SHOW_TRASH_DIALOG, Event::ON_LOAD_ALBUM_SCENE,
                                                      Event::ON_LOAD_GAME_SCENE};
    };
    enum class Package : int { ADMOB = 0, CHARTBOOST = 1, NATIVE_NETWORK = 2 };
    static constexpr std::array<Package, 3> kPackages{Package::ADMOB, Package::CHARTBOOST,
                                                      Package::NATIVE_NETWORK};

    bool isEnabled = true;
    std::vector<AdEvent> adEvents;
    Package package = Package::ADMOB;

    void BuildAdEvents();
    // False for an absent list; else whether an entry has `evt`.
    static bool InAdEventsList(const std::vector<AdEvent>* adEvents, AdEvent::Event evt);
    // Whether the list's length differs from the number of moments.
    static bool NeedsToResetAdEventsList(const std::vector<AdEvent::Event>& eventsEnum,
                                         const std::vector<AdEvent>& adEvents);
};

} // namespace Korvane::Crellune::Utility
