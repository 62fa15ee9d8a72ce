// The recording fakes of the advertising network and the notification scheduler, and the log.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/Notifications.h"

namespace glacier {

// A set sink replaces stderr: the line goes to one or the other, not to both.
void Log::Write(std::string_view line) {
    if (sink) {
        sink(line);
        return;
    }
    // A string_view need not end in a null byte, so its length is passed as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

namespace {
bool Has(const std::vector<std::string>& v, std::string_view s) { return std::find(v.begin(), v.end(), s) != v.end(); }
// std::remove shifts the kept strings forward and erase cuts off the leftover tail; with no match
// the list stays as it was.
void Erase(std::vector<std::string>& v, std::string_view s) {
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
}  // namespace

void RecordingAdNetwork::SetAutoReload(bool on) {
    autoReload = on;
    calls.push_back(on ? "SetAutoReload on" : "SetAutoReload off");
}
// Loading is not simulated: the placement stays unloaded until FinishInterstitialLoad, so a test
// can look at the time in between.
void RecordingAdNetwork::LoadInterstitial(std::string_view p) { calls.push_back("LoadInterstitial " + std::string(p)); }
bool RecordingAdNetwork::IsInterstitialLoaded(std::string_view p) const { return Has(loadedInterstitials, p); }
// The call is recorded even with nothing loaded. Showing uses up the loaded flag, and no closed
// event is raised here.
void RecordingAdNetwork::ShowInterstitial(std::string_view p) {
    calls.push_back("ShowInterstitial " + std::string(p));
    Erase(loadedInterstitials, p);
}
void RecordingAdNetwork::LoadRewardedVideo(std::string_view p) { calls.push_back("LoadRewardedVideo " + std::string(p)); }
bool RecordingAdNetwork::IsRewardedVideoLoaded(std::string_view p) const { return Has(loadedVideos, p); }
void RecordingAdNetwork::ShowRewardedVideo(std::string_view p) {
    calls.push_back("ShowRewardedVideo " + std::string(p));
    Erase(loadedVideos, p);
}
// Matches by prefix, so "ShowInterstitial" counts the shows of every placement, and an empty
// prefix counts all calls.
int RecordingAdNetwork::Count(std::string_view prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [prefix](const std::string& c) { return c.starts_with(prefix); }));
}
// The flag is set before the event, so a listener that checks or shows the placement inside the
// callback finds it loaded. Finishing twice keeps one entry but raises the event twice.
void RecordingAdNetwork::FinishInterstitialLoad(std::string_view p) {
    if (!Has(loadedInterstitials, p)) loadedInterstitials.emplace_back(p);
    if (listener) listener->OnInterstitialLoaded(p);
}
void RecordingAdNetwork::FinishRewardedVideoLoad(std::string_view p) {
    if (!Has(loadedVideos, p)) loadedVideos.emplace_back(p);
    if (listener) listener->OnRewardedVideoLoaded(p);
}

// Removes every pending entry with this id, since scheduling the same id again adds a second entry
// instead of replacing the first.
void RecordingNotificationScheduler::Cancel(int id) {
    calls.push_back("Cancel " + std::to_string(id));
    std::erase_if(pending, [id](const LocalNotification& n) { return n.id == id; });
}
void RecordingNotificationScheduler::ScheduleOnce(const LocalNotification& n) {
    calls.push_back("ScheduleOnce " + std::to_string(n.id));
    // Changes a copy, so the stored entry has repeatSeconds 0 even when the caller's notification
    // carries a repeat time.
    LocalNotification once = n;
    once.repeatSeconds = 0;
    pending.push_back(once);
}
void RecordingNotificationScheduler::ScheduleRepeating(const LocalNotification& n) {
    calls.push_back("ScheduleRepeating " + std::to_string(n.id));
    pending.push_back(n);
}
// The result points into the pending list, so it must not be used after that entry is cancelled.
// With duplicate ids the earliest one is returned.
const LocalNotification* RecordingNotificationScheduler::Pending(int id) const {
    for (const LocalNotification& n : pending)
        if (n.id == id) return &n;
    return nullptr;
}

}  // namespace glacier
