// AdsFacility: the platform's advertising facility, reached through one shared instance. The app
// only asks it to initialise, to hide any banner and to show an interstitial; it reads no result
// and never waits for it.
//
// The desktop build has no advertising: its facility only logs each request at information level
// (no ads, no network). A platform (or a test) installs its own facility with Install.
#pragma once

#include <functional>

namespace Korvane::Crellune::Utility {

class AdsFacility {
public:
    virtual ~AdsFacility() = default;

    virtual void Initialize() = 0;
    virtual void HideBanner() = 0;
    // `onClosed` is called when the ad closes (if the facility supports it); the app passes none.
    virtual void ShowInterstitial(std::function<void()> onClosed = {}) = 0;

    // The shared instance: the installed facility, else the desktop one.
    static AdsFacility& Instance();
    // Installs `facility` (not owned; null goes back to the desktop one); returns the previous.
    static AdsFacility* Install(AdsFacility* facility);
};

// Logs "Ads: initialise", "Ads: hide banner", "Ads: show interstitial".
class DesktopAdsFacility final : public AdsFacility {
public:
    void Initialize() override;
    void HideBanner() override;
    void ShowInterstitial(std::function<void()> onClosed = {}) override;
};

} // namespace Korvane::Crellune::Utility
