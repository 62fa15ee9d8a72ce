#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glacier {

/// What the advertising network tells the game. Every event arrives on the game thread in a frame
/// after the call that caused it, never inside that call.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void OnInitialized(bool ok, std::string_view status) {}
    virtual void OnInterstitialLoaded(std::string_view placement) {}
    virtual void OnInterstitialFailedToLoad(std::string_view placement, std::string_view error) {}
    virtual void OnInterstitialClosed(std::string_view placement) {}
    virtual void OnRewardedVideoLoaded(std::string_view placement) {}
    virtual void OnRewardedVideoFailedToLoad(std::string_view placement, std::string_view error) {}
    virtual void OnRewardedVideoClosed(std::string_view placement) {}
    virtual void OnRewardedVideoClicked(std::string_view placement) {}
    /// The video ran to its end: the only event that earns a reward.
    virtual void OnRewardedVideoCompleted(std::string_view placement, std::string_view reward) {}
};

/// An advertising network with named placements for interstitials and rewarded videos.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// The one listener that gets the events (nullptr: events are dropped).
    virtual void SetListener(AdNetworkListener* listener) = 0;
    /// Whether the network loads the next advert of a placement by itself after each show.
    virtual void SetAutoReload(bool on) = 0;
    virtual void LoadInterstitial(std::string_view placement) = 0;
    virtual bool IsInterstitialLoaded(std::string_view placement) const = 0;
    /// Shows the loaded interstitial; with none loaded nothing is shown.
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void LoadRewardedVideo(std::string_view placement) = 0;
    virtual bool IsRewardedVideoLoaded(std::string_view placement) const = 0;
    /// Plays the loaded rewarded video; with none loaded nothing is played.
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    /// True while an advert covers the game.
    virtual bool showing() const = 0;
};

/// A network for tests: records every call, keeps "loaded" flags the test sets, and raises the
/// events the test asks for (through the listener, as the real network would in a later frame).
class RecordingAdNetwork : public AdNetwork {
public:
    AdNetworkListener* listener = nullptr;
    bool autoReload = false;
    /// Every call as "LoadInterstitial Game Screen", "ShowRewardedVideo Home Screen", ...
    std::vector<std::string> calls;
    std::vector<std::string> loadedInterstitials, loadedVideos;

    void SetListener(AdNetworkListener* l) override { listener = l; }
    void SetAutoReload(bool on) override;
    void LoadInterstitial(std::string_view placement) override;
    bool IsInterstitialLoaded(std::string_view placement) const override;
    void ShowInterstitial(std::string_view placement) override;
    void LoadRewardedVideo(std::string_view placement) override;
    bool IsRewardedVideoLoaded(std::string_view placement) const override;
    void ShowRewardedVideo(std::string_view placement) override;
    bool showing() const override { return false; }

    /// How many recorded calls begin with `prefix`.
    int Count(std::string_view prefix) const;
    /// Marks a placement loaded and raises the loaded event.
    void FinishInterstitialLoad(std::string_view placement);
    void FinishRewardedVideoLoad(std::string_view placement);
};

}  // namespace glacier
