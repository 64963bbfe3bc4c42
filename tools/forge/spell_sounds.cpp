// What the spells play: casts, flights, hits and the loops of the fields
// that stay (the meteors' orbit, the shield, the growing sphere, the
// tornado), each told apart by kind and pitch.
#include "forge.h"

namespace forge {

// Returns the spell sounds as pairs of a name and a Wave by passing one fixed table of settings to
// TableSounds, so a sound is added or changed by editing its row and no other code in this
// function.
std::vector<std::pair<std::string, Wave>> DemoSpellSounds()
{
    // A row holds the path, the kind of tone, its pitch, its length and a flag. Noise rows carry
    // pitch 0, as MakeTone uses no frequency for Tone::Noise. The flag is true in just four rows,
    // the loops of the fields that stay: MeteorBarrierAmbient, ShieldIdle, SphereGrow and
    // tornadospell, each with a length of 1.00. Two paths may share the same settings: RipperFire
    // and OvumFire are both a chirp at 520 for 0.25.
    static const table_sound_s sounds[] = {
        {"weapons/BlastFire.wav", Tone::Noise, 0, 0.30, false},
        {"weapons/RedRainHit.wav", Tone::Noise, 0, 0.50, false},
        {"weapons/RedRainPowerHit.wav", Tone::Noise, 0, 0.70, false},
        {"weapons/Spell Blue Ring.wav", Tone::Chirp, 620, 0.40, false},
        {"weapons/PhoenixPowerHit.wav", Tone::Noise, 0, 0.90, false},
        {"weapons/MagicMissileSpreadFire.wav", Tone::Chirp, 700, 0.30, false},
        {"weapons/MagicMissileHit.wav", Tone::Square, 300, 0.20, false},
        {"weapons/MaceBallCast.wav", Tone::Chirp, 150, 0.40, false},
        {"weapons/MaceBallBounce.wav", Tone::Square, 90, 0.15, false},
        {"weapons/MaceBallDeath.wav", Tone::Noise, 0, 0.50, false},
        {"weapons/RipperFire.wav", Tone::Chirp, 520, 0.25, false},
        {"weapons/RipperImpact.wav", Tone::Noise, 0, 0.30, false},
        {"weapons/RipperDamage.wav", Tone::Square, 420, 0.12, false},
        {"weapons/MeteorBarrierCast.wav", Tone::Chirp, 240, 0.50, false},
        {"weapons/MeteorBarrierAmbient.wav", Tone::Sine, 130, 1.00, true},
        {"weapons/MeteorBarrierSeek.wav", Tone::Chirp, 460, 0.30, false},
        {"weapons/MeteorBarrierImpact.wav", Tone::Noise, 0, 0.40, false},
        {"weapons/Shield.wav", Tone::Chirp, 330, 0.50, false},
        {"weapons/ShieldIdle.wav", Tone::Noise, 0, 1.00, true},
        {"weapons/ShieldAttack.wav", Tone::Square, 800, 0.20, false},
        {"weapons/SphereGrow.wav", Tone::Sine, 200, 1.00, true},
        {"weapons/SphereFire.wav", Tone::Chirp, 360, 0.30, false},
        {"weapons/SphereImpact.wav", Tone::Noise, 0, 0.60, false},
        {"weapons/SpherePowerFire.wav", Tone::Chirp, 560, 0.40, false},
        {"weapons/tornadospell.wav", Tone::Noise, 0, 1.00, true},
        {"weapons/Lightning.wav", Tone::Square, 1000, 0.20, false},
        {"weapons/FirewallCast.wav", Tone::Noise, 0, 0.40, false},
        {"weapons/FirewallDamage.wav", Tone::Chirp, 260, 0.20, false},
        {"weapons/OvumFire.wav", Tone::Chirp, 520, 0.25, false},
        {"weapons/FlyingFistImpact.wav", Tone::Noise, 0, 0.35, false},
        {"weapons/FireballPowerImpact.wav", Tone::Noise, 0, 0.60, false},
    };
    return TableSounds(sounds);
}

}  // namespace forge
