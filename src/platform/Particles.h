#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

/// How an emitter makes its particles: plain data, so effects are described in data files.
/// Directions and the emission shape are in the emitter object's frame; particles then move in
/// the world.
struct EmitterDesc {
    std::string name;
    int maxParticles = 64;          // the pool's size: no particle is made beyond it
    float duration = 1.0f;          // seconds of emission per play
    bool loop = false;              // start over at the end of the duration
    int burst = 0;                  // particles at the start of each play (and each loop)
    float rate = 0.0f;              // particles per second while emitting
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 3.0f;
    Vec3 direction{0, 1, 0};        // the middle of the start velocities
    float spread = 180.0f;          // degrees round `direction` (180: every way)
    float radius = 0.0f;            // particles start in a ball of this radius
    Vec3 offset{};                  // the ball's centre from the object
    float gravity = 0.0f;           // units per second squared, downwards
    float drag = 0.0f;              // share of the speed lost per second
    float sizeStart = 0.3f, sizeEnd = 0.0f;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    float glow = 0.0f;              // how much the colour shines on its own (0 lit, 1 bright)
    bool unscaledTime = false;      // runs on while the game's time is stopped
};

/// One live particle (world space).
struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    float age = 0.0f;
    float lifetime = 1.0f;
    /// Share of its life gone, 0 to 1.
    float t() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

/// A pooled particle emitter: the pool holds `desc.maxParticles` particles, made when the
/// description is first played, so playing, emitting and updating never allocate. Drawn by the
/// renderer as camera-facing soft discs, one instance each. Answers the messages "Play" and
/// "Stop". Its random draws come from its own generator, never the game's, so effects do not
/// change what happens in a run.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    EmitterDesc desc;
    Material material;  // unlit, transparent, soft round; its colour tints every particle

    ParticleSystem();
    /// Starts emitting from the object's place now (a burst, then the rate for the duration).
    void Play();
    /// Stops emitting; with `clear` the live particles go too.
    void Stop(bool clear = false);
    /// Adds `count` particles now (as many as the pool has room for).
    void Emit(int count);
    /// Emitting or with particles still alive.
    bool IsPlaying() const { return emitting_ || alive_ > 0; }
    bool emitting() const { return emitting_; }
    int aliveCount() const { return alive_; }
    /// The live particles, [0, aliveCount()).
    const Particle* particles() const { return pool_.data(); }
    /// Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    /// Advances the system by `dt` seconds (Update does this with the frame time).
    void Step(float dt);

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void OnDisable() override { Stop(true); }

private:
    void Reserve();
    float Random01();
    Vec3 RandomDirection();
    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles the rate owes
    uint32_t seed_ = 0;
};

}  // namespace glacier
