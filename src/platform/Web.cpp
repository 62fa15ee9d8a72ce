#include "platform/Web.h"

#include <cctype>

#include "platform/Engine.h"

namespace glacier {

// Bytes are handled as unsigned char so that values from 128 up stay valid for isalnum and as
// indexes into hex. The key "a b" with value "c&d" gives "a+b=c%26d".
std::string HttpService::EncodeForm(const Form& form) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](std::string_view s) {
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    for (const auto& [k, v] : form) {
        // Every pair writes at least its '=', so out is empty only before the first pair, even if
        // that pair's key and value are both empty.
        if (!out.empty()) out += '&';
        encode(k);
        out += '=';
        encode(v);
    }
    return out;
}

bool HttpService::IsWebAddress(std::string_view url) {
    // Only the address is lowered, so prefixes must be passed in lower case.
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// The pointer refers into children, so changing that vector can invalidate it.
const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// ---- NullHttp -----------------------------------------------------------------------------------

WebRequestPtr NullHttp::Fail() {
    auto r = std::make_shared<WebRequest>();
    pending_.push_back(r);
    return r;
}
WebRequestPtr NullHttp::PostForm(const std::string&, const Form&) { return Fail(); }
WebRequestPtr NullHttp::Get(const std::string&) { return Fail(); }
WebRequestPtr NullHttp::GetImage(const std::string&, const ImageLimits&) { return Fail(); }
void NullHttp::Pump() {
    for (auto& r : pending_) r->done = r->error = true;
    pending_.clear();
}

// ---- FakeHttp -----------------------------------------------------------------------------------

WebRequestPtr FakeHttp::Record(Sent s) {
    s.request = std::make_shared<WebRequest>();
    sent.push_back(std::move(s));
    // s has been moved from by now, so the request is read back from the record.
    return sent.back().request;
}

WebRequestPtr FakeHttp::PostForm(const std::string& url, const Form& form) {
    return Record({"POST", url, EncodeForm(form), false, {}, nullptr});
}
WebRequestPtr FakeHttp::Get(const std::string& url) { return Record({"GET", url, "", false, {}, nullptr}); }
WebRequestPtr FakeHttp::GetImage(const std::string& url, const ImageLimits& limits) {
    return Record({"GET", url, "", true, limits, nullptr});
}

void FakeHttp::Finish(std::size_t index, const Answer& a) {
    if (index >= sent.size()) return;
    WebRequest& r = *sent[index].request;
    // The first answer stands; later ones for the same request are ignored.
    if (r.done) return;
    r.done = true;
    r.status = a.status;
    r.error = a.error || a.status < 200 || a.status > 299;
    // The status is kept on failure, but text and picture stay empty.
    if (r.error) return;
    if (sent[index].image) {
        const ImageLimits& lim = sent[index].limits;
        // Limits are inclusive: with maxWidth 2048, a width of 2048 passes and 2049 fails.
        if (a.width <= 0 || a.height <= 0 || a.width > lim.maxWidth || a.height > lim.maxHeight ||
            a.text.size() > lim.maxBytes) {
            r.error = true;
            return;
        }
        r.width = a.width;
        r.height = a.height;
        // Fills an opaque white picture, four bytes a pixel: 2 x 3 gives 24 bytes. The cast comes
        // first so the product is computed in size_t, not int.
        r.rgba.assign(static_cast<std::size_t>(a.width) * a.height * 4, 255);
    } else {
        r.text = a.text;
    }
}

void FakeHttp::Pump() {
    if (!respond) return;
    // Every request of the record as it is now that is not answered yet. A test may clear the
    // record between frames: what it dropped is no longer answered, and no other request is
    // answered in its place.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].request->done) continue;
        // An empty result leaves the request pending, to be offered again at the next Pump.
        if (auto a = respond(sent[i])) Finish(i, *a);
    }
}

std::size_t FakeHttp::Pending() const {
    std::size_t n = 0;
    for (const auto& s : sent) n += s.request->done ? 0 : 1;
    return n;
}

// ---- WebServices --------------------------------------------------------------------------------

HttpService& WebServices::Http() {
    static NullHttp none;
    return http ? *http : none;
}

LocationService& WebServices::Location() {
    static NoLocation off;
    return location ? *location : off;
}

namespace {

class HttpPump : public EngineSystem {
public:
    // Looks the service up every frame, so one installed later is pumped too.
    void AfterUpdate() override { WebServices::Http().Pump(); }
};

}  // namespace

void WebServices::InstallPump() {
    static HttpPump pump;
    Engine::Get().AddSystem(&pump);
}

}  // namespace glacier
