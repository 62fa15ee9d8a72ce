// Picture decoding for downloads (stb_image), and the XML reader (pugixml).
#include <pugixml.hpp>
#include <stb/stb_image.h>

#include <cstring>

#include "backends/net/CurlHttp.h"

namespace glacier {

bool DecodePicture(const std::string& bytes, const ImageLimits& limits, int& width, int& height,
                   std::vector<uint8_t>& rgba) {
    if (bytes.empty() || bytes.size() > limits.maxBytes) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: a picture too large is refused before its pixels take any memory.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return false;
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) return false;
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

namespace {

void Convert(const pugi::xml_node& node, XmlElement& out) {
    out.name = node.name();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            out.children.emplace_back();
            Convert(c, out.children.back());
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out.text += c.value();
        }
    }
}

}  // namespace

std::optional<XmlElement> PugiXmlReader::Parse(std::string_view text) const {
    pugi::xml_document doc;
    // No entity expansion beyond the five built-in ones: pugixml never loads outside documents.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    XmlElement out;
    Convert(root, out);
    return out;
}

}  // namespace glacier
