#pragma once
// The render-quality ladder of the system service and the arithmetic of its decisions, apart
// from the service so that it can be reasoned about (and tested) without a scene.
//
// A quality state is a rendering dpi (the render resolution relative to the screen's physical
// dpi), an MSAA sample count and whether shadows use two cascades. Its score is
//   msaa^resoScoreMsaaPower x dpi x (resoScoreCascadeFactor when cascaded),
// and its value at a frame rate is (fps / maxFps) x (score / physicalDpi)^resolutionPremium.
//
// One step up: dpi x 1.1 up to the physical dpi, then MSAA doubled up to 4, then cascades (when
// the settings allow them). One step down undoes them in the opposite order: cascades off, MSAA
// halved, then dpi / 1.1. Cheaper steps go first on the way down, since a cascade or MSAA costs
// less picture than a lower resolution does.
//
// A decision weighs three candidates (down, keep, up) by their value at the frame rate predicted
// for them from the measured one and the learnt slope (frame rate per unit of score), each weight
// raised to resoScorePower so that the best candidate is strongly preferred, and draws one.
//
// Decisions beyond the plain rules:
// - A predicted frame rate below 0 counts as 0. The "up" candidate of a device that is already
//   slow can be predicted below 0, and an even power would turn that into a large weight: the
//   struggling device would raise its quality.
// - A candidate without a share of the draws is never picked. The draw's range includes 1, which
//   the plain thresholds give to "up" even when "up" weighs nothing or the call is down-only.

#include "services/ResolutionSettings.h"

#include <cstdint>

namespace Dovra::HyperCasual {

struct QualityState {
  float dpi = 0;
  int32_t msaa = 1;
  bool cascade = false;
  bool operator==(const QualityState&) const = default;
};

class QualityLadder {
 public:
  QualityLadder(const ResolutionSettings& settings, float physicalDpi) : settings_(settings), physicalDpi_(physicalDpi) {}

  float CalcDpiScore(const QualityState& state) const;
  float CalcResoScore(float fps, const QualityState& state, float maxFps) const;
  QualityState Up(QualityState state) const;
  QualityState Down(QualityState state) const;
  // The best state: the physical dpi, MSAA 4 and cascades when they are allowed.
  QualityState Top() const;
  // `steps` steps down from the top.
  QualityState Rung(int steps) const;

  enum class Choice { Down, Keep, Up };
  struct Decision {
    QualityState down, keep, up;
    bool downOnly = false;
    float dFpsPerReso = 0;  // the slope memory after this measurement
    double predictedDown = 0, predictedKeep = 0, predictedUp = 0;
    double weightDown = 0, weightKeep = 0, weightUp = 0;
    double t1 = 0, t2 = 0;  // r < t1: down; r < t2: keep; else up

    Choice Choose(double r) const;
    const QualityState& StateOf(Choice c) const { return c == Choice::Down ? down : c == Choice::Up ? up : keep; }
  };
  // One decision at the measured `fps` for the current state, given the previous decision's
  // state, frame rate and slope memory (already filled in when they were empty) and the display's
  // refresh rate, which is the frame rate a candidate is valued against.
  Decision Decide(const QualityState& current, const QualityState& previous, float previousFps, float dFpsPerReso,
                  float fps, float refresh, bool downOnly) const;

 private:
  const ResolutionSettings& settings_;
  float physicalDpi_;
};

const char* ChoiceName(QualityLadder::Choice c);

}  // namespace Dovra::HyperCasual
