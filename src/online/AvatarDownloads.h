#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Web.h"

namespace glacier {

/// Player pictures named in the score lists: downloaded over http or https only, capped in bytes
/// and pixels (the HTTP service also caps how many download at once), and shown as their
/// lower-left 128 x 128 pixels at most. One per scene; its downloads end with it.
class AvatarDownloads : public Behaviour<AvatarDownloads> {
public:
    static constexpr int kShownSize = 128;
    static constexpr ImageLimits kLimits{512 * 1024, 1024, 1024};

    /// Downloads `url`; `done` gets the picture's sprite name when it arrives, and is never called
    /// when the address is "Null" or not a web address, or the download or decoding fails.
    void Download(const std::string& url, std::function<void(const std::string& sprite)> done);
    /// The scene's downloader, nullptr when there is none.
    static AvatarDownloads* Current();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// The sprite name a picture address is shown under.
    static std::string SpriteName(const std::string& url);

private:
    struct Pending {
        std::string url;
        WebRequestPtr request;
        std::function<void(const std::string&)> done;
    };
    std::vector<Pending> pending_;
};

}  // namespace glacier
