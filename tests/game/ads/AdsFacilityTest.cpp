/*
 * Checks that the default desktop facility turns each ad request into one log line, and that a
 * facility set through Install receives the requests until the earlier one is put back.
 */
#include "game/ads/AdsFacility.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Utility::AdsFacility;

namespace {
// Counts the requests; the callback given to ShowInterstitial is dropped without being run.
struct Recording final : AdsFacility {
    int initialised = 0, hidden = 0, shown = 0;
    void Initialize() override { ++initialised; }
    void HideBanner() override { ++hidden; }
    void ShowInterstitial(std::function<void()>) override { ++shown; }
};
} // namespace

TEST(AdsFacility, DesktopOnlyLogsEachRequest) {
    LogCapture log;
    AdsFacility::Instance().Initialize();
    AdsFacility::Instance().HideBanner();
    AdsFacility::Instance().ShowInterstitial();
    ASSERT_EQ(log.Lines().size(), 3u);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Ads: initialise");
    EXPECT_EQ(log.Lines()[1].text, "Ads: hide banner");
    EXPECT_EQ(log.Lines()[2].text, "Ads: show interstitial");
}

TEST(AdsFacility, AnInstalledFacilityReceivesTheRequests) {
    Recording recording;
    AdsFacility* previous = AdsFacility::Install(&recording);
    AdsFacility::Instance().Initialize();
    AdsFacility::Instance().ShowInterstitial();
    EXPECT_EQ(recording.initialised, 1);
    EXPECT_EQ(recording.shown, 1);
    // The recording is a local, so the earlier facility must be back before the test ends, or
    // Instance() would refer to a destroyed object.
    AdsFacility::Install(previous);
    EXPECT_NE(&AdsFacility::Instance(), &recording);
}
