/*
 * Arranges render settings as a ladder of dpi, MSAA and shadow cascades, and works out the odds of
 * stepping down, staying or stepping up. Decide predicts the frame rate at both neighbours from a
 * learned slope, weighs each candidate by rate and resolution, and turns the weights into the
 * thresholds t1 and t2. Choose then maps a draw from 0 to 1 onto them. Decide stores nothing, so
 * the caller has to hand the returned dFpsPerReso to the next call for the slope to build up.
 */
#include "services/QualityLadder.h"

#include <algorithm>
#include <cmath>

namespace Dovra::HyperCasual {

float QualityLadder::CalcDpiScore(const QualityState& s) const {
  float score = std::pow(static_cast<float>(s.msaa), settings_.resoScoreMsaaPower) * s.dpi;
  return s.cascade ? score * settings_.resoScoreCascadeFactor : score;
}

float QualityLadder::CalcResoScore(float fps, const QualityState& s, float maxFps) const {
  // The score is 1 at the full refresh rate and the physical dpi with MSAA 1 and no cascade.
  return fps / maxFps * std::pow(CalcDpiScore(s) / physicalDpi_, settings_.resolutionPremium);
}

// Changes one setting per step. The cap makes dpi land exactly on the physical value, which opens
// the MSAA steps; at the top the state comes back unchanged, and Decide reads that as "no way up".
QualityState QualityLadder::Up(QualityState s) const {
  if (s.dpi < physicalDpi_)
    s.dpi = std::min(s.dpi * 1.1f, physicalDpi_);
  else if (s.msaa < 4)
    s.msaa *= 2;
  else if (!s.cascade && settings_.shadowCascadeEnabled)
    s.cascade = true;
  return s;
}

// Takes the settings back in the reverse order of Up. It has no lowest rung: dpi goes on
// shrinking, from 440 to 400 and so on.
QualityState QualityLadder::Down(QualityState s) const {
  if (s.cascade)
    s.cascade = false;
  else if (s.msaa > 1)
    s.msaa /= 2;
  else
    s.dpi /= 1.1f;
  return s;
}

QualityState QualityLadder::Top() const { return {physicalDpi_, 4, settings_.shadowCascadeEnabled}; }

// With cascades enabled, 1 step drops them, 2 and 3 halve MSAA to 2 and 1, and the 4th begins on
// dpi. A count of 0 or less gives the top.
QualityState QualityLadder::Rung(int steps) const {
  QualityState s = Top();
  for (int i = 0; i < steps; ++i) s = Down(s);
  return s;
}

QualityLadder::Decision QualityLadder::Decide(const QualityState& current, const QualityState& previous,
                                              float previousFps, float dFpsPerReso, float fps, float refresh,
                                              bool downOnly) const {
  Decision d;
  d.keep = current;
  d.down = Down(current);
  d.up = Up(current);
  d.downOnly = downOnly || d.up == current;

  const float scoreNow = CalcDpiScore(current);
  const float gained = scoreNow - CalcDpiScore(previous);
  d.dFpsPerReso = dFpsPerReso * (1 - settings_.fpsResoRatioUpdate);
  // The rate change per point of score is learned only when the score rose; otherwise the old
  // slope is just scaled down. The test also avoids a division by 0.
  if (gained > 0) d.dFpsPerReso += settings_.fpsResoRatioUpdate * (fps - previousFps) / gained;
  // A positive slope would promise more frames for more quality, so the prediction treats it as
  // flat.
  const float slope = std::min(d.dFpsPerReso, 0.0f);

  auto predict = [&](const QualityState& s) {
    // At 50 fps, a slope of -0.1 and 40 more points of score predict 46 fps.
    return std::max(0.0, static_cast<double>(fps) + static_cast<double>(slope) * (CalcDpiScore(s) - scoreNow));
  };
  auto weigh = [&](double predicted, const QualityState& s) {
    return std::pow(static_cast<double>(CalcResoScore(static_cast<float>(predicted), s, refresh)),
                    static_cast<double>(settings_.resoScorePower));
  };
  d.predictedDown = predict(d.down);
  d.predictedKeep = fps;
  d.predictedUp = predict(d.up);
  d.weightDown = weigh(d.predictedDown, d.down);
  d.weightKeep = weigh(d.predictedKeep, d.keep);
  d.weightUp = d.downOnly ? 0.0 : weigh(d.predictedUp, d.up);

  const double total = d.weightDown + d.weightKeep + d.weightUp;
  if (total > 0) {
    // Weights of 1, 2 and 1 give t1 = 0.25 and t2 = 0.75: a quarter down, half keep, a quarter up.
    d.t1 = d.weightDown / total;
    d.t2 = (d.weightDown + d.weightKeep) / total;
  } else if (d.downOnly) {
    // With no weight at all, as at 0 fps, the permitted choices share the range evenly.
    d.t1 = 0.5;
    d.t2 = 1.0;
  } else {
    d.t1 = 1.0 / 3.0;
    d.t2 = 2.0 / 3.0;
  }
  return d;
}

QualityLadder::Choice QualityLadder::Decision::Choose(double r) const {
  if (r < t1) return Choice::Down;
  if (r < t2) return Choice::Keep;
  if (!downOnly && t2 < 1) return Choice::Up;
  // A draw of exactly 1 with no share left for "up": the last candidate that has one.
  return t2 > t1 ? Choice::Keep : Choice::Down;
}

const char* ChoiceName(QualityLadder::Choice c) {
  switch (c) {
    case QualityLadder::Choice::Down: return "down";
    case QualityLadder::Choice::Keep: return "keep";
    case QualityLadder::Choice::Up: return "up";
  }
  return "?";
}

}  // namespace Dovra::HyperCasual
