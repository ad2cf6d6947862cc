/*
 * Checks how BuildAdEvents repairs a package's list of ad events. A table of starting lists is run
 * through it, and the order, enabled flag and type of each resulting entry are compared. The
 * helper makes interstitial entries, while the build adds disabled banners, so the type tells a
 * kept entry from a new one. A last part builds the same package twice.
 */
#include "game/ads/AdScriptPackage.h"

#include <gtest/gtest.h>

#include "game/ads/AdsFacility.h"
#include "game/ads/AdsScript.h"

namespace {

using Korvane::Crellune::Utility::AdScriptPackage;
using Event = AdScriptPackage::AdEvent::Event;
using Type = AdScriptPackage::AdEvent::Type;

std::vector<AdScriptPackage::AdEvent> Events(std::initializer_list<std::pair<Event, bool>> list) {
    std::vector<AdScriptPackage::AdEvent> out;
    for (auto [evt, enabled] : list)
        out.push_back({evt, Type::INTERSTITIAL, enabled});
    return out;
}

// In these cases a list of three is kept and topped up with what it lacks, while lists of none,
// two or four entries end as three fresh ones.
TEST(AdScriptPackage, BuildAdEventsBringsTheListInLineWithTheMoments) {
    struct Case {
        const char* what;
        std::vector<AdScriptPackage::AdEvent> before;
        std::vector<Event> after;
        bool keepsSettings;
    } cases[] = {
        {"empty",
         {},
         {Event::ON_SHOW_TRASH_DIALOG, Event::ON_LOAD_ALBUM_SCENE, Event::ON_LOAD_GAME_SCENE},
         false},
        {"two entries: emptied first",
         Events({{Event::ON_LOAD_GAME_SCENE, true}, {Event::ON_LOAD_ALBUM_SCENE, true}}),
         {Event::ON_SHOW_TRASH_DIALOG, Event::ON_LOAD_ALBUM_SCENE, Event::ON_LOAD_GAME_SCENE},
         false},
        {"three entries: kept",
         Events({{Event::ON_LOAD_GAME_SCENE, true},
                 {Event::ON_SHOW_TRASH_DIALOG, true},
                 {Event::ON_LOAD_ALBUM_SCENE, true}}),
         {Event::ON_LOAD_GAME_SCENE, Event::ON_SHOW_TRASH_DIALOG, Event::ON_LOAD_ALBUM_SCENE},
         true},
        {"three with one twice: the missing one appended",
         Events({{Event::ON_LOAD_GAME_SCENE, true},
                 {Event::ON_LOAD_GAME_SCENE, true},
                 {Event::ON_SHOW_TRASH_DIALOG, true}}),
         {Event::ON_LOAD_GAME_SCENE, Event::ON_LOAD_GAME_SCENE, Event::ON_SHOW_TRASH_DIALOG,
          Event::ON_LOAD_ALBUM_SCENE},
         true},
    };
    // The trace names the failing row, since all rows share the same checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdScriptPackage package;
        package.adEvents = c.before;
        package.BuildAdEvents();
        // This has to be an ASSERT: the loop below indexes adEvents up to the expected size.
        ASSERT_EQ(package.adEvents.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(package.adEvents[i].evt, c.after[i]) << i;
            // An entry is new if it lies past the old list or if the old list was emptied. In the
            // last row indexes 0 to 2 are kept and index 3 is new; in the two-entry row all three
            // are new.
            const bool added = i >= c.before.size() || !c.keepsSettings;
            EXPECT_EQ(package.adEvents[i].isEnabled, !added) << i;
            EXPECT_EQ(package.adEvents[i].type, added ? Type::BANNER : Type::INTERSTITIAL) << i;
        }
    }
    AdScriptPackage grown;
    grown.adEvents = Events({{Event::ON_LOAD_GAME_SCENE, true},
                             {Event::ON_LOAD_GAME_SCENE, true},
                             {Event::ON_SHOW_TRASH_DIALOG, true}});
    grown.BuildAdEvents();
    grown.BuildAdEvents(); // four now: the next build starts over
    ASSERT_EQ(grown.adEvents.size(), 3u);
    // The first entry was enabled before, so a disabled one proves that the list was rebuilt and
    // not merely shortened.
    EXPECT_FALSE(grown.adEvents[0].isEnabled);
    EXPECT_FALSE(AdScriptPackage::InAdEventsList(nullptr, Event::ON_LOAD_GAME_SCENE));
}

} // namespace
