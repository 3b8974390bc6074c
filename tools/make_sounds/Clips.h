#pragma once

#include "Dsp.h"

namespace SoundTool {

// Each returns the finished mono samples at kRate, levelled to its own peak.

// Interface.
Buffer MakeButtonClick();
Buffer MakeFlipperClick();
// Result jingles: a rising major arpeggio, a falling minor figure.
Buffer MakeWinFanfare();
Buffer MakeFailSting();
// Fight: `variant` picks pitch and colour, so repeated strikes do not sound the same.
Buffer MakePunch(int variant);
Buffer MakeHeavyHit(int variant);
Buffer MakeBodyThud();
// Crowd: a cheer swell with "hey" shouts; a murmur that loops seamlessly.
Buffer MakeCheer(int variant);
Buffer MakeCrowdMurmur();
// The background track: 32 bars at 120 BPM (64 s), a new section every 8 bars, seamless
// at the loop point.
Buffer MakeMusicLoop();

} // namespace SoundTool
