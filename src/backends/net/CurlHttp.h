#pragma once
#include <memory>
#include <string>

#include "platform/Web.h"

namespace glacier {

/// HTTP over libcurl's multi interface: Pump moves every transfer on without blocking (name
/// lookups run on curl's resolver thread), so a slow or dead server never holds up a frame.
/// TLS peers are verified; only http and https are spoken, redirects included.
class CurlHttp : public HttpService {
public:
    struct Config {
        std::string caFile;                  // extra authorities (PEM) for self-hosted servers; "" = system's
        long connectTimeoutMs = 10000;       // a server that does not answer a connection
        long requestTimeoutMs = 20000;       // a whole text request
        long imageTimeoutMs = 15000;         // a whole picture download
        std::size_t maxTextBytes = 256 * 1024;  // replies past this are failures
        int maxConcurrentImages = 4;         // picture downloads at once; the others wait their turn
    };
    explicit CurlHttp(Config config);
    ~CurlHttp() override;

    WebRequestPtr PostForm(const std::string& url, const Form& form) override;
    WebRequestPtr Get(const std::string& url) override;
    WebRequestPtr GetImage(const std::string& url, const ImageLimits& limits) override;
    void Pump() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

/// Decodes a PNG, JPEG, GIF or BMP picture within `limits` (size read from the header before
/// any pixel is decoded); false for anything else.
bool DecodePicture(const std::string& bytes, const ImageLimits& limits, int& width, int& height,
                   std::vector<uint8_t>& rgba);

/// The XML reader backed by pugixml.
class PugiXmlReader : public XmlReader {
public:
    std::optional<XmlElement> Parse(std::string_view text) const override;
};

}  // namespace glacier
