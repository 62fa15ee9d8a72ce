#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/DateTime.h"

namespace glacier {

/// Full-screen adverts between runs (interstitials) and rewarded videos the player chooses to watch,
/// over the device's advertising network, behind a date gate. One per game, on a scene object.
class ADSController : public Behaviour<ADSController>, public AdNetworkListener {
public:
    /// The controller once it has started; empty before that, in a scene without one and after it
    /// is destroyed, so every caller reads it and skips.
    static inline Ref<ADSController> Instance;

    /// Adverts are allowed only after this moment (month/day/year, 12-hour clock, local time).
    std::string ShowAdsAfter = "2/6/2019 8:30:52 AM";
    bool interstitialAutoShow = false;
    bool rewardVideoAutoShow = false;
    /// The placements the network knows (settings adsInterstitialId, adsRewardedId).
    std::string placementInterstitial = "Game Screen";
    std::string placementRewarded = "Home Screen";

    void Start() override;
    void OnDestroy() override;

    /// The date gate: the moment of ShowAdsAfter lies before the start of today.
    bool AllowedShowingAds() const;
    /// Shows the loaded interstitial now when `autoShow`; otherwise loads one, remembering whether
    /// to show it as soon as it arrives.
    void RequestInterstitial(bool autoShow);
    void ShowInterstitial();
    /// The same for the rewarded video. `callBack` is accepted and never called: the reward is
    /// paid by Modules::RewardKeysSkis when the video completes.
    void RequestRewardBasedVideo(bool autoShow, const std::function<void(bool)>& callBack = nullptr);
    void ShowRewardBasedVideo();

    /// Reads "M/D/YYYY h:mm:ss AM" (or PM) in that one format, whatever the system's locale.
    static bool ParseGateMoment(std::string_view text, DateTime& out);

    // The network's events.
    void OnInitialized(bool ok, std::string_view status) override;
    void OnInterstitialLoaded(std::string_view placement) override;
    void OnInterstitialClosed(std::string_view placement) override;
    void OnRewardedVideoLoaded(std::string_view placement) override;
    void OnRewardedVideoFailedToLoad(std::string_view placement, std::string_view error) override;
    void OnRewardedVideoClosed(std::string_view placement) override;
    void OnRewardedVideoClicked(std::string_view placement) override;
    void OnRewardedVideoCompleted(std::string_view placement, std::string_view reward) override;

private:
    AdNetwork* network_ = nullptr;  // the one this controller subscribed to
};

}  // namespace glacier
