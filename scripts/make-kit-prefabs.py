#!/usr/bin/env python3
"""Writes the templates of the kit's debug aids from the layout below:

    assets/Dovra/Prefabs/DebugMenu.prefab.json   the hidden debug menu (DebugMenuAppCustom)
    assets/Dovra/Prefabs/FpsView.prefab.json     the frame-time view

Both are made under the system service's overlay canvas (1080 units wide, scaled by width, so a
phone shows them at the size given here). The menu fills the screen: a dim backdrop that keeps
taps from the game, and a panel inside the safe margins holding, from the top, the versions, the
render size, the six A/B slots, the advertisement debuggers, the store review and the save-data
reset, the frame-time and level-button switches, the coin editor and a status line; the close button
sits at the top right, beside the title. Texts are 40 units or more, buttons 124 high: readable and easy to hit on a
phone. The images are whole sprites from art/kit (scripts/make-kit-art.py). The layout helpers are
those of the game's views (scripts/make-ui-views.py). Run this only to change the layout:

    python3 scripts/make-kit-prefabs.py
"""

import importlib.util
import os
from assetfile import write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Dovra", "Prefabs")

_spec = importlib.util.spec_from_file_location("views", os.path.join(ROOT, "scripts", "make-ui-views.py"))
views = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(views)
rect, stretch, text, node = views.rect, views.stretch, views.text, views.node
WHITE, GOLD, MIDDLE_CENTER, MIDDLE_LEFT = views.WHITE, views.GOLD, views.MIDDLE_CENTER, views.MIDDLE_LEFT
UPPER_LEFT = 0

PANEL = {"r": 0.118, "g": 0.094, "b": 0.220, "a": 0.97}
ROW = {"r": 0.196, "g": 0.165, "b": 0.345, "a": 1}
DIM = {"r": 0, "g": 0, "b": 0, "a": 0.6}
SOFT = {"r": 0.78, "g": 0.76, "b": 0.9, "a": 1}
BUTTON_W, BUTTON_H, GAP = 470, 124, 20
INSET = 40


def sprite(name, raycast=False):
    return {"type": "Image", "fields": {"sprite": "Dovra/UI/" + name, "color": WHITE, "raycastTarget": raycast}}


def flat(color, raycast=False):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": raycast}}


def top(x, y, w, h, anchor_x=0.5):
    """A rect hung from the panel's top edge: x from the anchor, y down from the top."""
    return rect((anchor_x, 1), (anchor_x, 1), (x, -y), (w, h))


IN_PANEL = "Root/Panel/"


def button(name, placement, art, label, size=40):
    colors = {"pressedColor": {"r": 0.8, "g": 0.8, "b": 0.8, "a": 1}}
    return node(name, placement, sprite(art, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": {"ref": IN_PANEL + name}, "colors": colors}},
                children=[node("Label", rect((0, 0), pos=(0, 5), size=(-24, -10), anchor_max=(1, 1)),
                               text(label, size))])


def switch(name, placement, label):
    """A row with a switch and its caption; the whole row takes the tap."""
    return node(name, placement, flat(ROW, raycast=True),
                {"type": "Toggle", "fields": {"isOn": False, "targetGraphic": {"ref": IN_PANEL + name},
                                              "graphic": {"ref": IN_PANEL + name + "/Track/On"}}},
                children=[node("Track", rect((0, 0.5), (0, 0.5), (24, 0), (150, 84)), sprite("debug_toggle_off"),
                               children=[node("On", stretch(), sprite("debug_toggle_on"))]),
                          node("Label", rect((0, 0), (0, 0.5), (190, 0), (-200, 0), anchor_max=(1, 1)),
                               text(label, 40, align=MIDDLE_LEFT))])


def panel_children():
    half = (BUTTON_W + GAP) / 2
    y = 28
    out = [node("Title", rect((0, 1), (0, 1), (INSET, -y), (600, BUTTON_H)), text("DEBUG MENU", 60, GOLD, align=MIDDLE_LEFT)),
           button("Close", rect((1, 1), (1, 1), (-28, -y), (160, BUTTON_H)), "debug_key", "Close", 40)]
    y += BUTTON_H + 10
    out.append(node("Versions", rect((0, 1), (0, 1), (INSET, -y), (1000 - 2 * INSET, 160)),
                    text("app: 0.0.0\nbuild: 0\nengine: 0.0.0", 42, align=UPPER_LEFT)))
    y += 170
    out.append(node("Resolution", rect((0, 1), (0, 1), (INSET, -y), (1000 - 2 * INSET, 60)),
                    text("0 x 0 0dpi", 44, GOLD, align=UPPER_LEFT)))
    y += 74
    out.append(node("AbTestHeader", rect((0, 1), (0, 1), (INSET, -y), (1000 - 2 * INSET, 50)),
                    text("A/B test slots", 40, SOFT, align=UPPER_LEFT)))
    y += 56
    out.append(node("TestGroups", rect((0, 1), (0, 1), (INSET, -y), (1000 - 2 * INSET, 320)),
                    text("0: \n1: \n2: \n3: \n4: \n5: \n", 42, align=UPPER_LEFT, line_spacing=1.0)))
    y += 330
    out += [button("MediationDebugger", top(-half, y, BUTTON_W, BUTTON_H), "debug_button", "Mediation debugger"),
            button("CreativeDebugger", top(half, y, BUTTON_W, BUTTON_H), "debug_button", "Creative debugger")]
    y += BUTTON_H + GAP
    out += [button("InAppReview", top(-half, y, BUTTON_W, BUTTON_H), "debug_button", "Store review"),
            button("ResetSaveData", top(half, y, BUTTON_W, BUTTON_H), "debug_button_danger", "Reset save data")]
    y += BUTTON_H + GAP + 6
    out += [switch("FpsToggle", top(-half, y, BUTTON_W, 110), "FPS view"),
            switch("LvMoveToggle", top(half, y, BUTTON_W, 110), "Level buttons")]
    y += 110 + GAP + 6
    out.append(node("CoinsHeader", rect((0, 1), (0, 1), (INSET, -y), (1000 - 2 * INSET, 50)),
                    text("Coins", 40, SOFT, align=UPPER_LEFT)))
    y += 56
    keys = [("CoinMinus10", -10), ("CoinMinus1", -1), ("CoinPlus1", 1), ("CoinPlus10", 10)]
    xs = [-400, -225, 225, 400]
    for (name, delta), x in zip(keys, xs):
        out.append(button(name, top(x, y, 160, BUTTON_H), "debug_key", f"{delta:+d}", 48))
    out.append(node("CoinCount", top(0, y, 270, BUTTON_H), flat(ROW),
                    children=[node("Text", stretch(), text("0", 64, GOLD))]))
    y += BUTTON_H + GAP
    out.append(button("SaveCoinCount", top(0, y, BUTTON_W, BUTTON_H), "debug_button_save", "Save coins", 44))
    y += BUTTON_H + GAP
    out.append(node("Status", rect((0, 1), (0.5, 1), (0, -y), (-2 * INSET, 110), anchor_max=(1, 1)),
                    text("", 40, GOLD)))
    return out


def debug_menu():
    refs = {
        "visibleRoot": "Root", "versionsText": "Root/Panel/Versions", "resolutionText": "Root/Panel/Resolution",
        "testGroupText": "Root/Panel/TestGroups", "statusText": "Root/Panel/Status",
        "fpsToggle": "Root/Panel/FpsToggle", "lvMoveToggle": "Root/Panel/LvMoveToggle",
        "mediationDebuggerButton": "Root/Panel/MediationDebugger", "creativeDebuggerButton": "Root/Panel/CreativeDebugger",
        "resetSaveDataButton": "Root/Panel/ResetSaveData", "closeButton": "Root/Panel/Close",
        "inAppReviewButton": "Root/Panel/InAppReview",
        "coinMinus10Button": "Root/Panel/CoinMinus10", "coinMinus1Button": "Root/Panel/CoinMinus1",
        "coinPlus1Button": "Root/Panel/CoinPlus1", "coinPlus10Button": "Root/Panel/CoinPlus10",
        "saveCoinCountButton": "Root/Panel/SaveCoinCount", "coinCountLabel": "Root/Panel/CoinCount/Text",
    }
    fields = {k: {"ref": v} for k, v in refs.items()}
    # The panel keeps clear of the status bar at the top and of the banner advertisement (126
    # units) and the home bar at the bottom.
    panel = node("Panel", rect((0, 0), (0.5, 0.5), (0, 30), (-80, -240), anchor_max=(1, 1)), flat(PANEL, raycast=True),
                 children=panel_children())
    root = node("Root", stretch(), flat(DIM, raycast=True), children=[panel])
    return node("DebugMenu", stretch(), {"type": "DebugMenuAppCustom", "fields": fields}, children=[root])


def fps_view():
    # Left edge, below the coin counter and above the play area's middle; it takes no taps.
    back = node("Back", stretch(), flat({"r": 0, "g": 0, "b": 0, "a": 0.55}))
    body = node("Text", stretch(14), text("AVG: 0.0\nSPK: 0.0\n0x0(0)\nadT: 0.0\naa1 cs0", 40, align=UPPER_LEFT))
    fields = {"text": {"ref": "Text"}, "background": {"ref": "Back"}, "spikePower": 8, "interpolation": 0.05}
    return node("FpsView", rect((0, 1), (0, 1), (48, -300), (380, 290)), {"type": "FpsView", "fields": fields},
                children=[back, body])


def write(name, template):
    write_json(os.path.join(OUT, name + ".prefab.json"), template)


def main():
    write("DebugMenu", debug_menu())
    write("FpsView", fps_view())
    print(f"wrote the debug menu and frame-time view templates under {OUT}")


if __name__ == "__main__":
    main()
