/*
 * Runs web requests on one curl multi handle, driven by Pump. A call builds a Transfer and hands
 * back its shared WebRequest at once; the Transfer then sits in active, in waitingImages when the
 * picture slots are full, or in failed when it could not start. Pump settles the failed ones,
 * drops abandoned ones, fills free slots, lets curl work and passes finished transfers to Finish
 * and Remove. Results appear only during Pump, so it has to be called regularly.
 */
#include "backends/net/CurlHttp.h"

#include <curl/curl.h>

#include <deque>
#include <vector>

namespace glacier {

// Curl keeps raw pointers to this object and to the characters of form, so it lives behind a
// unique_ptr and must stay at one address until its handle is cleaned up.
struct Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    std::string body;   // received bytes
    std::string form;   // the posted body (curl reads it from here)
    std::size_t cap = 0;
    bool image = false;
    bool overCap = false;
    ImageLimits limits;
};

struct CurlHttp::Impl {
    Config config;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> active;
    std::deque<std::unique_ptr<Transfer>> waitingImages;
    // Equals the number of picture transfers in active: Start raises it and Remove lowers it.
    int activeImages = 0;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Checked before appending, so body never grows past cap. With a cap of 262144 and 262000
        // bytes held, a chunk of 1000 is refused whole.
        if (t->body.size() + n > t->cap) {
            t->overCap = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    std::unique_ptr<Transfer> Make(const std::string& url, std::size_t cap, long timeoutMs) {
        auto t = std::make_unique<Transfer>();
        t->request = std::make_shared<WebRequest>();
        t->cap = cap;
        CURL* e = curl_easy_init();
        t->easy = e;
        // Start recognises the null handle and reports the request as failed.
        if (!e) return t;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!config.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, config.caFile.c_str());
        // Lets curl refuse early when the server announces a larger size; Write enforces the cap
        // on the bytes that really arrive.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "GlacierSprintHero/1.0");
        return t;
    }

    WebRequestPtr Start(std::unique_ptr<Transfer> t) {
        WebRequestPtr r = t->request;
        if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            // Finished (failed) at the next Pump, never in the frame that sent it.
            t->overCap = true;
            failed.push_back(std::move(t));
            return r;
        }
        if (t->image) ++activeImages;
        active.push_back(std::move(t));
        return r;
    }

    // A request that got no reply has status 0 and so counts as an error, as does anything outside
    // 200 to 299. A picture that arrives but does not decode is an error as well, with its status
    // still 200.
    void Finish(Transfer& t, CURLcode code) {
        WebRequest& r = *t.request;
        long status = 0;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.done = true;
        r.status = static_cast<int>(status);
        r.error = code != CURLE_OK || t.overCap || status < 200 || status > 299;
        if (!r.error && t.image)
            r.error = !DecodePicture(t.body, t.limits, r.width, r.height, r.rgba);
        else if (!r.error)
            r.text = std::move(t.body);
    }

    // The handle must leave the multi handle before it is cleaned up. Erasing destroys the
    // Transfer and shifts the later indices down by one.
    void Remove(std::size_t i) {
        Transfer& t = *active[i];
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        if (t.image) --activeImages;
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::vector<std::unique_ptr<Transfer>> failed;
};

CurlHttp::CurlHttp(Config config) : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->config = std::move(config);
    impl_->multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    // Easy handles go first, then the multi handle they were attached to, and the library itself
    // last.
    for (auto& t : impl_->active) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    for (auto& t : impl_->waitingImages) curl_easy_cleanup(t->easy);
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

WebRequestPtr CurlHttp::PostForm(const std::string& url, const Form& form) {
    auto t = impl_->Make(url, impl_->config.maxTextBytes, impl_->config.requestTimeoutMs);
    t->form = EncodeForm(form);
    if (t->easy) {
        // CURLOPT_POSTFIELDS does not copy the data, which is why the encoded form is stored in
        // the Transfer and not in a local.
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->form.c_str());
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form.size()));
    }
    return impl_->Start(std::move(t));
}

WebRequestPtr CurlHttp::Get(const std::string& url) {
    return impl_->Start(impl_->Make(url, impl_->config.maxTextBytes, impl_->config.requestTimeoutMs));
}

WebRequestPtr CurlHttp::GetImage(const std::string& url, const ImageLimits& limits) {
    if (!IsWebAddress(url)) {
        auto t = std::make_unique<Transfer>();
        t->request = std::make_shared<WebRequest>();
        t->overCap = true;
        WebRequestPtr r = t->request;
        // Like a failed start, a refused address is reported by the next Pump, so callers see one
        // kind of failure.
        impl_->failed.push_back(std::move(t));
        return r;
    }
    auto t = impl_->Make(url, limits.maxBytes, impl_->config.imageTimeoutMs);
    t->image = true;
    t->limits = limits;
    WebRequestPtr r = t->request;
    // A waiting transfer is not yet known to the multi handle, so its timeouts do not run while it
    // queues.
    if (impl_->activeImages >= impl_->config.maxConcurrentImages)
        impl_->waitingImages.push_back(std::move(t));
    else
        impl_->Start(std::move(t));
    return r;
}

void CurlHttp::Pump() {
    Impl& m = *impl_;
    // Done before any new start, so a queued picture that fails to start further down is reported
    // by the next Pump.
    for (auto& t : m.failed) m.Finish(*t, CURLE_FAILED_INIT);
    m.failed.clear();
    // Requests nobody waits for any more are dropped.
    for (std::size_t i = m.active.size(); i-- > 0;)
        if (m.active[i]->request.use_count() == 1) m.Remove(i);
    for (auto it = m.waitingImages.begin(); it != m.waitingImages.end();) {
        if ((*it)->request.use_count() == 1) {
            curl_easy_cleanup((*it)->easy);
            it = m.waitingImages.erase(it);
        } else {
            ++it;
        }
    }
    // The oldest goes first. Slots freed by downloads that finish later in this call are filled by
    // the next Pump.
    while (!m.waitingImages.empty() && m.activeImages < m.config.maxConcurrentImages) {
        auto t = std::move(m.waitingImages.front());
        m.waitingImages.pop_front();
        m.Start(std::move(t));
    }
    if (m.active.empty()) return;
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        for (std::size_t i = 0; i < m.active.size(); ++i) {
            if (m.active[i].get() != t) continue;
            // The result is read before Remove, because msg is no longer valid once its handle has
            // been removed; t is destroyed there too, hence the break.
            m.Finish(*t, msg->data.result);
            m.Remove(i);
            break;
        }
    }
}

}  // namespace glacier
