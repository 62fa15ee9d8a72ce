#include "core/Modules.h"

#include <charconv>
#include <cmath>

#include "platform/Services.h"

namespace glacier {

std::string ScoreServerLink(std::string_view path) {
    return Services::Config().Get("scoreServerBaseAddress") + std::string(path);
}

std::string MakerFileLink(std::string_view path) {
    return Services::Config().Get("makerFileServerAddress") + std::string(path);
}

void Modules::ClearHooks() {
    resetMissionsHook = nullptr;
    resetChallengeHook = nullptr;
    resetPickupsHook = nullptr;
    trackRestartHook = nullptr;
}

void Modules::RestoreDefaults() {
#define GLACIER_MODULES_RESTORE(type, name, def) name = def;
    GLACIER_MODULES_FIELDS(GLACIER_MODULES_RESTORE)
    GLACIER_MODULES_SCENE_FIELDS(GLACIER_MODULES_RESTORE)
#undef GLACIER_MODULES_RESTORE
}

void Modules::ApplySettings() {
#define GLACIER_MODULES_RESTORE(type, name, def) name = def;
    GLACIER_MODULES_SETTING_FIELDS(GLACIER_MODULES_RESTORE)
#undef GLACIER_MODULES_RESTORE
}

namespace {

// Minimal JSON writers for the field types of the hub.
void Json(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void Json(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back as this float
    out.append(buf, r.ptr);
}
void Json(std::string& out, int32_t v) { out += std::to_string(v); }
void Json(std::string& out, bool v) { out += v ? "true" : "false"; }
void Json(std::string& out, StatusGame v) { out += std::to_string(static_cast<int32_t>(v)); }
void Json(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}
void Json(std::string& out, Vec2 v) {
    out += '[';
    Json(out, v.x);
    out += ',';
    Json(out, v.y);
    out += ']';
}
void Json(std::string& out, const Color& c) {
    out += '[';
    Json(out, c.r);
    out += ',';
    Json(out, c.g);
    out += ',';
    Json(out, c.b);
    out += ',';
    Json(out, c.a);
    out += ']';
}
template <class T>
void Json(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        Json(out, list[i]);
    }
    out += ']';
}

}  // namespace

std::string Modules::DumpStateJson() {
    std::string out = "{";
    bool first = true;
#define GLACIER_MODULES_DUMP(type, name, def) \
    if (!first) out += ',';                   \
    first = false;                            \
    out += "\"" #name "\":";                  \
    Json(out, name);
    GLACIER_MODULES_FIELDS(GLACIER_MODULES_DUMP)
#undef GLACIER_MODULES_DUMP
    out += '}';
    return out;
}

}  // namespace glacier
