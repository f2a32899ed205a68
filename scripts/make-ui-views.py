#!/usr/bin/env python3
"""Writes the view templates of the game's screens (assets/UIViews/*.prefab.json), the small
templates they make copies of (assets/UIViews/Parts/) and the HUD widgets of the main scene
(assets/UI/Hud.prefab.json, nested in the scene's canvas), from the layout below, so that every
screen shares one layout and one look. Each view is stored as "UIViews/" + its class name and
carries its component at the root with every reference wired.

The HUD sits under the views: what it shows at a level's start (the level number, the skin and
long-level buttons, the retry button) lies exactly where the main views show theirs, so that a
player sees one button for each thing whichever of them is on; the skin lists and the
confirmation open over both.

Layout on the 1080x1920 reference canvas (the canvas scales by width): a safe margin of 48 units
at the sides, 110 at the top (status bar, notch) and 130 at the bottom (home bar, thumbs); the
counters along the top, the big buttons along the bottom within thumb reach, the result widgets in
the middle below the level-complete banner. Sprites come from the atlas UI/Atlas
(scripts/make-ui-art.py); texts are in the interface font (CJK-capable). Run this only to change
the layout:

    python3 scripts/make-ui-views.py
"""

import os
from assetfile import write_json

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
COIN_ELEMENT = "UIViews/Parts/CoinSkinListElement"
COIN_SIMPLE_ELEMENT = "UIViews/Parts/CoinSkinListSimpleElement"
GRID_ROW = "UIViews/Parts/CoinSkinListGridRow"
LEVEL_ELEMENT = "UIViews/Parts/LevelSkinListElement"
SKIN_TABLE_ELEMENT = "UIViews/Parts/SkinTableElement"
COUNTER_DIGIT = "UIViews/Parts/CounterDigit"
UPPER_CENTER, LOWER_CENTER = 1, 7
RED = {"r": 0.91, "g": 0.27, "b": 0.24, "a": 1}
DIM = {"r": 0.06, "g": 0.05, "b": 0.16, "a": 0.62}
GREY_TEXT = {"r": 0.33, "g": 0.35, "b": 0.45, "a": 1}
DIGITS = [ATLAS + f"digit_{i}" for i in range(10)]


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


def button(name, placement, sprite, icon, label=None, label_size=52, children=(), at=""):
    """A big rounded button: its face is the button's target graphic, an icon on top, a caption below.
    `at`: the path of its parent from the template's root, when it is not a child of the root."""
    parts = [node("Icon", rect((0.5, 1), (0.5, 1), (0, -24), (120, 120)) if label else rect(size=(104, 104)),
                  image(icon))]
    if label:
        parts.append(node("Label", rect((0.5, 0), (0.5, 0), (0, 28), (250, 66)), text(label, label_size)))
    # A locked button (not interactable) turns grey but stays solid, so its caption still reads.
    colors = {"disabledColor": {"r": 0.62, "g": 0.62, "b": 0.68, "a": 1}, "pressedColor": {"r": 0.8, "g": 0.8, "b": 0.8, "a": 1}}
    return node(name, placement, image(sprite, sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": {"ref": at + name}, "colors": colors}},
                children=parts + list(children))


def retry_button(at=""):
    return button("Retry", rect((1, 1), (1, 1), (-SIDE, -TOP), (150, 150)), "button_orange", "icon_retry", at=at)


def level_count_card(name):
    return node(name, rect((0.5, 1), (0.5, 1), (0, -TOP), (270, 200)), image("panel", sliced=True),
                children=[node("Text", stretch(10), text("关卡\n1", 60, NAVY, line_spacing=0.95))])


def top_bar():
    level = level_count_card("LevelCount")
    coins = node("CoinCount", rect((0, 1), (0, 1), (SIDE, -TOP), (330, 116)), image("pill", sliced=True),
                 children=[node("Icon", rect((0, 0.5), (0, 0.5), (10, 0), (96, 96)), image("coin")),
                           node("Text", rect((0, 0.5), (0, 0.5), (118, 0), (200, 100)),
                                text("0", 68, align=MIDDLE_LEFT, overflow=True))])
    plus = node("CoinPlus", rect((0, 1), (0, 1), (SIDE + 118, -TOP - 126), (190, 88)), image("pill", sliced=True),
                text("+0", 56, GOLD))
    retry = retry_button()
    reward = button("Reward", rect((1, 1), (1, 1), (-SIDE, -TOP - 176), (170, 210)), "button_purple", "icon_reward",
                    "英雄", 48)
    timer = node("RewardTimer", rect((1, 1), (1, 1), (-SIDE, -TOP - 176), (260, 116)), image("pill", sliced=True),
                 children=[node("Icon", rect((0, 0.5), (0, 0.5), (12, 0), (92, 92)), image("icon_clock")),
                           node("Text", rect((0, 0.5), (0, 0.5), (112, 0), (140, 100)),
                                text("3:00", 64, align=MIDDLE_LEFT, overflow=True))])
    return [level, coins, plus, retry, reward, timer]


def bottom_bar(at=""):
    lock = node("Lock", rect((1, 1), (0.5, 0.5), (-22, -18), (120, 170)),
                children=[node("Icon", rect((0.5, 1), (0.5, 1), (0, 0), (96, 112)), image("lock")),
                          node("Level", rect((0.5, 0), (0.5, 0), (0, 0), (104, 66)), image("pill", sliced=True),
                               text("20", 46))])
    skin = button("Skin", rect((0, 0), (0, 0), (SIDE, BOTTOM), (260, 236)), "button_blue", "icon_skin", "皮肤", at=at)
    long_level = button("LongLevel", rect((1, 0), (1, 0), (-SIDE, BOTTOM), (260, 236)), "button_green", "icon_long",
                        "长关卡", children=[lock], at=at)
    normal_level = button("NormalLevel", rect((1, 0), (1, 0), (-SIDE, BOTTOM), (260, 236)), "button_orange",
                          "icon_normal", "普通关卡", 46, at=at)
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


def anim(prop, keys, wrap=1, ease=True, play=True):
    """An AnimationPlayer of one track: prop 0 position, 1 scale, 2 z rotation, 3 alpha;
    keys (time, value) with a number (alpha, rotation, uniform scale) or an (x, y) pair."""
    def value(v):
        if isinstance(v, tuple):
            return {"x": v[0], "y": v[1], "z": 0}
        return {"x": v, "y": v, "z": v}
    return {"type": "AnimationPlayer", "fields": {
        "tracks": [{"property": prop, "ease": ease, "keys": [{"time": t, "value": value(v)} for t, v in keys]}],
        "wrapMode": wrap, "playOnEnable": play}}


def pill_text(name, placement, value, size, color=WHITE):
    return node(name, placement, image("pill", sliced=True), children=[node("Text", stretch(14), text(value, size, color))])


# ---- the HUD widgets of the main scene ----

def hud_fail_text():
    # The card and the words pop together (the widget scales both).
    place = rect((0.5, 0.62), size=(860, 210))
    fields = {"label": {"ref": "FailText/Label"}, "backdrop": {"ref": "FailText/Card"}, "scaleSpeed": 9}
    return node("FailText", stretch(), {"type": "LevelFailText", "fields": fields},
                children=[node("Card", place, image("panel", sliced=True)),
                          node("Label", place, text("Try Again!", 84, RED))])


def hud_guide():
    def mark(side, x):
        ring = node("Ring", rect(pos=(0, -30), size=(230, 230)), image("tap_ring"),
                    anim(1, [(0, 0.6), (0.9, 1.3)], wrap=1, ease=False))
        ring["components"].append(anim(3, [(0, 0.9), (0.9, 0)], wrap=1, ease=False))
        return node(side, rect(pos=(x, 0), size=(240, 260)),
                    children=[ring, node("Thumb", rect(pos=(0, 20), size=(136, 170)), image("tap_mark"))])
    # The position track sets the anchored position itself: the keys bob round the marks' place.
    marks = node("Marks", rect((0.5, 0), (0.5, 0.5), (0, 540), (1080, 280)),
                 anim(0, [(0, (0, 540)), (0.45, (0, 516)), (0.9, (0, 540))], wrap=1),
                 children=[mark("L", -270), mark("R", 270)])
    caption = pill_text("Caption", rect((0.5, 0), (0.5, 0), (0, 760), (800, 110)), "双手按住屏幕起飞", 54)
    fields = {"viewRoot": {"ref": "Guide/Root"}, "tapMarkL": {"ref": "Guide/Root/Marks/L"},
              "tapMarkR": {"ref": "Guide/Root/Marks/R"}, "animator": {"ref": "Guide/Root/Marks"}, "seconds": 1.5}
    return node("Guide", stretch(), {"type": "Guide", "fields": fields},
                children=[node("Root", stretch(), children=[caption, marks])])


TIMER_SLOTS = ["min10", "min1", ":", "sec10", "sec1", ".", "msec100", "msec10", "msec1"]


def hud_timer():
    """m m : s s . m m m in digit images, each over a black copy a little below and to the right."""
    def digits(shadow):
        out, x = [], -240
        for slot in TIMER_SLOTS:
            w = 30 if slot in ":." else 60
            sprite = {":": "digit_colon", ".": "digit_dot"}.get(slot, "digit_0")
            color = {"r": 0, "g": 0, "b": 0, "a": 0.45} if shadow else WHITE
            out.append(node(slot.replace(":", "Colon").replace(".", "Dot"),
                            rect((0.5, 0.5), (0, 0.5), (x, 0), (w if slot not in ":." else 44, 86)),
                            image(sprite, color=color)))
            x += w if slot not in ":." else 36
        return out
    fields = {"viewRoot": {"ref": "Timer/Root"}, "numRoot": {"ref": "Timer/Root/Num"},
              "shadowRoot": {"ref": "Timer/Root/Shadow"}, "numberSprites": DIGITS}
    for slot in TIMER_SLOTS:
        if slot in ":.":
            continue
        fields[slot] = {"ref": "Timer/Root/Num/" + slot}
        fields["shadow" + slot[0].upper() + slot[1:]] = {"ref": "Timer/Root/Shadow/" + slot}
    root = node("Root", rect((0.5, 1), (0.5, 1), (0, -TOP - 230), (540, 100)),
                children=[node("Shadow", rect(pos=(5, -6), size=(540, 100)), children=digits(True)),
                          node("Num", rect(size=(540, 100)), children=digits(False))])
    return node("Timer", stretch(), {"type": "Timer", "fields": fields}, children=[root])


def row_layout(spacing, align=MIDDLE_LEFT):
    return {"type": "HorizontalLayoutGroup", "fields": {
        "spacing": spacing, "childAlignment": align, "childControlWidth": False, "childControlHeight": False,
        "childForceExpandWidth": False, "childForceExpandHeight": False}}


def hud_level_counter():
    """The levels passed: a finish flag and the number's digits made from UIViews/Parts/CounterDigit."""
    digits = node("Digits", rect((0, 0.5), (0, 0.5), (100, 0), (220, 90)),
                  children=[node("Shadow", rect((0, 0.5), (0, 0.5), (5, -6), (220, 90)), row_layout(-8)),
                            node("Num", rect((0, 0.5), (0, 0.5), (0, 0), (220, 90)), row_layout(-8))])
    root = node("Root", rect((0, 1), (0, 1), (SIDE, -TOP - 136), (330, 100)),
                children=[node("Flag", rect((0, 0.5), (0, 0.5), (0, 0), (92, 92)), image("icon_flag")), digits])
    fields = {"viewRoot": {"ref": "LevelCounter/Root"}, "numRoot": {"ref": "LevelCounter/Root/Digits/Num"},
              "shadowRoot": {"ref": "LevelCounter/Root/Digits/Shadow"}, "numTemplate": COUNTER_DIGIT,
              "numberSprites": DIGITS}
    return node("LevelCounter", stretch(), {"type": "LevelCounter", "fields": fields}, children=[root])


def hud_retry_button():
    fields = {"viewRoot": {"ref": "RetryButton/Root"}, "button": {"ref": "RetryButton/Root/Retry"}}
    return node("RetryButton", stretch(), {"type": "RetryButtton", "fields": fields},
                children=[node("Root", stretch(), children=[retry_button("RetryButton/Root/")])])


def hud_tap_to_start():
    skin, long_level, normal_level = bottom_bar("TapToStart/Root/Page/")
    start = button("Start", rect((0.5, 0), (0.5, 0), (0, 600), (460, 170)), "button_green", "icon_normal",
                   at="TapToStart/Root/Page/")
    start["children"] = [node("Label", stretch(), text("开始", 76))]
    # The title above the start button, clear of the man standing on his pad further up.
    title = node("Title", rect((0.5, 0), (0.5, 0), (0, 820), (720, 104)), image("pill", sliced=True))
    caption = node("Caption", rect((0.5, 0), (0.5, 0), (0, 430), (640, 116)), image("pill", sliced=True),
                   anim(1, [(0, 1.0), (0.6, 1.07), (1.2, 1.0)], wrap=1))
    cards = node("Cards", stretch(), children=[title, caption])
    # The texts lie over their cards but are their own objects, so that the page can hide them.
    title_text = node("TitleText", rect((0.5, 0), (0.5, 0), (0, 824), (700, 96)), text("", 54))
    caption_text = node("CaptionText", rect((0.5, 0), (0.5, 0), (0, 434), (620, 108)), text("点击屏幕开始", 62),
                        anim(1, [(0, 1.0), (0.6, 1.07), (1.2, 1.0)], wrap=1))
    page = node("Page", stretch(), children=[level_count_card("Counter"), cards, title_text, caption_text, start,
                                             skin, long_level, normal_level])
    close = button("Close", rect((1, 1), (0.5, 0.5), (-36, -36), (120, 120)), "button_orange", "icon_close",
                   at="TapToStart/Root/SkinPicker/Card/")
    card = node("Card", rect((0.5, 0.5), size=(960, 760), pos=(0, -60)), image("panel", sliced=True),
                children=[node("Title", rect((0.5, 1), (0.5, 1), (0, -34), (600, 90)), text("选择皮肤", 62, NAVY)),
                          node("Content", rect((0, 0), (0.5, 0.5), (0, -50), (-60, -180), anchor_max=(1, 1)),
                               {"type": "GridLayoutGroup", "fields": {
                                   "cellSize": {"x": 206, "y": 260}, "spacing": {"x": 18, "y": 26},
                                   "constraint": 1, "constraintCount": 4, "childAlignment": UPPER_CENTER}}),
                          close])
    picker = node("SkinPicker", stretch(), children=[card], active=False)
    root = node("Root", stretch(), children=[page, retry_button("TapToStart/Root/"), picker])
    p = "TapToStart/Root/"
    fields = {"viewRoot": {"ref": "TapToStart/Root"}, "tapToStartViewRoot": {"ref": p + "Page"},
              "skinViewRoot": {"ref": p + "SkinPicker"}, "retryButton": {"ref": p + "Retry"},
              "startButton": {"ref": p + "Page/Start"}, "longLevelButton": {"ref": p + "Page/LongLevel"},
              "longLevelBackButton": {"ref": p + "Page/NormalLevel"}, "skinButton": {"ref": p + "Page/Skin"},
              "skinBackButton": {"ref": p + "SkinPicker/Card/Close"}, "levelCounter": {"ref": p + "Page/Counter/Text"},
              "levelTitle": {"ref": p + "Page/TitleText"}, "tapToStartLabel": {"ref": p + "Page/CaptionText"},
              "captionRoot": {"ref": p + "Page/Cards"}, "longLevelButtonLock": {"ref": p + "Page/LongLevel/Lock"},
              "longLevelButtonLockLevel": {"ref": p + "Page/LongLevel/Lock/Level"}, "skinTable6": "Default",
              "skinTableElementTemplate": SKIN_TABLE_ELEMENT, "skinTableContentRoot": {"ref": p + "SkinPicker/Card/Content"}}
    return node("TapToStart", stretch(), {"type": "TapToStart", "fields": fields}, children=[root])


def hud_cta():
    cta = button("Cta", rect((0.5, 0), (0.5, 0), (0, BOTTOM + 20), (520, 150)), "button_orange", "icon_long")
    cta["children"] = [node("Label", stretch(), text("立即下载", 64))]
    return cta


def hud():
    return node("Hud", stretch(), children=[hud_fail_text(), hud_guide(), hud_timer(), hud_level_counter(),
                                            hud_retry_button(), hud_tap_to_start(), hud_cta()])


def counter_digit():
    return node("CounterDigit", rect(size=(60, 86)), image("digit_0"))


def skin_table_element():
    fields = {"thumbnail": {"ref": "Thumbnail"}, "shadow": {"ref": "Shadow"}, "conditionLevel": {"ref": "Condition"},
              "lockIcon": {"ref": "Lock"}, "button": {"ref": "."}}
    return node("SkinTableElement", rect(size=(206, 260)), image("frame", sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": {"ref": "."}}},
                {"type": "SkinTableElement", "fields": fields},
                children=[node("Shadow", rect((0.5, 0), (0.5, 0.5), (0, 84), (150, 44)), image("shadow")),
                          node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -4), (190, 190)), thumb()),
                          node("Lock", rect((1, 1), (0.5, 0.5), (-38, -40), (64, 75)), image("lock")),
                          node("Condition", rect((0.5, 0), (0.5, 0), (0, 8), (190, 52)), text("关卡.1", 40, NAVY))])


def thumb():
    fields = {"sprite": ATLAS + "thumb_missing", "color": WHITE, "raycastTarget": False, "preserveAspect": True}
    return {"type": "Image", "fields": fields}


# ---- the skin lists ----

def dim():
    # Over the whole screen and a raycast target, so that taps beside the card reach neither the
    # view below nor the play area (the man would take off).
    return node("Dim", stretch(), {"type": "Image", "fields": {"color": DIM, "raycastTarget": True}})


def list_header(title, coins=True):
    parts = [node("Title", rect((0.5, 1), (0.5, 1), (0, -40), (520, 96)), text(title, 64, NAVY)),
             button("Close", rect((1, 1), (0.5, 0.5), (-40, -40), (124, 124)), "button_orange", "icon_close",
                    at="Panel/")]
    if coins:
        parts.append(node("Coins", rect((0, 1), (0, 1), (36, -32), (280, 108)), image("pill", sliced=True),
                          children=[node("Icon", rect((0, 0.5), (0, 0.5), (8, 0), (88, 88)), image("coin")),
                                    node("Text", rect((0, 0.5), (0, 0.5), (104, 0), (170, 96)),
                                         text("0", 60, align=MIDDLE_LEFT, overflow=True))]))
    return parts


def scroller(horizontal, size, pos, list_node, movement=None):
    """A clipped scroll view named Scroll inside the list's Panel, with the drag detector the
    snapping rows read; `list_node` (named List) is its content."""
    path = "Panel/Scroll"
    movement = movement if movement is not None else (0 if horizontal else 2)
    return node("Scroll", rect(pos=pos, size=size), {"type": "NonDrawingGraphic"}, {"type": "RectMask2D"},
                {"type": "ScrollRect", "fields": {"content": {"ref": path + "/List"}, "horizontal": horizontal,
                                                  "vertical": not horizontal, "movementType": movement,
                                                  "inertia": True, "decelerationRate": 0.135}},
                {"type": "ScrollRectDraggingDetector", "fields": {"target": {"ref": path}}},
                children=[list_node])


def coin_list_view(class_name, element, grid=False):
    if grid:
        lst = node("List", rect((0, 1), (0.5, 1), (0, 0), (0, 0), anchor_max=(1, 1)),
                   {"type": "VerticalLayoutGroup", "fields": {
                       "spacing": 30, "childAlignment": UPPER_CENTER, "childControlWidth": False,
                       "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False,
                       "padding": {"left": 0, "right": 0, "top": 20, "bottom": 40}}},
                   {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}})
        scroll = scroller(False, (980, 1240), (0, -70), lst)
        panel_size = (1020, 1500)
    else:
        lst = node("List", rect((0.5, 0.5), (0, 0.5), (0, 0), (0, 460)), row_layout(40))
        scroll = scroller(True, (1000, 520), (0, -40), lst)
        panel_size = (1040, 800)
    hint = node("Hint", rect((0.5, 0), (0.5, 0), (0, 24), (700, 60)), text("滑动选择皮肤" if not grid else "", 40, GREY_TEXT))
    panel = node("Panel", rect(size=panel_size), image("panel", sliced=True),
                 children=list_header("皮肤商店") + [scroll] + ([] if grid else [hint]))
    view = node(class_name, stretch(), children=[dim(), panel])
    fields = {"elementTemplate": element, "closeButton": {"ref": "Panel/Close"},
              "coinCountText": {"ref": "Panel/Coins/Text"}, "scrollRect": {"ref": "Panel/Scroll"},
              "listRoot": {"ref": "Panel/Scroll/List"}, "scrollRectDraggingDetector": {"ref": "Panel/Scroll"},
              "snapThreshold": 10, "dragEndVelocityScale": 0.2}
    if grid:
        fields = dict({"rowTemplate": GRID_ROW}, **fields)
    view["components"] = [stretch(), {"type": class_name, "fields": fields}]
    return view


def price(name, coin_path):
    """A coin and the price beside it, centred on a button."""
    return [node("Coin", rect((0.5, 0.5), (1, 0.5), (-44, 0), (64, 64)), image("coin")),
            node(name, rect((0.5, 0.5), (0, 0.5), (-36, 0), (150, 80)), text("0", 56, align=MIDDLE_LEFT, overflow=True))]


def coin_list_element():
    """The picture is the face of the button: green (or grey) to buy it, a white card to use it."""
    colors = {"disabledColor": {"r": 0.62, "g": 0.62, "b": 0.68, "a": 1}, "pressedColor": {"r": 0.8, "g": 0.8, "b": 0.8, "a": 1}}
    buy = node("Purchase", stretch(), image("button_green", sliced=True, raycast=True),
               {"type": "Button", "fields": {"targetGraphic": {"ref": "Purchase"}, "colors": colors}},
               children=[node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -18), (270, 270)), thumb()),
                         node("Price", rect((0.5, 0), (0.5, 0), (0, 28), (300, 90)), children=price("Text", None))])
    use = node("Select", stretch(), image("frame", sliced=True, raycast=True),
               {"type": "Button", "fields": {"targetGraphic": {"ref": "Select"}, "colors": colors}},
               children=[node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -18), (270, 270)), thumb()),
                         node("Label", rect((0.5, 0), (0.5, 0), (0, 28), (280, 90)), text("使用", 58, NAVY))])
    fields = {"rectTransform": {"ref": "."}, "purchaseButton": {"ref": "Purchase"},
              "purchasePriceText": {"ref": "Purchase/Price/Text"}, "selectButton": {"ref": "Select"},
              "enabledPurchaseButtonSprite": ATLAS + "button_green", "enabledPurchasePriceTextColor": WHITE,
              "disabledPurchaseButtonSprite": ATLAS + "button_grey", "disabledPurchasePriceTextColor": GREY_TEXT,
              "purchaseThumbnail": {"ref": "Purchase/Thumbnail"}, "selectThumbnail": {"ref": "Select/Thumbnail"},
              "enabledPurchaseThumbnailGrayscale": 0, "disabledPurchaseThumbnailGrayscale": 0.9}
    return node("CoinSkinListElement", rect(size=(320, 420)), {"type": "CoinSkinListElement", "fields": fields},
                children=[buy, use])


def coin_list_simple_element():
    """A white card with the picture over its shadow; below it the price button or the use button;
    a gold ring and a tick round the skin in use."""
    buy = button("Purchase", rect((0.5, 0), (0.5, 0), (0, 18), (264, 110)), "button_green", "coin")
    buy["children"] = price("Text", None)
    buy["children"][0]["name"] = "Coin"
    use = button("Select", rect((0.5, 0), (0.5, 0), (0, 18), (264, 110)), "button_blue", "icon_skin")
    use["children"] = [node("Label", stretch(), text("使用", 56))]
    mark = node("Selected", stretch(-6), image("frame_selected", sliced=True),
                children=[node("Check", rect((1, 1), (0.5, 0.5), (-18, -18), (84, 84)), image("check"))])
    fields = {"rectTransform": {"ref": "."}, "purchaseButton": {"ref": "Purchase"},
              "purchasePriceText": {"ref": "Purchase/Text"}, "selectButton": {"ref": "Select"},
              "enabledPurchaseButtonSprite": ATLAS + "button_green", "enabledPurchasePriceTextColor": WHITE,
              "disabledPurchaseButtonSprite": ATLAS + "button_grey", "disabledPurchasePriceTextColor": GREY_TEXT,
              "thumbnail": {"ref": "Thumbnail"}, "shadow": {"ref": "Shadow"}, "selectedMark": {"ref": "Selected"},
              "purchaseCoinIcon": {"ref": "Purchase/Coin"}, "enabledThumbnailGrayscale": 0,
              "disabledThumbnailGrayscale": 0.9}
    return node("CoinSkinListSimpleElement", rect(size=(300, 420)), image("frame", sliced=True),
                {"type": "CoinSkinListSimpleElement", "fields": fields},
                children=[node("Shadow", rect((0.5, 0), (0.5, 0.5), (0, 150), (200, 56)), image("shadow")),
                          node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -12), (260, 260)), thumb()),
                          buy, use, mark])


def grid_row():
    return node("CoinSkinListGridRow", rect(size=(960, 420)), row_layout(24, MIDDLE_CENTER),
                {"type": "LayoutElement", "fields": {"preferredWidth": 960, "preferredHeight": 420}})


def level_list_view():
    lst = node("List", rect((0, 0.5), (0, 0.5), (0, 0), (0, 380)), dict(row_layout(30), fields=dict(
        row_layout(30)["fields"], padding={"left": 40, "right": 40, "top": 0, "bottom": 0})))
    scroll = scroller(True, (1000, 420), (0, -50), lst, movement=1)
    panel = node("Panel", rect(size=(1040, 680)), image("panel", sliced=True),
                 children=list_header("皮肤", coins=False) + [scroll])
    view = node("LevelSkinListUIView", stretch(), children=[dim(), panel])
    fields = {"elementTemplate": LEVEL_ELEMENT, "closeButton": {"ref": "Panel/Close"},
              "listRoot": {"ref": "Panel/Scroll/List"}}
    view["components"] = [stretch(), {"type": "LevelSkinListUIView", "fields": fields}]
    return view


def level_list_element():
    # Locked: the button is not interactable and its tint greys the picture.
    colors = {"disabledColor": {"r": 0.45, "g": 0.45, "b": 0.5, "a": 1}, "pressedColor": {"r": 0.8, "g": 0.8, "b": 0.8, "a": 1}}
    fields = {"rectTransform": {"ref": "."}, "button": {"ref": "."}, "thumbnail": {"ref": "Thumbnail"},
              "shadow": {"ref": "Shadow"}, "lockIcon": {"ref": "Lock"}, "text": {"ref": "Text"}}
    thumbnail = node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -14), (230, 230)), thumb())
    return node("LevelSkinListElement", rect(size=(260, 340)), image("frame", sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": {"ref": "Thumbnail"}, "colors": colors}},
                {"type": "LevelSkinListElement", "fields": fields},
                children=[node("Shadow", rect((0.5, 0), (0.5, 0.5), (0, 110), (180, 50)), image("shadow")),
                          thumbnail,
                          node("Lock", rect((0.5, 1), (0.5, 0.5), (0, -130), (84, 98)), image("lock")),
                          node("Text", rect((0.5, 0), (0.5, 0), (0, 16), (240, 64)), text("关卡.1", 46, NAVY))])


def skin_get_view():
    ok = button("Ok", rect((0.5, 0), (0.5, 0), (0, 56), (420, 150)), "button_green", "check", at="Card/")
    ok["children"] = [node("Label", stretch(), text("好的", 68))]
    card = node("Card", rect(size=(820, 920)), image("panel", sliced=True),
                children=[node("Title", rect((0.5, 1), (0.5, 1), (0, -44), (700, 110)), text("新皮肤!", 78, NAVY)),
                          node("Rays", rect(pos=(0, 60), size=(600, 600)), image("rays"),
                               anim(2, [(0, 0), (16, 360)], wrap=1, ease=False)),
                          node("Thumbnail", rect(pos=(0, 60), size=(440, 440)), thumb()), ok])
    fields = {"thumbnail": {"ref": "Card/Thumbnail"}, "okButton": {"ref": "Card/Ok"}}
    return node("SkinGetUIView", stretch(), {"type": "SkinGetUIView", "fields": fields}, children=[dim(), card])


def write(path, template, folder=None):
    write_json(os.path.join(folder or OUT, path + ".prefab.json"), template)


def main():
    write("MainUIView", main_view("MainUIView", True))
    write("SimpleMainUIView", main_view("SimpleMainUIView", False))
    write("SimpleMainUIView2", main_view("SimpleMainUIView2", False))
    write("Parts/FlyingCoin", flying_coin())
    write("Parts/LevelProgressGaugeCheckPoint", check_point())
    write("CoinSkinListUIView", coin_list_view("CoinSkinListUIView", COIN_ELEMENT))
    write("CoinSkinListSimpleUIView", coin_list_view("CoinSkinListSimpleUIView", COIN_SIMPLE_ELEMENT))
    write("CoinSkinListGridUIView", coin_list_view("CoinSkinListGridUIView", COIN_SIMPLE_ELEMENT, grid=True))
    write("LevelSkinListUIView", level_list_view())
    write("SkinGetUIView", skin_get_view())
    write("Parts/CoinSkinListElement", coin_list_element())
    write("Parts/CoinSkinListSimpleElement", coin_list_simple_element())
    write("Parts/CoinSkinListGridRow", grid_row())
    write("Parts/LevelSkinListElement", level_list_element())
    write("Parts/SkinTableElement", skin_table_element())
    write("Parts/CounterDigit", counter_digit())
    write("Hud", hud(), os.path.join(ROOT, "assets", "UI"))
    print(f"wrote the view templates under {OUT}")


if __name__ == "__main__":
    main()
