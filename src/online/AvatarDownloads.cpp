/*
 * Fetches player pictures and registers each as a named sprite, cut to size. Download only queues
 * a request; Update looks for finished ones each time it runs, checks and crops the pixels, stores
 * the texture and then calls the requester back with its name.
 */
#include "online/AvatarDownloads.h"

#include <algorithm>
#include <functional>

#include "platform/Render.h"

namespace glacier {

namespace {
Ref<AvatarDownloads> current;
}

AvatarDownloads* AvatarDownloads::Current() { return current.get(); }

void AvatarDownloads::Awake() { current = this; }

void AvatarDownloads::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

std::string AvatarDownloads::SpriteName(const std::string& url) {
    // The same address gives the same name within a run, so fetching it again sets the texture
    // under that name again.
    return "avatar:" + std::to_string(std::hash<std::string>{}(url));
}

void AvatarDownloads::Download(const std::string& url, std::function<void(const std::string&)> done) {
    if (url == "Null" || !HttpService::IsWebAddress(url) || !done) return;
    pending_.push_back({url, WebServices::Http().GetImage(url, kLimits), std::move(done)});
}

void AvatarDownloads::Update() {
    if (pending_.empty()) return;
    std::vector<Pending> finished;
    // Finished requests leave pending_ before any callback runs, so a `done` that calls Download
    // can add to the list without disturbing this loop. Failed ones leave it too and are not
    // retried.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.request->done; });
    std::move(split, pending_.end(), std::back_inserter(finished));
    pending_.erase(split, pending_.end());
    for (Pending& p : finished) {
        const WebRequest& r = *p.request;
        if (r.error || r.width <= 0 || r.height <= 0 ||
            r.rgba.size() != static_cast<std::size_t>(r.width) * r.height * 4)
            continue;  // the row keeps its template picture
        // The lower-left corner, cut (not scaled) to at most 128 x 128; rows are stored top first.
        const int w = std::min(r.width, kShownSize), h = std::min(r.height, kShownSize);
        std::vector<uint8_t> shown(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            // Skips the top rows: a picture 200 high with h = 128 starts copying at row 72.
            const uint8_t* src = r.rgba.data() + (static_cast<std::size_t>(r.height - h + y) * r.width) * 4;
            std::copy(src, src + static_cast<std::size_t>(w) * 4, shown.data() + static_cast<std::size_t>(y) * w * 4);
        }
        const std::string sprite = SpriteName(p.url);
        TextureLibrary::Set(sprite, w, h, std::move(shown));
        p.done(sprite);
    }
}

}  // namespace glacier
