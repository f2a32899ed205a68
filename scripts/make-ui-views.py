#!/usr/bin/env python3
"""Writes the view templates of the game's screens (assets/UIViews/*.prefab.json) and the small
templates they make copies of (assets/UIViews/Parts/), from the layout below, so that the three
main views share one layout and one look. Each view is stored as "UIViews/" + its class name and
carries its component at the root with every reference wired.

Layout on the 1080x1920 reference canvas (the canvas scales by width): a safe margin of 48 units
at the sides, 110 at the top (status bar, notch) and 130 at the bottom (home bar, thumbs); the
counters along the top, the big buttons along the bottom within thumb reach, the result widgets in
the middle below the level-complete banner. Sprites come from the atlas UI/Atlas
(scripts/make-ui-art.py); texts are in the interface font (CJK-capable). Run this only to change
the layout:

    python3 scripts/make-ui-views.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "UIViews")

SIDE, TOP, BOTTOM = 48, 110, 130
ATLAS = "UI/Atlas:"
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
NAVY = {"r": 0.169, "g": 0.137, "b": 0.314, "a": 1}
GOLD = {"r": 1, "g": 0.882, "b": 0.302, "a": 1}
MIDDLE_CENTER, MIDDLE_LEFT = 4, 3
FLYING_COIN = "UIViews/Parts/FlyingCoin"
CHECK_POINT = "UIViews/Parts/LevelProgressGaugeCheckPoint"


def v2(x, y):
    return {"x": x, "y": y}


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "fields": {
        "anchorMin": v2(*anchor), "anchorMax": v2(*(anchor_max or anchor)),
        "pivot": v2(*(pivot or (0.5, 0.5))), "anchoredPosition": v2(*pos), "sizeDelta": v2(*size)}}


def stretch(inset=0):
    return rect((0, 0), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1))


def image(sprite, sliced=False, color=WHITE, raycast=False):
    fields = {"sprite": ATLAS + sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        fields["type"] = 1
    return {"type": "Image", "fields": fields}


def text(value, size, color=WHITE, align=MIDDLE_CENTER, overflow=False, line_spacing=1.0):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
              "lineSpacing": line_spacing}
    if overflow:
        fields["horizontalOverflow"] = 1
        fields["verticalOverflow"] = 1
    return {"type": "Text", "fields": fields}


def node(name, *components, children=(), active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def button(name, placement, sprite, icon, label=None, label_size=52, children=()):
    """A big rounded button: its face is the button's target graphic, an icon on top, a caption below."""
    parts = [node("Icon", rect((0.5, 1), (0.5, 1), (0, -24), (120, 120)) if label else rect(size=(104, 104)),
                  image(icon))]
    if label:
        parts.append(node("Label", rect((0.5, 0), (0.5, 0), (0, 28), (250, 66)), text(label, label_size)))
    # A locked button (not interactable) turns grey but stays solid, so its caption still reads.
    colors = {"disabledColor": {"r": 0.62, "g": 0.62, "b": 0.68, "a": 1}, "pressedColor": {"r": 0.8, "g": 0.8, "b": 0.8, "a": 1}}
    return node(name, placement, image(sprite, sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": {"ref": name}, "colors": colors}},
                children=parts + list(children))


def top_bar():
    level = node("LevelCount", rect((0.5, 1), (0.5, 1), (0, -TOP), (270, 200)), image("panel", sliced=True),
                 children=[node("Text", stretch(10), text("关卡\n1", 60, NAVY, line_spacing=0.95))])
    coins = node("CoinCount", rect((0, 1), (0, 1), (SIDE, -TOP), (330, 116)), image("pill", sliced=True),
                 children=[node("Icon", rect((0, 0.5), (0, 0.5), (10, 0), (96, 96)), image("coin")),
                           node("Text", rect((0, 0.5), (0, 0.5), (118, 0), (200, 100)),
                                text("0", 68, align=MIDDLE_LEFT, overflow=True))])
    plus = node("CoinPlus", rect((0, 1), (0, 1), (SIDE + 118, -TOP - 126), (190, 88)), image("pill", sliced=True),
                text("+0", 56, GOLD))
    retry = button("Retry", rect((1, 1), (1, 1), (-SIDE, -TOP), (150, 150)), "button_orange", "icon_retry")
    reward = button("Reward", rect((1, 1), (1, 1), (-SIDE, -TOP - 176), (170, 210)), "button_purple", "icon_reward",
                    "英雄", 48)
    timer = node("RewardTimer", rect((1, 1), (1, 1), (-SIDE, -TOP - 176), (260, 116)), image("pill", sliced=True),
                 children=[node("Icon", rect((0, 0.5), (0, 0.5), (12, 0), (92, 92)), image("icon_clock")),
                           node("Text", rect((0, 0.5), (0, 0.5), (112, 0), (140, 100)),
                                text("3:00", 64, align=MIDDLE_LEFT, overflow=True))])
    return [level, coins, plus, retry, reward, timer]


def bottom_bar():
    lock = node("Lock", rect((1, 1), (0.5, 0.5), (-22, -18), (120, 170)),
                children=[node("Icon", rect((0.5, 1), (0.5, 1), (0, 0), (96, 112)), image("lock")),
                          node("Level", rect((0.5, 0), (0.5, 0), (0, 0), (104, 66)), image("pill", sliced=True),
                               text("20", 46))])
    skin = button("Skin", rect((0, 0), (0, 0), (SIDE, BOTTOM), (260, 236)), "button_blue", "icon_skin", "皮肤")
    long_level = button("LongLevel", rect((1, 0), (1, 0), (-SIDE, BOTTOM), (260, 236)), "button_green", "icon_long",
                        "长关卡", children=[lock])
    normal_level = button("NormalLevel", rect((1, 0), (1, 0), (-SIDE, BOTTOM), (260, 236)), "button_orange",
                          "icon_normal", "普通关卡", 46)
    return [skin, long_level, normal_level]


def gauge(owner):
    owners = {"coinGetUiAnimation": {"ref": "CoinFlight"} if owner == "flight" else None,
              "ownerSimple": {"ref": "."} if owner == "simple" else None,
              "ownerSimple2": {"ref": "."} if owner == "simple2" else None}
    fields = {"gauge": {"ref": "Gauge/Bar"}, "gaugeFill": {"ref": "Gauge/Bar/Fill"},
              "checkPointRoot": {"ref": "Gauge/Bar/CheckPoints"}, "checkPointTemplate": CHECK_POINT,
              "coinTemplate": FLYING_COIN, "duration": 1.2}
    fields.update({k: v for k, v in owners.items() if v})
    # Narrower than its backdrop, so that the labels of the marks at both ends stay on it.
    bar = node("Bar", rect((0.5, 0), (0.5, 0), (0, 56), (780, 64)), image("gauge_back", sliced=True),
               children=[node("Fill", rect((0, 0), (0, 0.5), (0, 0), (0, 0), anchor_max=(0, 1)),
                              image("gauge_fill", sliced=True)),
                         node("CheckPoints", stretch())])
    return node("Gauge", rect((0.5, 0.42), size=(960, 270)), image("pill", sliced=True),
                {"type": "LevelProgressGauge", "fields": fields}, children=[bar])


def stars():
    slots = []
    for i, (x, y, size) in enumerate([(-235, 40, 180), (0, 70, 210), (235, 40, 180)], start=1):
        slots.append(node(f"Star{i}", rect(pos=(x, y), size=(size, size)), image("star_off"),
                          children=[node("On", stretch(), image("star_on"))]))
    coins = node("Coins", rect((0.5, 0), (0.5, 0), (0, 36), (300, 110)),
                 children=[node("Icon", rect((0, 0.5), (0, 0.5), (0, 0), (96, 96)), image("coin")),
                           node("Label", rect((0, 0.5), (0, 0.5), (112, 0), (200, 100)),
                                text("+0", 76, NAVY, MIDDLE_LEFT, overflow=True))])
    panel = node("Panel", stretch(), image("panel", sliced=True), children=slots + [coins])
    fields = {"root": {"ref": "Stars/Panel"}, "star1On": {"ref": "Stars/Panel/Star1/On"},
              "star2On": {"ref": "Stars/Panel/Star2/On"}, "star3On": {"ref": "Stars/Panel/Star3/On"},
              "coinRoot": {"ref": "Stars/Panel/Coins"}, "coinLabel": {"ref": "Stars/Panel/Coins/Label"},
              "coinIcon": {"ref": "Stars/Panel/Coins/Icon"}, "coinGetUiAnimation": {"ref": "CoinFlight"}}
    return node("Stars", rect((0.5, 0.42), size=(760, 440)), {"type": "LevelEvalStars", "fields": fields},
                children=[panel])


def coin_flight():
    return node("CoinFlight", stretch(), {"type": "CoinGetUiAnimation", "fields": {
        "animationCoinTemplate": FLYING_COIN, "counterCoinIcon": {"ref": "CoinCount/Icon"}, "popRadius": 150}})


COMMON_REFS = {
    "skinButton": "Skin", "longLevelButton": "LongLevel", "normalLevelButton": "NormalLevel",
    "retryButton": "Retry", "rewardButton": "Reward", "levelCountRoot": "LevelCount",
    "levelCountText": "LevelCount/Text", "coinCountRoot": "CoinCount", "coinCountText": "CoinCount/Text",
    "coinAdditiveCounterText": "CoinPlus", "longLevelButtonLock": "LongLevel/Lock",
    "longLevelUnlockLevelText": "LongLevel/Lock/Level", "rewardTimerRoot": "RewardTimer",
    "rewardTimerText": "RewardTimer/Text", "levelProgressGauge": "Gauge"}


def main_view(class_name, full):
    refs = dict(COMMON_REFS)
    widgets = [gauge({"MainUIView": "flight", "SimpleMainUIView": "simple", "SimpleMainUIView2": "simple2"}[class_name])]
    if full:
        refs.update({"coinGetUiAnimation": "CoinFlight", "levelEvalStars": "Stars"})
        widgets += [stars()]
    # The coin flight comes last so that the coins fly over everything else.
    children = top_bar() + bottom_bar() + widgets + ([coin_flight()] if full else [])
    fields = {k: {"ref": v} for k, v in refs.items()}
    return node(class_name, stretch(), {"type": class_name, "fields": fields}, children=children)


def flying_coin():
    return node("FlyingCoin", rect(size=(88, 88)), image("coin"))


def check_point():
    label = node("Label", rect((0.5, 0.5), pos=(0, 84), size=(150, 70)),
                 children=[node("Coin", rect((0, 0.5), (0, 0.5), (0, 0), (52, 52)), image("coin")),
                           node("Text", rect((0, 0.5), (0, 0.5), (56, 0), (94, 70)),
                                text("+0", 46, align=MIDDLE_LEFT, overflow=True))])
    fields = {"text": {"ref": "Label/Text"}, "line": {"ref": "Line"}}
    return node("LevelProgressGaugeCheckPoint", rect((0, 0.5), size=(150, 96)),
                {"type": "LevelProgressGaugeCheckPoint", "fields": fields},
                children=[node("Line", rect(size=(16, 96)), image("checkpoint_line")), label])


def write(path, template):
    full = os.path.join(OUT, path + ".prefab.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("MainUIView", main_view("MainUIView", True))
    write("SimpleMainUIView", main_view("SimpleMainUIView", False))
    write("SimpleMainUIView2", main_view("SimpleMainUIView2", False))
    write("Parts/FlyingCoin", flying_coin())
    write("Parts/LevelProgressGaugeCheckPoint", check_point())
    print(f"wrote the view templates under {OUT}")


if __name__ == "__main__":
    main()
