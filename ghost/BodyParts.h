#pragma once
// The man's fifteen body parts by the names his templates give them, in the body's declared order.
// The man and a ghost's physics-free copy of him reflect the same names, so a template that fits
// one fits the other.

template <class Parts, class V>
void ReflectBodyParts(Parts& p, V& v) {
  v("head", p.head);
  v("leftForearm", p.leftForearm);
  v("rightForearm", p.rightForearm);
  v("leftUpperArm", p.leftUpperArm);
  v("rightUpperArm", p.rightUpperArm);
  v("leftHand", p.leftHand);
  v("rightHand", p.rightHand);
  v("pelvis", p.pelvis);
  v("chest", p.chest);
  v("leftFoot", p.leftFoot);
  v("rightFoot", p.rightFoot);
  v("leftLeg", p.leftLeg);
  v("rightLeg", p.rightLeg);
  v("leftThigh", p.leftThigh);
  v("rightThigh", p.rightThigh);
}
