/*
 * Simulates short-lived particles in a pool whose first alive_ entries are the live ones. Play
 * sizes the pool, restarts the clock and fires the burst. After that Update picks a time step and
 * Step turns the rate into new particles, handles the end of the duration, then ages and moves
 * what is alive. Particles are born in Emit, which stops quietly when the pool is full.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace glacier {

namespace {
uint32_t nextSeed = 0x9E3779B9u;  // every system its own sequence, the same in every run
}

ParticleSystem::ParticleSystem() : seed_(nextSeed += 0x6D2B79F5u) {
    material.name = "Particle";
    material.unlit = true;
    material.transparent = true;
    material.radialFade = true;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and apart from the game's random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleSystem::RandomDirection() {
    // A direction within `spread` degrees of `desc.direction`, spread evenly over that cap.
    const Vec3 axis = Length(desc.direction) > 1e-6f ? Normalize(desc.direction) : Vec3{0, 1, 0};
    const float cosMax = std::cos(std::clamp(desc.spread, 0.0f, 180.0f) * kDeg2Rad);
    // Equal steps in the cosine cover equal areas of the sphere; drawing the angle itself would
    // crowd particles round the axis. A spread of 90 gives c from 1 down to 0.
    const float c = 1.0f - Random01() * (1.0f - cosMax);
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const float phi = Random01() * 6.2831853f;
    // An axis close to y would make the cross product nearly vanish, so x steps in.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = Normalize(Cross(axis, helper)), v = Cross(axis, u);
    return axis * c + u * (s * std::cos(phi)) + v * (s * std::sin(phi));
}

void ParticleSystem::Reserve() {
    const size_t n = static_cast<size_t>(std::max(desc.maxParticles, 0));
    if (pool_.size() != n) {
        pool_.assign(n, Particle{});
        alive_ = std::min(alive_, static_cast<int>(n));
    }
}

void ParticleSystem::Play() {
    Reserve();
    emitting_ = true;
    elapsed_ = 0.0f;
    owed_ = 0.0f;
    Emit(desc.burst);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    if (pool_.empty()) Reserve();
    const Transform& t = transform();
    const Vec3 centre = t.TransformPoint(desc.offset);
    for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[static_cast<size_t>(alive_++)];
        const Vec3 dir = t.TransformDirection(RandomDirection());
        // The cube root evens out the density by volume: a draw of 0.5 gives 0.79 of the radius,
        // and half the volume lies beyond that.
        const Vec3 inBall = RandomDirection() * (desc.radius * std::cbrt(Random01()));
        p.position = centre + t.TransformDirection(inBall);
        p.velocity = Normalize(dir) * (desc.speedMin + (desc.speedMax - desc.speedMin) * Random01());
        p.age = 0.0f;
        p.lifetime = std::max(0.01f, desc.lifetimeMin + (desc.lifetimeMax - desc.lifetimeMin) * Random01());
    }
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    if (emitting_) {
        elapsed_ += dt;
        if (desc.rate > 0.0f) {
            // Fractions carry over: at 30 per second and 0.016 s steps, owed_ runs 0.48, 0.96,
            // 1.44, so the third step emits one and keeps 0.44.
            owed_ += desc.rate * dt;
            const int whole = static_cast<int>(owed_);
            owed_ -= static_cast<float>(whole);
            Emit(whole);
        }
        if (elapsed_ >= desc.duration) {
            if (desc.loop && desc.duration > 0.0f) {
                // Keeps the overshoot so loops do not drift; a step spanning several loops still
                // fires one burst.
                elapsed_ = std::fmod(elapsed_, desc.duration);
                Emit(desc.burst);
            } else {
                emitting_ = false;
            }
        }
    }
    // Without the floor at 0, a drag of 2 over a 1 s step would reverse the velocity.
    const float keep = std::max(0.0f, 1.0f - desc.drag * dt);
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle takes the dead one's place: the pool stays packed.
            p = pool_[static_cast<size_t>(--alive_)];
            // The index stays put so that the particle just moved in gets its own update this
            // step.
            continue;
        }
        p.velocity.y -= desc.gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        ++i;
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return desc.sizeStart + (desc.sizeEnd - desc.sizeStart) * std::clamp(p.t(), 0.0f, 1.0f);
}

Color ParticleSystem::ColorOf(const Particle& p) const { return Lerp(desc.colorStart, desc.colorEnd, std::clamp(p.t(), 0.0f, 1.0f)); }

void ParticleSystem::Update() {
    const Time& clock = Engine::Get().time;
    Step(desc.unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

bool ParticleSystem::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Play") {
        Play();
        return true;
    }
    if (name == "Stop") {
        // Live particles play out their lives here; OnDisable clears them at once.
        Stop();
        return true;
    }
    return false;
}

}  // namespace glacier
