// The advert controller: the date gate, pre-loading, the interstitial every n-th due moment and
// the rewards of completed videos.
#include "ads/ADSController.h"

#include <charconv>
#include <climits>
#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace glacier {

namespace {

// A whole number of 1 to `maxDigits` digits at `pos`, moving `pos` past it.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& out) {
    size_t end = pos;
    while (end < text.size() && end - pos < static_cast<size_t>(maxDigits) && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Rejects a number that runs on past maxDigits instead of splitting it: for "123" with a limit
    // of 2 the scan stops after "12", sees the 3 and fails. No digit at all fails too, and pos
    // stays put in both cases.
    if (end == pos || (end < text.size() && text[end] >= '0' && text[end] <= '9')) return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

// Moves pos only on a match, so a chain of these calls stops at the first character that differs.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

void Note(const std::string& line) { Log::Write("ADS: " + line); }

// Makes a string of the view, so that it can be joined with + in the log lines.
std::string Text(std::string_view s) { return std::string(s); }

}  // namespace

// The && chain reads from left to right, each call starting where the last one stopped. "2/6/2019
// 8:30:52 AM" gives month 2, day 6, year 2019, then 8, 30 and 52. out is written only when the
// whole text is good.
bool ADSController::ParseGateMoment(std::string_view text, DateTime& out) {
    DateTime t;
    size_t p = 0;
    int hour12 = 0;
    if (!ReadNumber(text, p, 2, t.month) || !Expect(text, p, '/') || !ReadNumber(text, p, 2, t.day) ||
        !Expect(text, p, '/') || !ReadNumber(text, p, 4, t.year) || !Expect(text, p, ' ') ||
        !ReadNumber(text, p, 2, hour12) || !Expect(text, p, ':') || !ReadNumber(text, p, 2, t.minute) ||
        !Expect(text, p, ':') || !ReadNumber(text, p, 2, t.second) || !Expect(text, p, ' '))
        return false;
    // Everything left must be exactly AM or PM, so trailing characters or lower case make the text
    // unreadable.
    const std::string_view half = text.substr(p);
    if (hour12 < 1 || hour12 > 12 || (half != "AM" && half != "PM")) return false;
    // The remainder turns 12 into 0 first: 12 AM is hour 0, 12 PM is 12, 8 AM is 8 and 8 PM is 20.
    t.hour = hour12 % 12 + (half == "PM" ? 12 : 0);
    if (!t.IsValid()) return false;
    out = t;
    return true;
}

bool ADSController::AllowedShowingAds() const {
    DateTime gate;
    if (!ParseGateMoment(ShowAdsAfter, gate)) return false;  // an unreadable gate keeps adverts off
    DateTime today = Services::Dev().LocalNow();
    // Comparing from midnight opens the gate on a day boundary. With 2/6/2019 8:30:52 AM, midnight
    // of 6 February is still earlier than the gate, so adverts begin on the 7th.
    today.hour = today.minute = today.second = 0;
    return gate.ToSeconds() < today.ToSeconds();
}

// Instance is set even when adverts are off. network_ then stays null, and the request and show
// methods return at once.
void ADSController::Start() {
    Instance = this;
    placementInterstitial = Services::Config().Get("adsInterstitialId", placementInterstitial);
    placementRewarded = Services::Config().Get("adsRewardedId", placementRewarded);
    // How often an interstitial comes is the deployment's to say (every due moment by default).
    Modules::timeShowInterstitial = std::max(1, Services::Config().GetInt("adsInterstitialEvery", Modules::timeShowInterstitial));
    if (!AllowedShowingAds() || !Services::ads) return;
    network_ = Services::ads;
    // Subscribes before the first loads, so that their events have somewhere to go.
    network_->SetListener(this);
    network_->SetAutoReload(true);
    network_->LoadInterstitial(placementInterstitial);
    network_->LoadRewardedVideo(placementRewarded);
}

void ADSController::OnDestroy() {
    // Unsubscribes only while the service is still the network subscribed to; after a swap the old
    // pointer is dropped without being used.
    if (network_ && Services::ads == network_) network_->SetListener(nullptr);
    network_ = nullptr;
    // If another controller has become Instance in the meantime, it is left in place.
    if (Instance.get() == this || !Instance) Instance.reset();
}

// The latest request decides: one with autoShow false cancels an earlier wish to show the advert
// on arrival. Without autoShow an advert that is already loaded is not shown, and a load is asked
// for again.
void ADSController::RequestInterstitial(bool autoShow) {
    if (!AllowedShowingAds() || !network_) return;
    if (network_->IsInterstitialLoaded(placementInterstitial) && autoShow) {
        ShowInterstitial();
        return;
    }
    network_->LoadInterstitial(placementInterstitial);
    interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
    if (!AllowedShowingAds() || !network_) return;
    // Cleared before showing, because auto-reload fetches the next advert and OnInterstitialLoaded
    // would otherwise show that one unasked.
    interstitialAutoShow = false;
    network_->ShowInterstitial(placementInterstitial);
}

// Follows the same path as RequestInterstitial, with a placement and a flag of its own, so a
// waiting video and a waiting interstitial do not disturb each other.
void ADSController::RequestRewardBasedVideo(bool autoShow, const std::function<void(bool)>&) {
    if (!AllowedShowingAds() || !network_) return;
    if (network_->IsRewardedVideoLoaded(placementRewarded) && autoShow) {
        ShowRewardBasedVideo();
        return;
    }
    network_->LoadRewardedVideo(placementRewarded);
    rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
    if (!AllowedShowingAds() || !network_) return;
    rewardVideoAutoShow = false;
    network_->ShowRewardedVideo(placementRewarded);
}

void ADSController::OnInitialized(bool ok, std::string_view status) {
    Note(std::string("initialised: ") + (ok ? "ready" : "failed") + (status.empty() ? "" : " (" + Text(status) + ")"));
}

// Comes for automatic reloads as well as for requests; the flag tells whether somebody is waiting
// for this one.
void ADSController::OnInterstitialLoaded(std::string_view placement) {
    if (interstitialAutoShow) ShowInterstitial();
}

void ADSController::OnInterstitialClosed(std::string_view placement) {
    Note("interstitial closed (" + Text(placement) + ")");
}

void ADSController::OnRewardedVideoLoaded(std::string_view placement) {
    if (rewardVideoAutoShow) ShowRewardBasedVideo();
}

void ADSController::OnRewardedVideoFailedToLoad(std::string_view placement, std::string_view error) {
    // The auto-show flag stays as it is, so the next load that succeeds still plays the video.
    Note("rewarded video failed to load (" + Text(placement) + "): " + Text(error));
}

void ADSController::OnRewardedVideoClosed(std::string_view placement) {
    Note("rewarded video closed (" + Text(placement) + ")");
}

void ADSController::OnRewardedVideoClicked(std::string_view placement) {
    Note("rewarded video clicked (" + Text(placement) + ")");
}

// Pays according to Modules::itemBonusViewAds. The network's reward text goes into the log only.
// The date gate is asked again here, so nothing is paid while it is shut.
void ADSController::OnRewardedVideoCompleted(std::string_view placement, std::string_view reward) {
    if (!AllowedShowingAds()) return;
    Modules::RewardKeysSkis();
    Note("rewarded video completed (" + Text(placement) + "), reward " + Text(reward) + ": " +
         Modules::itemBonusViewAds);
}

// ---- The shared state's advert operations ----------------------------------------------------------

void Modules::CheckShowAds() {
    ADSController* ads = ADSController::Instance.get();
    if (!ads) return;  // no controller in this scene, or not started yet: nothing is due
    // With an interval of 3 the count goes 0 to 1 ("due in 2"), then 1 to 2 ("due in 1"); the
    // third call finds 2 < 2 false, shows the advert and starts again at 0.
    if (runTimeShowInterstitial < timeShowInterstitial - 1) {
        ++runTimeShowInterstitial;
        Note("interstitial due in " + std::to_string(timeShowInterstitial - runTimeShowInterstitial));
        return;
    }
    Note("interstitial due now");
    ads->ShowInterstitial();
    runTimeShowInterstitial = 0;
}

namespace {
// A draw from [round(range.x), round(range.y)), halves rounded to even.
int DrawBonus(Vec2 range) {
    // For example (2.5, 5.5) rounds to 2 and 6, so the draw is 2, 3, 4 or 5.
    return Random::Range(static_cast<int>(std::nearbyint(range.x)), static_cast<int>(std::nearbyint(range.y)));
}
// Adds in 64 bits, so a total near INT32_MAX cannot wrap before it is compared. A total already
// above the cap comes back as the cap; there is no lower limit.
int32_t AddCapped(int32_t total, int n, int64_t cap) {
    const int64_t sum = static_cast<int64_t>(total) + n;
    return static_cast<int32_t>(sum > cap ? cap : sum);
}
}  // namespace

// The item name picks what is paid: "Skis" up to maxHoverboard, "Key" up to the largest int32_t.
// Any other name pays and saves nothing.
void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        totalSkis = AddCapped(totalSkis, DrawBonus(numberSkisBonus), maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        totalKey = AddCapped(totalKey, DrawBonus(numberKeyBonus), INT32_MAX);
        SaveKey();
    }
}

}  // namespace glacier
