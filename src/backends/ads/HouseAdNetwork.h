#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

class Settings;

/// One card of the house network: something of the game's own (a hero, a board, the online race).
struct HouseCreative {
    std::string title;   // the big line
    std::string line;    // the line under it
    std::string sprite;  // the picture ("avatar", "hoverboard", "play", ...)
    Color color{0.16f, 0.38f, 0.7f, 1};
    Font font;
};

/// How the house network behaves: settings adsFillRate, adsLoadSeconds,
/// adsInterstitialWaitSeconds and adsRewardedSeconds.
struct HouseAdSettings {
    int fillRate = 100;                   // percent of loads that find an advert
    float loadSeconds = 1.5f;             // real seconds a load takes
    float interstitialWaitSeconds = 3.0f; // before an interstitial may be closed
    float rewardedSeconds = 10.0f;        // length of a rewarded video
    uint64_t seed = 0x5eed;               // of the fill draws (the game's own random source is left alone)
    static HouseAdSettings From(const Settings& settings);
};

/// The desktop's advertising network: the game's own adverts, drawn by the game over everything
/// else. An interstitial is a full-screen card that may be closed after a short wait; a rewarded
/// video is a card with a visible countdown that pays only when it runs to its end and may be
/// closed early for nothing. Loads take a while and may find nothing (the fill rate). Events reach
/// the listener in a later frame, on the game thread. While a card shows, the game's clock and its
/// sound are held.
class HouseAdNetwork : public AdNetwork, public EngineSystem {
public:
    explicit HouseAdNetwork(HouseAdSettings settings);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    /// The cards to draw from (asked at each show); with none, a card with the game's name.
    std::function<std::vector<HouseCreative>()> creatives;

    void SetListener(AdNetworkListener* listener) override;
    void SetAutoReload(bool on) override { autoReload_ = on; }
    void LoadInterstitial(std::string_view placement) override { Load(interstitials_, placement); }
    bool IsInterstitialLoaded(std::string_view placement) const override { return Loaded(interstitials_, placement); }
    void ShowInterstitial(std::string_view placement) override { Show(false, placement); }
    void LoadRewardedVideo(std::string_view placement) override { Load(videos_, placement); }
    bool IsRewardedVideoLoaded(std::string_view placement) const override { return Loaded(videos_, placement); }
    void ShowRewardedVideo(std::string_view placement) override { Show(true, placement); }
    bool showing() const override { return onShow_; }

    /// The card on screen (root "HouseAdvert"), or nullptr.
    GameObject* card() const { return card_.get(); }
    /// Whether the card's close button takes a press now.
    bool closable() const;
    /// Closes the card, as its close button does (when it is closable).
    void Close();
    /// Seconds of the rewarded video still to run (0 once complete).
    float secondsLeft() const;

    void AfterUpdate() override;
    void Reset() override;

    static constexpr const char* kCardName = "HouseAdvert";

private:
    struct Slot {
        bool loading = false, loaded = false, fills = false;
        double doneAt = 0;
    };
    using Slots = std::map<std::string, Slot, std::less<>>;
    struct Event {
        int64_t frame;  // the frame the event was raised in; delivered in a later one
        std::function<void(AdNetworkListener&)> fire;
    };

    void Load(Slots& slots, std::string_view placement);
    static bool Loaded(const Slots& slots, std::string_view placement);
    void Show(bool rewarded, std::string_view placement);
    void Raise(std::function<void(AdNetworkListener&)> fire);
    void BuildCard(const HouseCreative& creative);
    void Tick(float dt);
    void EndShow();
    uint32_t Draw();

    HouseAdSettings settings_;
    AdNetworkListener* listener_ = nullptr;
    bool initialised_ = false;
    bool autoReload_ = false;
    Slots interstitials_, videos_;
    std::vector<Event> events_;
    std::vector<Event> firing_;

    // The card on show.
    Ref<GameObject> card_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> countdown_;
    bool onShow_ = false;
    bool rewarded_ = false;
    bool complete_ = false;
    std::string placement_;
    float elapsed_ = 0;
    float savedTimeScale_ = 1.0f;
    bool savedAudioPause_ = false;
    double shownAt_ = 0;  // unscaled time of the show
    uint64_t rng_;
    size_t nextCreative_ = 0;
};

}  // namespace glacier
