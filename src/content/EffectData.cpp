/*
 * Turns a JSON document of named emitters into EmitterDesc values and keeps the game's own set for
 * lookup. The first GameEffect call reads the file and hands its text to ParseEffects, which
 * passes each entry to ReadEmitter, where Number and Vector check the values. Failure travels back
 * as false plus a text that names the spot, for example "effects.json: puff.direction[1]: not a
 * number". Reading stops at the first fault.
 */
#include "content/EffectData.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/TrackData.h"

namespace glacier {

namespace {

using nlohmann::json;

bool Number(const json& v, const std::string& where, float lo, float hi, float& out, std::string& error) {
    if (!v.is_number()) {
        error = where + ": not a number";
        return false;
    }
    const double d = v.get<double>();
    // Compared as double before narrowing, both bounds included; the negated form also rejects
    // NaN. A bound of 0.01f widens to about 0.0099999998, so 0.01 in the file passes. On failure
    // out keeps its old value.
    if (!(d >= lo && d <= hi)) {
        error = where + ": " + v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Writes n consecutive floats starting at out, so callers pass the first member of a vector or
// colour and depend on the others following it in order. A bad element stops the loop with the
// earlier ones already written.
bool Vector(const json& v, const std::string& where, float lo, float hi, float* out, size_t n, std::string& error) {
    if (!v.is_array() || v.size() != n) {
        error = where + ": not a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (!Number(v[i], where + "[" + std::to_string(i) + "]", lo, hi, out[i], error)) return false;
    return true;
}

bool ReadEmitter(const std::string& name, const json& o, EmitterDesc& d, std::string& error) {
    if (!o.is_object()) {
        error = name + ": not an object";
        return false;
    }
    d.name = name;
    // Whole-number fields pass through this float and are cut toward zero: a burst of 2.7 becomes
    // 2, and 0.5 becomes 0, which the burst-or-rate check below counts as no burst.
    float count = 0;
    for (const auto& [key, v] : o.items()) {
        const std::string where = name + "." + key;
        bool ok = true;
        if (key == "maxParticles") {
            ok = Number(v, where, 1, 4096, count, error);
            d.maxParticles = static_cast<int>(count);
        } else if (key == "burst") {
            ok = Number(v, where, 0, 4096, count, error);
            d.burst = static_cast<int>(count);
        } else if (key == "duration") ok = Number(v, where, 0, 60, d.duration, error);
        else if (key == "loop" || key == "unscaledTime") {
            if (!v.is_boolean()) {
                error = where + ": not true or false";
                return false;
            }
            (key == "loop" ? d.loop : d.unscaledTime) = v.get<bool>();
        } else if (key == "rate") ok = Number(v, where, 0, 10000, d.rate, error);
        else if (key == "lifetimeMin") ok = Number(v, where, 0.01f, 30, d.lifetimeMin, error);
        else if (key == "lifetimeMax") ok = Number(v, where, 0.01f, 30, d.lifetimeMax, error);
        else if (key == "speedMin") ok = Number(v, where, 0, 200, d.speedMin, error);
        else if (key == "speedMax") ok = Number(v, where, 0, 200, d.speedMax, error);
        else if (key == "spread") ok = Number(v, where, 0, 180, d.spread, error);
        else if (key == "radius") ok = Number(v, where, 0, 50, d.radius, error);
        else if (key == "gravity") ok = Number(v, where, -100, 100, d.gravity, error);
        else if (key == "drag") ok = Number(v, where, 0, 50, d.drag, error);
        else if (key == "sizeStart") ok = Number(v, where, 0, 20, d.sizeStart, error);
        else if (key == "sizeEnd") ok = Number(v, where, 0, 20, d.sizeEnd, error);
        else if (key == "glow") ok = Number(v, where, 0, 1, d.glow, error);
        else if (key == "direction") ok = Vector(v, where, -1, 1, &d.direction.x, 3, error);
        else if (key == "offset") ok = Vector(v, where, -50, 50, &d.offset.x, 3, error);
        else if (key == "colorStart") ok = Vector(v, where, 0, 1, &d.colorStart.r, 4, error);
        else if (key == "colorEnd") ok = Vector(v, where, 0, 1, &d.colorEnd.r, 4, error);
        else {
            // A misspelt key fails here instead of silently leaving the default in place.
            error = where + ": unknown field";
            return false;
        }
        if (!ok) return false;
    }
    // The cross-field checks wait until the loop is done, because the fields they compare may come
    // in any order or be absent; an absent one takes part with its EmitterDesc default. Equal
    // minimum and maximum pass.
    if (d.lifetimeMin > d.lifetimeMax || d.speedMin > d.speedMax) {
        error = name + ": a minimum is above its maximum";
        return false;
    }
    if (d.burst > d.maxParticles) {
        error = name + ": the burst is larger than the pool (maxParticles)";
        return false;
    }
    if (d.burst == 0 && d.rate <= 0.0f) {
        error = name + ": neither a burst nor a rate, it would show nothing";
        return false;
    }
    if (d.loop && d.duration <= 0.0f) {
        error = name + ": a looping effect needs a duration";
        return false;
    }
    return true;
}

}  // namespace

bool ParseEffects(const std::string& text, std::map<std::string, EmitterDesc>& out, std::string& error) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "effects.json: not a JSON object";
        return false;
    }
    // Cleared only once the document is known to be an object, so malformed text leaves the
    // caller's map as it was. A bad emitter further on leaves the entries stored before it.
    out.clear();
    for (const auto& [name, emitter] : doc.items()) {
        EmitterDesc d;
        if (!ReadEmitter(name, emitter, d, error)) {
            error = "effects.json: " + error;
            return false;
        }
        out.emplace(name, std::move(d));
    }
    return true;
}

const EmitterDesc* GameEffect(std::string_view name) {
    // Runs on the first call only, and a failed read is kept too: later calls do not try again.
    // The map is const afterwards, so returned pointers stay valid until static destruction at
    // exit.
    static const std::map<std::string, EmitterDesc> effects = [] {
        std::map<std::string, EmitterDesc> m;
        const std::string path = ContentDataDir() + "/effects/effects.json";
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // A file that does not open leaves error empty, which selects the "cannot read" text; an
        // empty file opens but fails in ParseEffects, which sets its own error.
        if (!in || !ParseEffects(text.str(), m, error))
            std::fprintf(stderr, "effects: %s\n", error.empty() ? ("cannot read " + path).c_str() : error.c_str());
        return m;
    }();
    const auto it = effects.find(std::string(name));
    return it == effects.end() ? nullptr : &it->second;
}

}  // namespace glacier
