#pragma once
// The outside services the online parts of the game reach: HTTP (form posts, text and picture
// downloads), an XML reader and the device's location. Each is an interface with a real backend
// (src/backends) and a stand-in here: the null ones of a device with no network, and a recording
// fake for tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glacier {

/// One HTTP request as the game sees it: it finishes in a later frame (never in the frame that
/// sent it), and then holds the reply text, or a decoded picture for picture downloads. A request
/// nobody holds any more is abandoned by the service.
struct WebRequest {
    bool done = false;
    /// Transport failure, time-out, a reply over its size cap, a status other than 2xx, or a
    /// picture that could not be decoded within its caps.
    bool error = false;
    int status = 0;    // the HTTP status, 0 without a reply
    std::string text;  // the reply body; empty on any error (a non-2xx reply reads as "")
    // Picture downloads: the decoded picture, RGBA8, rows top first.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

/// What a picture download may take: bytes on the wire and decoded size.
struct ImageLimits {
    std::size_t maxBytes = 512 * 1024;
    int maxWidth = 2048, maxHeight = 2048;
};

class HttpService {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;
    virtual ~HttpService() = default;
    /// POST of `form`, form-URL-encoded in the order given.
    virtual WebRequestPtr PostForm(const std::string& url, const Form& form) = 0;
    /// GET whose reply is read as text.
    virtual WebRequestPtr Get(const std::string& url) = 0;
    /// GET of a picture (http and https addresses only), decoded within `limits`.
    virtual WebRequestPtr GetImage(const std::string& url, const ImageLimits& limits) = 0;
    /// Moves every request on without waiting; called once a frame.
    virtual void Pump() = 0;

    /// `form` as an application/x-www-form-urlencoded body.
    static std::string EncodeForm(const Form& form);
    /// True for an http:// or https:// address (compared without regard to case).
    static bool IsWebAddress(std::string_view url);
};

/// An element of a parsed XML document: its name, its own text, its child elements in order.
struct XmlElement {
    std::string name, text;
    std::vector<XmlElement> children;
    /// The first child element of that name, nullptr when there is none.
    const XmlElement* Child(std::string_view childName) const;
};

class XmlReader {
public:
    virtual ~XmlReader() = default;
    /// The document's root element; nothing when the text is not well-formed XML.
    virtual std::optional<XmlElement> Parse(std::string_view text) const = 0;
};

/// The device's location service.
class LocationService {
public:
    enum class Status { Stopped, Initializing, Running, Failed };
    virtual ~LocationService() = default;
    /// Whether the user has switched location services on.
    virtual bool IsEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual Status status() const = 0;
    /// The last known position, degrees.
    virtual double latitude() const = 0;
    virtual double longitude() const = 0;
};

/// A network that never answers: every request fails in the next frame (no network).
class NullHttp : public HttpService {
public:
    WebRequestPtr PostForm(const std::string& url, const Form& form) override;
    WebRequestPtr Get(const std::string& url) override;
    WebRequestPtr GetImage(const std::string& url, const ImageLimits& limits) override;
    void Pump() override;

private:
    WebRequestPtr Fail();
    std::vector<WebRequestPtr> pending_;
};

/// Records every request; `respond` (when set) answers a request at the first Pump after it was
/// sent, else it waits for Finish. Tests read `sent` to check what went out, byte for byte.
class FakeHttp : public HttpService {
public:
    struct Sent {
        std::string method, url, body;  // "POST" or "GET"; the encoded form for posts
        bool image = false;
        ImageLimits limits;
        WebRequestPtr request;
    };
    struct Answer {
        int status = 200;
        std::string text;
        bool error = false;
        int width = 0, height = 0;  // for pictures: a picture of this size is "decoded"
    };
    std::vector<Sent> sent;
    std::function<std::optional<Answer>(const Sent&)> respond;

    WebRequestPtr PostForm(const std::string& url, const Form& form) override;
    WebRequestPtr Get(const std::string& url) override;
    WebRequestPtr GetImage(const std::string& url, const ImageLimits& limits) override;
    void Pump() override;
    /// Answers the request sent as `sent[index]`.
    void Finish(std::size_t index, const Answer& answer);
    /// Requests sent and not yet finished.
    std::size_t Pending() const;

private:
    WebRequestPtr Record(Sent s);
};

/// Location services switched off.
class NoLocation : public LocationService {
public:
    bool IsEnabledByUser() const override { return false; }
    void Start() override {}
    void Stop() override {}
    Status status() const override { return Status::Stopped; }
    double latitude() const override { return 0; }
    double longitude() const override { return 0; }
};

/// The web services in use, set by the front end (or a test) before start-up; stand-ins when unset.
struct WebServices {
    static inline HttpService* http = nullptr;
    static inline XmlReader* xml = nullptr;
    static inline LocationService* location = nullptr;
    /// The HTTP service, or a process-wide NullHttp (never null).
    static HttpService& Http();
    /// The XML reader; nullptr when none is installed (documents then cannot be read).
    static const XmlReader* Xml() { return xml; }
    /// The location service, or location switched off.
    static LocationService& Location();
    /// Pumps the HTTP service once a frame from the engine's loop (after Update, before tasks).
    static void InstallPump();
};

}  // namespace glacier
