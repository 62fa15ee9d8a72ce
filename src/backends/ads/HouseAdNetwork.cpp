// The house advertising network: the game's own cards, drawn over the game through the scene
// graph like any other screen.
#include "backends/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Audio.h"
#include "platform/Layers.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace glacier {

namespace {

constexpr int kCardSortingOrder = 1000;  // above every screen of the game
constexpr Color kDim{0.02f, 0.05f, 0.12f, 0.94f};
constexpr Color kInk{0.05f, 0.1f, 0.2f, 0.55f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};

GameObject* Area(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = Layers::UI;
    go->AddComponent<UIRect>()->Place(anchor, pos, size);
    return go;
}

Image* Picture(GameObject* go, std::string_view sprite, Color color, bool catchesPointer = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = std::string(sprite);
    img->color = color;
    img->raycastTarget = catchesPointer;
    return img;
}

Label* Words(GameObject* go, std::string_view text, float size, const Font& font, Color color = Color::white()) {
    auto* l = go->AddComponent<Label>();
    l->text = std::string(text);
    l->fontSize = size;
    l->font = font;
    l->color = color;
    return l;
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }

float Number(const Settings& s, std::string_view key, float fallback) {
    const std::string v = s.Get(key);
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    return (v.empty() || end == v.c_str() || !std::isfinite(f)) ? fallback : f;
}

}  // namespace

HouseAdSettings HouseAdSettings::From(const Settings& s) {
    HouseAdSettings h;
    h.fillRate = std::clamp(s.GetInt("adsFillRate", h.fillRate), 0, 100);
    h.loadSeconds = std::max(0.0f, Number(s, "adsLoadSeconds", h.loadSeconds));
    h.interstitialWaitSeconds = std::max(0.0f, Number(s, "adsInterstitialWaitSeconds", h.interstitialWaitSeconds));
    h.rewardedSeconds = std::max(0.1f, Number(s, "adsRewardedSeconds", h.rewardedSeconds));
    return h;
}

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings) : settings_(settings), rng_(settings.seed) {
    Engine::Get().AddSystem(this);
}

HouseAdNetwork::~HouseAdNetwork() {
    if (showing()) EndShow();
    Engine::Get().RemoveSystem(this);
}

uint32_t HouseAdNetwork::Draw() {
    // A small generator of its own (splitmix64), so the game's seeded draws are not shifted by
    // advert loads.
    uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

void HouseAdNetwork::SetListener(AdNetworkListener* listener) {
    listener_ = listener;
    if (listener && !initialised_) {
        initialised_ = true;
        Raise([](AdNetworkListener& l) { l.OnInitialized(true, "house adverts"); });
    }
}

void HouseAdNetwork::Raise(std::function<void(AdNetworkListener&)> fire) {
    // Raised between frames, it counts as raised in the last one: the next frame delivers it.
    const Engine& e = Engine::Get();
    events_.push_back({e.inFrame() ? e.time.frameCount : e.time.frameCount - 1, std::move(fire)});
}

void HouseAdNetwork::Load(Slots& slots, std::string_view placement) {
    Slot& s = slots[std::string(placement)];
    if (s.loaded || s.loading) return;  // one advert per placement; a load under way finishes by itself
    s.loading = true;
    s.fills = static_cast<int>(Draw() % 100) < settings_.fillRate;
    s.doneAt = Engine::Get().time.unscaledTime + settings_.loadSeconds;
}

bool HouseAdNetwork::Loaded(const Slots& slots, std::string_view placement) {
    auto it = slots.find(placement);
    return it != slots.end() && it->second.loaded;
}

void HouseAdNetwork::Show(bool rewarded, std::string_view placement) {
    Slots& slots = rewarded ? videos_ : interstitials_;
    auto it = slots.find(placement);
    if (showing() || it == slots.end() || !it->second.loaded) return;  // nothing to show: nothing happens
    it->second.loaded = false;
    rewarded_ = rewarded;
    complete_ = false;
    elapsed_ = 0;
    placement_ = std::string(placement);

    std::vector<HouseCreative> cards = creatives ? creatives() : std::vector<HouseCreative>{};
    HouseCreative creative;
    if (!cards.empty()) creative = cards[nextCreative_++ % cards.size()];
    if (creative.sprite.empty()) creative.sprite = "play";
    BuildCard(creative);
    onShow_ = true;
    shownAt_ = Engine::Get().time.unscaledTime;

    // The advert covers the game: its clock and its sound hold until the card closes.
    Time& t = Engine::Get().time;
    savedTimeScale_ = t.timeScale;
    t.timeScale = 0.0f;
    savedAudioPause_ = AudioListener::pause;
    AudioListener::pause = true;
}

void HouseAdNetwork::BuildCard(const HouseCreative& c) {
    GameObject* root = GameObject::Create(kCardName);
    root->layer = Layers::UI;
    root->AddComponent<Canvas>()->sortingOrder = kCardSortingOrder;
    root->AddComponent<UIRect>()->Stretch();
    Engine::Get().DontDestroyOnLoad(root);  // a scene change under the card does not end it
    card_ = root;

    // A dim backdrop over the whole game that takes every press, so nothing under it reacts.
    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->layer = Layers::UI;
    backdrop->AddComponent<UIRect>()->Stretch();
    Picture(backdrop, "panel", kDim, true)->cornerRadius = 0;
    backdrop->AddComponent<PointerArea>();

    GameObject* panel = Area("Card", root, {0.5f, 0.5f}, {0, -10}, {410, 600});
    Picture(panel, "panel", c.color, true)->cornerRadius = 28;
    // A tap on the card is a click on the advert.
    auto* click = panel->AddComponent<Button>();
    click->onClick = [this] {
        if (rewarded_) {
            const std::string p = placement_;
            Raise([p](AdNetworkListener& l) { l.OnRewardedVideoClicked(p); });
        }
    };
    GameObject* glow = Area("Glow", panel, {0.5f, 0.5f}, {0, 70}, {300, 300});
    Picture(glow, "circle", Darker(c.color, 0.7f));
    GameObject* art = Area("Art", panel, {0.5f, 0.5f}, {0, 70}, {220, 220});
    Picture(art, c.sprite, Color::white());
    Words(Area("Title", panel, {0.5f, 0}, {0, 170}, {380, 64}), c.title, 44, c.font, kGold);
    Words(Area("Line", panel, {0.5f, 0}, {0, 110}, {380, 48}), c.line, 28, c.font);
    GameObject* band = Area("Band", panel, {0.5f, 0}, {0, 44}, {300, 12});
    Picture(band, "panel", Darker(c.color, 0.6f))->cornerRadius = 6;

    // The close button, top right: it waits (a ring fills round it) on an interstitial, and is
    // there at once on a rewarded video (closing early pays nothing).
    GameObject* close = Area("ButtonClose", root, {1, 1}, {-44, -44}, {64, 64});
    Picture(close, "circle", kInk, true);
    Picture(Area("Icon", close, {0.5f, 0.5f}, {0, 0}, {30, 30}), "close", Color::white());
    auto* closeButton = close->AddComponent<Button>();
    closeButton->onClick = [this] { Close(); };
    closeButton->interactable = rewarded_ || settings_.interstitialWaitSeconds <= 0.0f;
    closeButton_ = close;
    if (!rewarded_) {
        GameObject* ring = Area("Wait", close, {0.5f, 0.5f}, {0, 0}, {72, 72});
        Image* r = Picture(ring, "ring", kGold);
        r->fillMethod = FillMethod::Radial;
        r->fillAmount = 0.0f;
    } else {
        // The countdown, top left: a ring that empties and the seconds still to go.
        GameObject* count = Area("Countdown", root, {0, 1}, {52, -52}, {80, 80});
        Picture(count, "circle", kInk);
        Image* ring = Picture(Area("Ring", count, {0.5f, 0.5f}, {0, 0}, {80, 80}), "ring", kGold);
        ring->fillMethod = FillMethod::Radial;
        ring->fillAmount = 1.0f;
        Words(Area("Seconds", count, {0.5f, 0.5f}, {0, 0}, {70, 50}),
              std::to_string(static_cast<int>(std::ceil(settings_.rewardedSeconds))), 34, c.font);
        countdown_ = count;
    }
}

bool HouseAdNetwork::closable() const {
    const GameObject* b = closeButton_.get();
    const Button* button = b ? b->GetComponent<Button>() : nullptr;
    return button && button->interactable;
}

float HouseAdNetwork::secondsLeft() const {
    return rewarded_ && showing() ? std::max(0.0f, settings_.rewardedSeconds - elapsed_) : 0.0f;
}

void HouseAdNetwork::Close() {
    if (!showing() || !closable()) return;
    const std::string p = placement_;
    const bool rewarded = rewarded_;
    EndShow();
    if (rewarded) Raise([p](AdNetworkListener& l) { l.OnRewardedVideoClosed(p); });
    else Raise([p](AdNetworkListener& l) { l.OnInterstitialClosed(p); });
    // Like a network with automatic re-loading: the next advert of the placement loads now.
    if (autoReload_) Load(rewarded ? videos_ : interstitials_, p);
}

void HouseAdNetwork::EndShow() {
    onShow_ = false;
    if (GameObject* c = card_.get()) GameObject::Destroy(c);
    card_.reset();
    closeButton_.reset();
    countdown_.reset();
    Engine::Get().time.timeScale = savedTimeScale_;
    AudioListener::pause = savedAudioPause_;
}

void HouseAdNetwork::Tick(float dt) {
    elapsed_ += dt;
    GameObject* close = closeButton_.get();
    if (!rewarded_) {
        const float wait = settings_.interstitialWaitSeconds;
        const float done = wait <= 0.0f ? 1.0f : std::min(1.0f, elapsed_ / wait);
        if (close) {
            if (GameObject* ring = close->Find("Wait"))
                if (Image* r = ring->GetComponent<Image>()) r->fillAmount = done;
            if (Button* b = close->GetComponent<Button>()) b->interactable = done >= 1.0f;
        }
        return;
    }
    // The picture breathes while the video runs.
    if (GameObject* c = card_.get())
        if (GameObject* art = c->Find("Card/Art")) {
            const float s = complete_ ? 1.0f : 1.0f + 0.06f * std::sin(elapsed_ * 4.0f);
            art->transform().localScale = {s, s, 1};
        }
    const float left = std::max(0.0f, settings_.rewardedSeconds - elapsed_);
    if (GameObject* count = countdown_.get()) {
        if (GameObject* ring = count->Find("Ring"))
            if (Image* r = ring->GetComponent<Image>()) {
                r->fillAmount = left / settings_.rewardedSeconds;
                if (left <= 0.0f) {
                    r->sprite = "check";
                    r->fillMethod = FillMethod::None;
                }
            }
        if (GameObject* secs = count->Find("Seconds"))
            if (Label* l = secs->GetComponent<Label>())
                l->text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left - 1e-3f))) : "";
    }
    if (!complete_ && left <= 0.0f) {
        complete_ = true;
        const std::string p = placement_;
        Raise([p](AdNetworkListener& l) { l.OnRewardedVideoCompleted(p, "reward"); });
    }
}

void HouseAdNetwork::AfterUpdate() {
    const Time& t = Engine::Get().time;
    // Loads that are through.
    for (Slots* slots : {&interstitials_, &videos_}) {
        const bool video = slots == &videos_;
        for (auto& [placement, s] : *slots) {
            if (!s.loading || t.unscaledTime < s.doneAt) continue;
            s.loading = false;
            s.loaded = s.fills;
            const std::string p = placement;
            if (s.fills) {
                if (video) Raise([p](AdNetworkListener& l) { l.OnRewardedVideoLoaded(p); });
                else Raise([p](AdNetworkListener& l) { l.OnInterstitialLoaded(p); });
            } else if (video) {
                Raise([p](AdNetworkListener& l) { l.OnRewardedVideoFailedToLoad(p, "no fill"); });
            } else {
                Raise([p](AdNetworkListener& l) { l.OnInterstitialFailedToLoad(p, "no fill"); });
            }
        }
    }
    // A card destroyed from outside still gives the game its clock back.
    if (onShow_ && !card_.get()) {
        const std::string p = placement_;
        const bool rewarded = rewarded_;
        EndShow();
        if (rewarded) Raise([p](AdNetworkListener& l) { l.OnRewardedVideoClosed(p); });
        else Raise([p](AdNetworkListener& l) { l.OnInterstitialClosed(p); });
    }
    // The card on show: its time runs in real time (the game's clock is held).
    if (showing()) Tick(static_cast<float>(t.unscaledTime - shownAt_) - elapsed_);
    // Events raised in an earlier frame. A listener may raise more (a show from a loaded event):
    // those wait for the next frame.
    firing_.clear();
    auto due = std::stable_partition(events_.begin(), events_.end(),
                                     [&](const Event& e) { return e.frame >= t.frameCount; });
    std::move(due, events_.end(), std::back_inserter(firing_));
    events_.erase(due, events_.end());
    for (Event& e : firing_)
        if (listener_) e.fire(*listener_);
}

void HouseAdNetwork::Reset() {
    // The engine dropped every object (tests): the card went with them.
    if (onShow_) AudioListener::pause = savedAudioPause_;
    onShow_ = false;
    card_.reset();
    closeButton_.reset();
    countdown_.reset();
    events_.clear();
    interstitials_.clear();
    videos_.clear();
    listener_ = nullptr;
    initialised_ = false;
}

}  // namespace glacier
