"""What the scene generators share: helpers for objects and widgets, the main canvas every gameplay
scene carries (the HUD, the full-screen views, the unified menu, the settings panel, the XP bar,
the developer panel and, at sea, the teleport onboarding), the managers of a gameplay scene, and
the writer of a scene file, and the chest page with its reward wheel and catalogue (on the chest
manager of every gameplay scene) and the world chest's template. scripts/make-first-area,
make-port, make-open-sea and make-chest-pickup build on it.

Layouts are in canvas units of the 540 x 960 portrait reference screen. Images name their sprite
("circle", "ring", "rounded", "icon_...", PNGs under content/sprites) and carry a tint; a window
without those sprites draws them as flat rectangles of the tint.
"""
import json
import os

# ----------------------------------------------------------------------------- object helpers


def obj(id_, name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, active=True):
    o = {"id": id_, "name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = list(position)
    if rotation is not None:
        t["rotation"] = list(rotation)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def mesh(id_, name, shape, material, position, scale=(1, 1, 1), rotation=None, shadows=True):
    renderer = {"materials": [material]}
    if not shadows:
        renderer["castShadows"] = False
    return obj(id_, name, [comp("MeshFilter", mesh=shape), comp("MeshRenderer", **renderer)],
               position=position, rotation=rotation, scale=scale)


# ----------------------------------------------------------------------------- UI helpers

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot is not None else anchor), sizeDelta=list(size), anchoredPosition=list(pos))


def image(color, raycast=True, sprite=None, **more):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(more)
    return comp("Image", **fields)


def text(t, size=28, align="MiddleCenter", color="#FFFFFF"):
    return comp("Text", color=color, raycastTarget=False, text=t, fontSize=size, alignment=align)


def group(alpha=1.0, live=True):
    fields = {"alpha": alpha}
    if not live:
        fields.update(interactable=False, blocksRaycasts=False)
    return comp("CanvasGroup", **fields)


def label(id_, t, size=26, color="#FFFFFF", align="MiddleCenter"):
    return obj(id_, "Label", [rect(stretch=True), text(t, size, align, color)])


def icon(id_, sprite, color, anchor, pos, size, pivot=None):
    """A picture that takes no touch (the press goes to what it sits on)."""
    return obj(id_, "Icon", [rect(anchor, pos, size, pivot), image(color, raycast=False, sprite=sprite)])


def panel(id_, name, anchor, pos, size, color, children=(), pivot=None, extra=(), raycast=False, active=True,
          sprite="rounded"):
    return obj(id_, name, [rect(anchor, pos, size, pivot), image(color, raycast, sprite=sprite)] + list(extra),
               children, active=active)


def button(id_, name, anchor, pos, size, color, caption, caption_size=26, pivot=None, extra=(), children=(),
           active=True, sprite="rounded", icon_sprite=None):
    """A rounded button with its caption; with `icon_sprite`, the icon sits above the caption."""
    kids = []
    if icon_sprite:
        side = min(size[0], size[1]) * 0.42
        kids.append(icon(id_ + "Icon", icon_sprite, "#FFFFFF", (0.5, 1), (0, -8), (side, side), pivot=(0.5, 1)))
        kids.append(obj(id_ + "Label", "Label", [rect((0.5, 0), (0, 6), (size[0] - 8, size[1] * 0.4), pivot=(0.5, 0)),
                                                 text(caption, caption_size)]))
    else:
        kids.append(label(id_ + "Label", caption, caption_size))
    return obj(id_, name, [rect(anchor, pos, size, pivot), image(color, sprite=sprite), comp("Button")] + list(extra),
               kids + list(children), active=active)


def close_button(id_, extra=(), anchor=(1, 1), pos=(-14, -14)):
    """A Close button: the close icon on its left, the caption beside it."""
    return obj(id_, "Close", [rect(anchor, pos, (120, 56)), image("#C0392B", sprite="rounded"), comp("Button")]
               + list(extra), [
        icon(id_ + "X", "icon_close", "#FFFFFF", (0, 0.5), (10, 0), (28, 28), pivot=(0, 0.5)),
        obj(id_ + "Label", "Label", [rect((1, 0.5), (-8, 0), (74, 56), pivot=(1, 0.5)), text("Close", 24)]),
    ])


def closes_menu(id_):
    """The Close button of a unified-menu screen, bound to the canvas by name."""
    return close_button(id_, [comp("ButtonMessage", target="mainCanvas", method="CloseDownTheUnifiedMenuSystem")])


def view(id_, name, children=(), extra=()):
    return obj(id_, name, [rect(stretch=True), group()] + list(extra), children)


def screen(id_, name, color, title, children=(), extra=()):
    """A full-screen view: a backdrop that takes every touch, its title, its widgets."""
    return view(id_, name, [
        obj(id_ + "Backdrop", "Backdrop", [rect(stretch=True), image(color)]),
        obj(id_ + "Title", "Title", [rect((0.5, 1), (0, -150), (500, 70)), text(title, 44)]),
    ] + list(children), extra)


# ----------------------------------------------------------------------------- currency counters

# The five counted currencies: (CarryableType, name, icon sprite, icon tint).
CURRENCIES = [
    (0, "Cash", "icon_cash", "#F5C542"),
    (1, "Keys", "icon_skulls", "#C9CED6"),
    (2, "Gems", "icon_gems", "#B05CF0"),
    (3, "Wood", "icon_wood", "#9C6B3C"),
    (4, "Food", "icon_food", "#F08A3C"),
]

COUNTER_SPRITES = {"coinSprite": "icon_cash", "keySprite": "icon_skulls", "gemsprite": "icon_gems",
                   "woodSprite": "icon_wood", "foodsprite": "icon_food", "chestSprite": "icon_chest"}


def counter(id_, name, ct, sprite, tint, position, anchor_pos, pos, size):
    """One CurrencyPanelUi: a dark plate, its currency's icon on the left, the amount on the right."""
    return obj(id_, name, [
        rect(anchor_pos, pos, size),
        image("#1B2631E6", raycast=False, sprite="rounded"),
        comp("CurrencyPanelUi", panelPosition=position, carryableType=ct, amountText=id_ + "Amount",
             image=id_ + "Icon", **COUNTER_SPRITES),
    ], [
        obj(id_ + "Icon", "Icon", [rect((0, 0.5), (8, 0), (32, 32), pivot=(0, 0.5)),
                                   image(tint, raycast=False, sprite=sprite)]),
        obj(id_ + "Amount", "Amount", [rect((1, 0.5), (-8, 0), (size[0] - 56, size[1]), pivot=(1, 0.5)),
                                      text("0", 24, "MiddleRight")]),
    ])


# ----------------------------------------------------------------------------- the HUD (view 0)

def outline_frame(id_, size, color="#F5C542", width=6):
    """A selection outline: four bars around a rect of `size`, on an invisible image (the object
    shown or hidden as the outline)."""
    w, h = size
    bars = [("Top", (0.5, 1), (w, width)), ("Bottom", (0.5, 0), (w, width)),
            ("Left", (0, 0.5), (width, h)), ("Right", (1, 0.5), (width, h))]
    return obj(id_, "Outline", [rect((0.5, 0.5), (0, 0), size), image("#00000000", raycast=False)],
               [obj(id_ + side, side, [rect(anchor, (0, 0), bar), image(color, raycast=False)])
                for side, anchor, bar in bars], active=False)


# The hero's weapon buttons, bottom up: (id, name, caption, colour, WeaponType).
WEAPON_BUTTONS = [
    ("weaponGun", "WeaponGun", "Gun", "#34495E", 1),
    ("weaponShotgun", "WeaponShotgun", "Shotgun", "#7D5A3C", 4),
    ("weaponSword", "WeaponSword", "Sword", "#D35400", 0),
]

def hud(weapons):
    right = [counter("right" + n, n, ct, sprite, tint, 1, (0.5, 1), (0, -25 - 52 * i), (130, 46))
             for i, (ct, n, sprite, tint) in enumerate(CURRENCIES)]
    children = [
        # The joystick takes every press on the world (its area is the whole screen, below every
        # button); its pad (the ring and the knob) is hidden until a finger presses, then shown
        # under the finger by the player's controller. It rests at the bottom centre.
        obj("joystick", "Joystick", [
            rect(stretch=True),
            comp("Joystick", handle="joystickKnob", mode="Floating", radius=90),
        ], [
            obj("joystickPad", "Pad", [
                rect((0.5, 0), (0, 160), (220, 220)),
                image("#24324ACC", raycast=False, sprite="circle"),
                group(),
            ], [
                obj("joystickRing", "Ring", [rect((0.5, 0.5), (0, 0), (180, 180)),
                                             image("#3E5478CC", raycast=False, sprite="ring")]),
                obj("joystickKnob", "Knob", [rect((0.5, 0.5), (0, 0), (90, 90)),
                                             image("#F4F6F7", raycast=False, sprite="circle")]),
            ]),
        ]),
        # Menu buttons down the left side.
        button("inventoryButton", "InventoryButton", (0, 1), (12, -150), (104, 84), "#2E86DE", "Bag", 24,
               icon_sprite="icon_menu",
               children=[panel("inventoryAlert", "Alert", (1, 1), (-6, -6), (22, 22), "#E74C3C", active=False,
                               sprite="circle")]),
        button("questsButton", "QuestsButton", (0, 1), (12, -246), (104, 84), "#27AE60", "Quests", 22,
               icon_sprite="icon_chest"),
        button("debugButton", "DebugButton", (0, 1), (12, -12), (84, 52), "#C0392B", "DEV", 22),
        button("settingsButton", "SettingsButton", (1, 1), (-12, -12), (120, 52), "#5D6D7E", "Settings", 22),
        # Teleport home, with its two state markers inside it.
        button("teleportButton", "TeleportButton", (1, 0), (-12, 340), (116, 90), "#8E44AD", "Home", 24,
               icon_sprite="icon_teleport",
               children=[panel("canTeleport", "CanTeleport", (1, 1), (-6, -6), (20, 20), "#2ECC71", sprite="circle"),
                         panel("cantTeleport", "CantTeleport", (1, 1), (-6, -6), (20, 20), "#E74C3C", active=False,
                               sprite="circle")]),
    ]
    if weapons:
        # The hero's weapons, bottom right (the ship fires its cannon on its own): the gun first, so
        # the hero starts with it. Each fills with its weapon's attack clock; the chosen one wears
        # its outline and stands larger.
        for k, (id_, name, caption, color, weapon) in enumerate(WEAPON_BUTTONS):
            children.append(button(id_, name, (1, 0), (-62, 70 + 100 * k), (100, 90), color, caption, 22,
                                   pivot=(0.5, 0.5),
                                   extra=[comp("ActivateWeaponButton", outlineImage=id_ + "Outline",
                                               buttonImage=id_ + "Clock", b=id_, weaponTypeToActivate=weapon)],
                                   children=[
                                       obj(id_ + "Clock", "Clock", [rect(stretch=True),
                                                                    image("#FFFFFF55", raycast=False, sprite="rounded",
                                                                          imageType="Filled", fillMethod="Radial360")]),
                                       outline_frame(id_ + "Outline", (112, 102)),
                                   ]))
    children += [
        # The two boosts, bottom left, with their timers and their active/inactive looks.
        button("doubleCoins", "DoubleCoinsRV", (0, 0), (12, 160), (116, 100), "#F1C40F", "2x Coins", 22,
               children=[obj("doubleCoinsTime", "TimeLeft", [rect((0.5, 0), (0, 6), (110, 28)), text("05:00", 20)]),
                         obj("doubleCoinsInactive", "Inactive", [rect((0, 1), (0, 0), (1, 1))]),
                         obj("doubleCoinsActive", "Active", [rect((0, 1), (0, 0), (1, 1))], active=False)]),
        obj("powerMode", "PowerMode", [rect((0, 0), (12, 40), (116, 100)), group()], [
            button("powerModeButton", "PowerModeRV", (0.5, 0.5), (0, 0), (116, 100), "#E84393", "Power", 24,
                   children=[obj("powerModeTime", "TimeLeft", [rect((0.5, 0), (0, 6), (110, 28)), text("00:30", 20)]),
                             obj("powerModeInactive", "Inactive", [rect((0, 1), (0, 0), (1, 1))]),
                             obj("powerModeActive", "Active", [rect((0, 1), (0, 0), (1, 1))], active=False)]),
        ]),
        # The right column of counters (shown in play).
        obj("currencyUiParent", "CurrencyUiParent", [rect((1, 1), (-12, -80), (130, 270))], [
            obj("currencyRight", "RightColumn", [rect(stretch=True), group()], right),
        ]),
        # The notice of the area transition.
        obj("killBossOnTown", "KillBossNotice", [rect((0.5, 0.5), (0, 120), (480, 90)),
                                                 image("#000000AA", False, sprite="rounded"), group(0.0, live=False)],
            [obj("killBossOnTownText", "Text", [rect(stretch=True), text("Defeat the boss first", 30)])]),
    ]
    return view("hud", "Gameplay", children)


# ----------------------------------------------------------------------------- the full-screen views

# The developer panel's scene jumps: (DebugMode button field, its scene field, caption, scene).
SCENE_JUMPS = [
    ("loadScene1Button", "scene1", "First area", "QvGame_LVL1"),
    ("loadScenePortButton", "portScene", "Port", "QvGame_Port"),
    ("loadSceneOpenSeaButton", "openSeaScene", "Open sea", "QvGame_OpenSea"),
    ("loadScene2Button", "scene2", "Police chase", "QvGame_PoliceChase"),
    ("loadScene3Button", "scene3", "Police dodge", "QvGame_PoliceDodge"),
]

# Its grants and switches: (DebugMode button field, caption).
CHEATS = [
    ("addMoneyBtn", "+100000 cash"), ("addGemsButton", "+1000 gems"), ("addBadgesBtn", "+10000 keys"),
    ("addWoodBtn", "+10000 wood"), ("addFoodBtn", "+10000 food"), ("addXpButton", "+100 XP"),
    ("add3000XpButton", "+30000 XP"), ("hapticsOnOffBtn", "Vibration"), ("hideNpcsButton", "Hide enemies"),
    ("showNpcsButton", "Show enemies"), ("clearPlayerPrefsBtn", "Clear data"),
]


def developer_panel():
    entries = [(f, c, "#34495E") for f, c in CHEATS] + [(f, c, "#1F618D") for f, _, c, _ in SCENE_JUMPS]
    buttons, fields = [], {}
    for k, (field, caption, color) in enumerate(entries):
        id_ = "dev_" + field
        column, row = k % 2, k // 2
        # Eight rows of two between the "World paused" line and the Back button.
        buttons.append(button(id_, field, (0.5, 1), (-125 + 250 * column, -262 - 68 * row), (236, 60), color,
                              caption, 22))
        fields[field] = id_
    for field, scene_field, _, scene in SCENE_JUMPS:
        fields[scene_field] = scene
    fields["sceneToLoad"] = "QvGame_LVL1"  # a cleared profile starts over in the first area
    return screen("devPanel", "DeveloperPanel", "#1C1C1CEE", "Developer panel", buttons + [
        obj("devPaused", "Paused", [rect((0.5, 1), (0, -222), (500, 30)), text("World paused", 24, color="#BBBBBB")]),
        button("devBack", "Back", (0.5, 0), (0, 60), (220, 80), "#7F8C8D", "Back", 30),
    ], extra=[comp("DebugMode", **fields)])


def inventory():
    stats = [("playerLevelText", "PlayerLevel", "Level 1"), ("playerHealthText", "PlayerHealth", "Health 100"),
             ("playerPowerText", "PlayerPower", "Power 10")]
    return screen("inventoryView", "Inventory", "#243B55", "Inventory", [
        closes_menu("inventoryClose"),
        panel("skinPreview", "SkinPreview", (0.5, 0.5), (0, 130), (220, 280), "#F0C08A"),
    ] + [obj(i, n, [rect((0.5, 0.5), (0, -50 - 42 * k), (400, 40)), text(t, 28)])
         for k, (i, n, t) in enumerate(stats)] + [
        obj("skinPrice", "SkinPrice", [rect((0.5, 0.5), (0, -190), (300, 40)), text("250", 30, color="#F5C542")]),
        button("buySkin", "BuySkin", (0.5, 0), (-110, 150), (190, 80), "#27AE60", "Buy", 30),
        button("useSkin", "UseSkin", (0.5, 0), (110, 150), (190, 80), "#2E86DE", "Use", 30),
    ])


def gem_shop():
    offers = [("gemOffer1", "100 gems"), ("gemOffer2", "550 gems"), ("gemOffer3", "1200 gems")]
    return screen("gemShopView", "GemShop", "#4A235A", "Gem shop", [closes_menu("gemShopClose")] + [
        panel(i, "Offer", (0.5, 0.5), (0, 200 - 150 * k), (420, 120), "#7D3C98",
              [icon(i + "Icon", "icon_gems", "#D7BDE2", (0, 0.5), (20, 0), (64, 64), pivot=(0, 0.5)),
               label(i + "Label", t, 32)])
        for k, (i, t) in enumerate(offers)])


def quests_and_chests():
    return screen("questsView", "QuestsAndChests", "#1E5631", "Quests & chests", [
        closes_menu("questsClose"),
        obj("questsHeader", "QuestsHeader", [rect((0.5, 0.5), (0, 220), (460, 40)), text("Quests", 32, "MiddleLeft")]),
        panel("questRow1", "QuestRow", (0.5, 0.5), (0, 150), (460, 80), "#196F3D"),
        panel("questRow2", "QuestRow", (0.5, 0.5), (0, 60), (460, 80), "#196F3D"),
    ])


def key_received():
    return screen("keyView", "KeyReceived", "#3B2F12F2", "Boss key!", [
        icon("keyIcon", "icon_skulls", "#C9CED6", (0.5, 0.5), (0, 190), (120, 120)),
        obj("keyWood", "Wood", [rect((0.5, 0.5), (0, 80), (400, 44)), text("Wood +20", 32, color="#D7A86E")]),
        obj("keyFood", "Food", [rect((0.5, 0.5), (0, 30), (400, 44)), text("Food +20", 32, color="#F5B041")]),
        button("keyAll", "TakeAll", (0.5, 0), (0, 260), (380, 90), "#F39C12", "Watch ad: take all", 28),
        button("keyOnly", "TakeKey", (0.5, 0), (0, 150), (380, 80), "#7F8C8D", "Take the key", 28),
    ])


def death():
    return screen("deathView", "Death", "#5B1A1AEE", "You fell!", [
        button("revive", "Revive", (0.5, 0), (0, 260), (380, 90), "#27AE60", "Revive (ad)", 30),
        button("homePort", "HomePort", (0.5, 0), (0, 150), (380, 80), "#7F8C8D", "Back to port", 28,
               children=[icon("homePortIcon", "icon_home", "#FFFFFF", (0, 0.5), (20, 0), (44, 44), pivot=(0, 0.5))]),
    ])


def placeholder(index):
    return view("view%d" % index, "View%d" % index)


# ----------------------------------------------------------------------------- the chest page

# The chest tiers' looks: (inventory id, tint of the chest picture).
CHEST_LOOKS = [("chest_T0", "#B9770E"), ("chest_T1", "#2E86DE"), ("chest_T2", "#8E44AD"), ("chest_T3", "#E67E22")]

# The chest catalogue: per inventory id, the three rarity variants (seconds to unlock, then the
# XP, cash, gems, wood and food they pay on the wheel).
CHEST_CATALOGUE = {
    "chest_T0": {"common": (60, 20, 150, 5, 20, 20), "rare": (90, 40, 300, 10, 40, 40),
                 "epic": (120, 80, 600, 20, 80, 80)},
    "chest_T1": {"common": (300, 50, 500, 10, 50, 50), "rare": (600, 100, 1000, 20, 100, 100),
                 "epic": (900, 200, 2000, 40, 200, 200)},
    "chest_T2": {"common": (1800, 150, 2500, 25, 150, 150), "rare": (2700, 300, 5000, 50, 300, 300),
                 "epic": (3600, 600, 10000, 100, 600, 600)},
    "chest_T3": {"common": (3600, 400, 8000, 60, 400, 400), "rare": (5400, 800, 16000, 120, 800, 800),
                 "epic": (7200, 1600, 32000, 250, 1600, 1600)},
}

# The page's slots: (slot id, inventory id as authored, rarity it unlocks as, unlock time shown).
# The first slot holds the first chest ever ("chest_T0") and "chest_T1" from the first wheel
# visit on.
CHEST_SLOTS = [("chestSlotA", "chest_T0", "common", "5min"), ("chestSlotB", "chest_T2", "rare", "45min"),
               ("chestSlotC", "chest_T3", "epic", "2h")]

# The wheel's slots, by slotStep 0..7 clockwise from the pointer: (reward type, tier, tint, icon).
# Types: 0 XP, 1 Cash, 2 Gem, 3 Wood, 4 Food. Tiers: 0 Common, 1 Rare, 2 Epic.
WHEEL_SLOTS = [(1, 0, "#F5C542", "icon_cash"), (0, 0, "#3498DB", "icon_xp"), (2, 2, "#B05CF0", "icon_gems"),
               (3, 0, "#9C6B3C", "icon_wood"), (1, 1, "#F5C542", "icon_cash"), (4, 0, "#F08A3C", "icon_food"),
               (0, 1, "#3498DB", "icon_xp"), (2, 1, "#B05CF0", "icon_gems")]
WHEEL_RADIUS = 150
REWARD_ICONS = [("rewardXpIcon", "icon_xp", "#3498DB"), ("rewardCashIcon", "icon_cash", "#F5C542"),
                ("rewardGemIcon", "icon_gems", "#B05CF0"), ("rewardWoodIcon", "icon_wood", "#9C6B3C"),
                ("rewardFoodIcon", "icon_food", "#F08A3C")]


def chest_catalogue():
    entries = []
    for inventory_id, variants in CHEST_CATALOGUE.items():
        chests = [{"chestId": rarity, "inventoryId": inventory_id, "timeToUnlock": t, "xpReward": xp,
                   "cashReward": cash, "gemReward": gems, "woodReward": wood, "foodReward": food}
                  for rarity, (t, xp, cash, gems, wood, food) in variants.items()]
        entries.append({"inventoryId": inventory_id, "chestRend": "chestModel_" + inventory_id, "chests": chests})
    return entries


def chest_slot(k, slot_id, inventory_id, tier_id, default_time):
    return obj(slot_id, "ChestSlot", [
        rect((0.5, 0), (-160 + 160 * k, 110), (140, 150)), image("#145A32", sprite="rounded"), comp("Button"),
        comp("ChestUiElement", chestInventoryId=inventory_id, chestTierId=tier_id, defaultTime=default_time,
             inventoryAmountLabel=slot_id + "Count", timeToUnlockLabel=slot_id + "Time", chestImage=slot_id + "Icon"),
    ], [
        icon(slot_id + "Icon", "icon_chest", "#FFFFFF", (0.5, 1), (0, -10), (80, 80), pivot=(0.5, 1)),
        obj(slot_id + "Count", "Count", [rect((1, 1), (-8, -6), (40, 30), pivot=(1, 1)), text("0", 24, "MiddleRight")]),
        obj(slot_id + "Time", "Time", [rect((0.5, 0), (0, 8), (130, 34), pivot=(0.5, 0)), text(default_time, 22)]),
    ])


def wheel_slot(step, reward_type, tint, sprite):
    i = "wheelSlot%d" % step
    return obj(i, "WheelSlot", [rect((0.5, 0.5), (0, WHEEL_RADIUS), (84, 84)), image(tint, raycast=False, sprite="circle")],
               [icon(i + "Icon", sprite, "#FFFFFF", (0.5, 0.5), (0, 10), (40, 40)),
                obj(i + "Amount", "Amount", [rect((0.5, 0), (0, 4), (84, 26), pivot=(0.5, 0)), text("0", 20)])])


def reward_wheel():
    """The wheel view (hidden until a chest is claimed): the turning disc with its slots, the
    pointer at the top, the spin buttons, the decline, and the panel of the amount won."""
    slots = [wheel_slot(step, t, tint, sprite) for step, (t, _, tint, sprite) in enumerate(WHEEL_SLOTS)]
    roulette = comp("SimpleRoulette", slotRadius=WHEEL_RADIUS, slots=[
        {"slotStep": step, "type": t, "tier": tier, "slotObject": "wheelSlot%d" % step}
        for step, (t, tier, _, _) in enumerate(WHEEL_SLOTS)])
    reward_icons = [icon(i, sprite, tint, (0.5, 1), (-90, -20), (80, 80), pivot=(0.5, 1)) for i, sprite, tint in REWARD_ICONS]
    return obj("spinwheelView", "WheelView", [rect(stretch=True), roulette], [
        # Over the page below the chest's title, so nothing of the slots view takes a touch.
        obj("wheelBackdrop", "Backdrop", [rect((0.5, 0.5), (0, -80), (540, 600)), image("#3B2A14")]),
        obj("wheelDisc", "WheelDisc", [rect((0.5, 0.5), (0, 10), (420, 420)),
                                       image("#1B2631", raycast=False, sprite="circle")], [
            obj("wheelRim", "Rim", [rect(stretch=True), image("#F5C542", raycast=False, sprite="ring")]),
            obj("wheelTurn", "WheelTurn", [rect(stretch=True)], slots),
            obj("wheelHub", "Hub", [rect((0.5, 0.5), (0, 0), (70, 70)), image("#F4F6F7", raycast=False, sprite="circle")]),
            obj("wheelPointer", "Pointer", [rect((0.5, 1), (0, 18), (36, 56), pivot=(0.5, 1)),
                                            image("#E74C3C", raycast=False, sprite="rounded")]),
        ]),
        button("spinWheelBtn", "Spin", (0.5, 0), (0, 150), (240, 86), "#27AE60", "Spin!", 34),
        button("spinWheelAgainRvBtn", "SpinAgain", (0.5, 0), (0, 150), (300, 86), "#F39C12", "Spin again (ad)", 28,
               active=False),
        button("noThanksButton", "NoThanks", (0.5, 0), (0, 100), (220, 48), "#7F8C8D", "No thanks", 24, active=False),
        obj("claimRewardView", "RewardPanel", [rect((0.5, 0.5), (0, -200), (360, 250)),
                                               image("#0D1B2AF2", sprite="rounded")], reward_icons + [
            obj("rewardAmount", "Amount", [rect((0.5, 1), (50, -30), (200, 60), pivot=(0.5, 1)),
                                           text("+ 0", 44, color="#F5C542")]),
            button("claimSpinRewardButton", "Claim", (0.5, 0), (0, 20), (200, 70), "#27AE60", "Claim", 30),
        ], active=False),
    ], active=False)


def chest_page():
    """The chest page of the unified menu's Chests tab (over the quests-and-chests view, under the
    tab bar): the active chest with its countdown, skip and open buttons, the slots, the switch
    popup, the hand pointers of the first visit and the reward wheel."""
    models = [obj("chestModel_" + i, "ChestModel", [rect((0.5, 1), (0, -300), (170, 170)),
                                                  image(tint, raycast=False, sprite="icon_chest"),
                                                  comp("Animator", controller="LootChest", updateMode=1)], active=False)
              for i, tint in CHEST_LOOKS]
    slots = [chest_slot(k, *slot) for k, slot in enumerate(CHEST_SLOTS)]
    return obj("chestPage", "ChestPage", [rect(stretch=True), group(0.0, live=False)], [
        obj("chestPageBackdrop", "Backdrop", [rect(stretch=True), image("#3B2A14")]),
        obj("chestPageTitle", "Title", [rect((0.5, 1), (0, -150), (500, 60)), text("Chests", 44)]),
        obj("chestTierLabel", "ChestTitle", [rect((0.5, 1), (0, -205), (460, 44)), text("", 34, color="#F5C542")]),
        obj("chestShadow", "Shadow", [rect((0.5, 1), (0, -445), (200, 40)), image("#00000066", raycast=False,
                                                                                 sprite="circle")]),
    ] + models + [
        obj("chestSubTitle", "SubTitle", [rect((0.5, 1), (0, -490), (400, 34)), text("", 26)]),
        obj("chestUnlockTimeLeftLabel", "Countdown", [rect((0.5, 1), (0, -524), (400, 50)), text("", 40)]),
        button("chestRvButton", "SkipForAd", (0.5, 1), (-110, -586), (200, 70), "#F39C12", "Skip (ad)", 26,
               active=False),
        button("chestClaimButton", "OpenChest", (0.5, 1), (110, -586), (200, 70), "#27AE60", "Open", 30,
               active=False),
        obj("noChestsText", "NoChests", [rect((0.5, 1), (0, -500), (460, 60)),
                                         text("No chest unlocking", 28, color="#D5D8DC")]),
        obj("chestsHintText", "Hint", [rect((0.5, 1), (0, -664), (460, 34)),
                                       text("Tap a chest to unlock it", 24, color="#D5D8DC")], active=False),
        obj("chestInvView", "Slots", [rect(stretch=True)], slots),
        obj("chestSpinView", "WheelGlow", [rect((0.5, 0.5), (0, 10), (460, 460)),
                                           image("#F5C54233", raycast=False, sprite="circle")], active=False),
        reward_wheel(),
        panel("handTutSlots", "HandPointer", (0.5, 0), (-160, 210), (48, 48), "#FFFFFF", sprite="ring", active=False),
        panel("handTutClaim", "HandPointer", (0.5, 1), (110, -540), (48, 48), "#FFFFFF", sprite="ring", active=False),
        obj("chestSwitchPopup", "SwitchPopup", [rect((0.5, 0.5), (0, 0), (440, 260)),
                                                image("#0D1B2AF8", sprite="rounded")], [
            obj("chestSwitchText", "Text", [rect((0.5, 1), (0, -20), (400, 120), pivot=(0.5, 1)),
                                            text("Stop the chest that is unlocking? Its time is lost.", 26)]),
            button("chestSwitchYes", "Yes", (0.5, 0), (-100, 24), (170, 70), "#C0392B", "Switch", 26),
            button("chestSwitchNo", "No", (0.5, 0), (100, 24), (170, 70), "#7F8C8D", "Keep", 26),
        ], active=False),
        close_button("chestPageClose", [comp("ButtonMessage", target="gameClock", method="CloseChestCanvas")]),
    ])


def chest_manager():
    """The chest manager on the game clock's object: its page, slots, wheel and catalogue."""
    return comp("ChestManager", chestOpenCanvas="chestPage", chestInvView="chestInvView",
                chestSpinView="chestSpinView", claimRewardView="claimRewardView",
                doYouWantToCancelCurrentUnlockPopup="chestSwitchPopup", rouletteSpinner="spinwheelView",
                noChestsTextLabel="noChestsText", ChestsHintTextLabel="chestsHintText",
                chestTierLabel="chestTierLabel", chestSubTitle="chestSubTitle",
                chestUnlockTimeLeftLabel="chestUnlockTimeLeftLabel", rewardAmountLabel="rewardAmount",
                **{i: i for i, _, _ in REWARD_ICONS},
                claimButton="chestClaimButton", rvButton="chestRvButton", chestShadow="chestShadow",
                spinWheelBtn="spinWheelBtn", spinWheelAgainRvBtn="spinWheelAgainRvBtn",
                claimSpinRewardButton="claimSpinRewardButton", closeViewButton="chestPageClose",
                noThanksButton="noThanksButton", yesCancel="chestSwitchYes", noCancel="chestSwitchNo",
                chestElements=[slot_id for slot_id, _, _, _ in CHEST_SLOTS],
                chest3dParents=["chestModel_" + i for i, _ in CHEST_LOOKS], chestData=chest_catalogue(),
                spinwheelView="spinwheelView", spinningTransform="wheelTurn", handTutObject="handTutSlots",
                handTutObjectClaim="handTutClaim")


# The persistent task whose every tick runs the active chest's countdown (and whose period end
# saves it); active from the first run.
CHEST_TIMER_TASK = {"taskId": "activeChest", "type": 4, "updatePeriod": 60, "isActive": True, "processPeriod": False}


# ----------------------------------------------------------------------------- panels over the views

def xp_bar():
    """The XP canvas: its group (cg) holds the bar's group (xpSliderCg), which holds the level badge,
    the slider and its "0/40" text; the main canvas hides the bar's group over full-screen views."""
    return obj("xpBar", "XPBar", [
        rect((0.5, 1), (0, -14), (270, 48)), group(),
        comp("XPCanvas", cg="xpBar", xpSliderCg="xpSlider", xpSlider="xpSliderBar", expText="xpExpText",
             levelText="xpLevelText"),
    ], [
        obj("xpSlider", "Bar", [rect(stretch=True), group()], [
            obj("xpSliderBar", "Slider", [
                rect((1, 0.5), (0, 0), (222, 36), pivot=(1, 0.5)),
                image("#1B2631E6", raycast=False, sprite="rounded"),
                comp("Slider", interactable=False, minValue=0, maxValue=40, value=0, fillRect="xpFill"),
            ], [
                obj("xpFill", "Fill", [rect(stretch=True), image("#2ECC71", raycast=False, sprite="rounded")]),
                obj("xpExpText", "ExpText", [rect(stretch=True), text("0/40", 22)]),
            ]),
            obj("xpBadge", "Level", [rect((0, 0.5), (0, 0), (48, 48), pivot=(0, 0.5)),
                                     image("#F39C12", raycast=False, sprite="circle")], [
                obj("xpLevelText", "LevelText", [rect(stretch=True), text("1", 26)]),
            ]),
        ]),
    ])


def settings_panel():
    """The settings panel over every view: its toggles and its close button."""
    rows = [(0, "Music"), (1, "Sound"), (2, "Vibration")]
    toggles = []
    for k, (setting, caption) in enumerate(rows):
        i = "setting" + caption
        toggles.append(obj(i, caption, [
            rect((0.5, 0.5), (0, 120 - 110 * k), (420, 90)), image("#2C3E50", sprite="rounded"),
            comp("Toggle", isOn=True, graphic=i + "Check"),
            comp("SettingsMenuToggle", menuSetting=setting, toggle=i),
        ], [
            obj(i + "Label", "Label", [rect((0, 0.5), (24, 0), (260, 60), pivot=(0, 0.5)),
                                      text(caption, 30, "MiddleLeft")]),
            panel(i + "Box", "Box", (1, 0.5), (-24, 0), (56, 56), "#ECF0F1", pivot=(1, 0.5)),
            panel(i + "Check", "Check", (1, 0.5), (-34, 0), (36, 36), "#27AE60", pivot=(1, 0.5)),
        ]))
    return obj("settingsPanel", "SettingsPanel", [
        rect(stretch=True), group(0.0, live=False),
        comp("SettingsMenu", settingsMenuToggles=["setting" + c for _, c in rows], cg="settingsPanel",
             button="settingsClose"),
    ], [
        obj("settingsBackdrop", "Backdrop", [rect(stretch=True), image("#0D1B2AF0")]),
        obj("settingsTitle", "Title", [rect((0.5, 1), (0, -150), (500, 70)), text("Settings", 44)]),
    ] + toggles + [close_button("settingsClose")])


def teleport_onboarding():
    """The overlay that points at the teleport button the first time the sea is sailed after the port;
    the main canvas shows it, its button closes it."""
    return obj("onboarding", "OnboardingCanvas", [
        rect(stretch=True), group(0.0, live=False),
        comp("OnboardingCanvas", onboardingCanvasButton="onboardingOk", circularUnmasker="onboardingHole",
             canvasGroup="onboarding"),
    ], [
        obj("onboardingDim", "Dim", [rect(stretch=True), image("#000000A0")]),
        obj("onboardingHole", "Unmasker", [rect((0.5, 0.5), (0, 0), (150, 150)),
                                           image("#F5C54288", raycast=False, sprite="ring")]),
        obj("onboardingText", "Hint", [rect((0.5, 0.5), (0, 60), (460, 120)),
                                       text("Tap Home to sail back to the port", 32)]),
        button("onboardingOk", "Ok", (0.5, 0.5), (0, -60), (200, 80), "#27AE60", "OK", 32),
    ])


# ----------------------------------------------------------------------------- the cloud transition

def _cloud_bank(id_, name, side):
    """A bank of cloud covering one half of the screen and a little more, with puffs along its
    inner edge; `side` is -1 for the left bank, 1 for the right."""
    anchor = (0 if side < 0 else 1, 0.5)
    puffs = []
    for k in range(7):
        y = -480 + 160 * k
        x = 300 if side < 0 else -300
        size = 190 + 40 * (k % 3)
        puffs.append(obj("%sPuff%d" % (id_, k), "Puff", [rect((anchor[0], 0.5), (x, y), (size, size), pivot=(0.5, 0.5)),
                                                          image("#F4F6F7" if k % 2 else "#E5E8E8", raycast=False,
                                                                sprite="circle")]))
    return obj(id_, name, [rect(anchor, (20 * side, 0), (320, 1200), pivot=anchor),
                           image("#F4F6F7", raycast=False)], puffs)


def transition_canvas():
    """The cloud transition (lives for the whole run): a canvas over every other, its group, the
    animator playing the cloud clip (content/animators/TransitionClouds.json, on real time), and
    the two cloud banks the CloudCover slides in from the sides as the clip plays."""
    return obj("transitionCanvas", "TransitionCanvas", [
        comp("Canvas", referenceResolution=[540, 960], matchWidthOrHeight=0.5, sortOrder=100),
        rect(stretch=True), group(0.0, live=False),
        comp("Animator", controller="TransitionClouds", updateMode=1),
        comp("TransitionCanvas", animationPlayer="transitionCanvas", cloudAnim1="CloudsIn", cg="transitionCanvas"),
        comp("CloudCover", animator="transitionCanvas", clip="CloudsIn", group="transitionCanvas",
             clouds=["cloudsLeft", "cloudsRight"], openOffsets=[[-440, 0], [440, 0]]),
    ], [_cloud_bank("cloudsLeft", "CloudsLeft", -1), _cloud_bank("cloudsRight", "CloudsRight", 1)])


# ----------------------------------------------------------------------------- the canvas

def main_canvas(weapons=True, onboarding=False):
    """The main canvas. `weapons`: the hero's weapon buttons (not at sea). `onboarding`: the teleport
    onboarding overlay (at sea, where it runs)."""
    views = {0: hud(weapons), 1: developer_panel(), 2: inventory(), 3: gem_shop(), 7: quests_and_chests(),
             9: key_received(), 10: death()}
    for i in range(11):
        views.setdefault(i, placeholder(i))

    tabs = [(0, "Gems", "icon_gems"), (1, "Quests", "icon_xp"), (2, "Hero", None), (3, "Chests", "icon_chest"),
            (4, "Ship", None)]
    tab_objects = []
    for k, (t, caption, sprite) in enumerate(tabs):
        i = "tab" + caption
        tab_objects.append(button(i, "Tab" + caption, (0, 0.5), (54 + 108 * k, 0), (100, 76), "#1F3A5F", caption, 20,
                                  pivot=(0.5, 0.5), icon_sprite=sprite,
                                  extra=[comp("MenuButton", mbType=t, on=i + "On", off=i + "Off", notifObj=i + "Alert")],
                                  children=[panel(i + "On", "On", (0.5, 0), (0, 4), (80, 6), "#F5C542", active=False),
                                            obj(i + "Off", "Off", [rect((0, 0), (0, 0), (1, 1))]),
                                            panel(i + "Alert", "Alert", (1, 1), (-4, -4), (18, 18), "#E74C3C",
                                                  active=False, sprite="circle")]))

    up = [counter("up" + n, n, ct, sprite, tint, 0, (0.5, 1), (-216 + 108 * i, 0), (100, 46))
          for i, (ct, n, sprite, tint) in enumerate(CURRENCIES)]

    fields = {
        "allViewsCG": ["hud", "devPanel", "inventoryView", "gemShopView", "view4", "view5", "view6", "questsView",
                       "view8", "keyView", "deathView"],
        "wholeCanvasCG": "mainCanvas",
        "currencyPanelsUi": ["up" + n for _, n, _, _ in CURRENCIES] + ["right" + n for _, n, _, _ in CURRENCIES],
        "currencyUpCg": "currencyUp",
        "currencyRightCg": "currencyRight",
        "circleKnobCanvasGroup": "joystickPad",
        "joyStick": "joystick",
        "debugViewBtn": "debugButton",
        "openLevelUpUiButton": "levelUpButton",
        "teleportButton": "teleportButton",
        "canTeleportGameObject": "canTeleport",
        "cantTeleportGameObject": "cantTeleport",
        "openQuestsBtn": "questsButton",
        "weaponButtons": [b[0] for b in WEAPON_BUTTONS] if weapons else [],
        "onKeyReceivedGetAllRvButton": "keyAll",
        "onKeyReceivedGetKeyOnlyButton": "keyOnly",
        "foodAmountOnKeyReceivedText": "keyFood",
        "woodAmountOnKeyReceivedText": "keyWood",
        "onDieHomePortButton": "homePort",
        "onDieReviveRvButton": "revive",
        "killBossOnTownCg": "killBossOnTown",
        "killBossOnTownText": "killBossOnTownText",
        "settingsButtonOnGameplayView": "settingsButton",
        "settingsButtonInventoryView": "settingsInMenu",
        "backButtonDebugView": "devBack",
        "topPopupCG": "topPopup",
        "topPopupTopText": "topPopupTop",
        "topPopupBottomText": "topPopupBottom",
        "redSprite": "rounded",
        "blueSprite": "rounded",
        "topBannerText": "topBannerText",
        "topBannerCG": "topBanner",
        "woodSprite": "icon_wood",
        "foodSprite": "icon_food",
        "keySprite": "icon_skulls",
        "cashSprite": "icon_cash",
        "coinSprite": "icon_cash",
        "gemSprite": "icon_gems",
        "doubleCoinsRv": "doubleCoins",
        "timeLeftDoubleCoinsRv": "doubleCoinsTime",
        "inactiveDoubleCoinButton": "doubleCoinsInactive",
        "activeDoubleCoinButton": "doubleCoinsActive",
        "powerModeCg": "powerMode",
        "powerModeRv": "powerModeButton",
        "timeLeftPowerModeRv": "powerModeTime",
        "inactivePowerButton": "powerModeInactive",
        "activePowerButton": "powerModeActive",
        "menuButtons": ["tab" + c for _, c, _ in tabs],
        "bottomMenuCg": "tabBar",
        "openInventoryButton": "inventoryButton",
        "notificationObjectOnInventoryButton": "inventoryAlert",
        "inventoryHideGameViewCg": "menuCover",
        "buySkinButton": "buySkin",
        "useSkinButton": "useSkin",
        "playerSkinDisplayImage": "skinPreview",
        "skinPriceText": "skinPrice",
        "playerLevelText": "playerLevelText",
        "playerHealthText": "playerHealthText",
        "playerPowerText": "playerPowerText",
    }

    children = [views[0],
                obj("menuCover", "MenuCover", [rect(stretch=True), image("#0D1B2AF0", raycast=False),
                                               group(0.0, live=False)])]
    children += [views[i] for i in range(1, 11)]
    children += [
        chest_page(),
        # The tab bar of the unified menu and its settings button.
        obj("tabBar", "TabBar", [rect((0.5, 0), (0, 0), (540, 96)), image("#14213D"), group(0.0, live=False)],
            tab_objects),
        button("settingsInMenu", "SettingsButtonMenu", (0, 1), (12, -12), (120, 52), "#5D6D7E", "Settings", 22),
        # The top row of counters (shown inside the unified menu).
        obj("currencyUp", "CurrencyTopRow", [rect((0.5, 1), (0, -80), (540, 46)), group(0.0, live=False)], up),
        xp_bar(),
        button("levelUpButton", "LevelUpButton", (0.5, 1), (0, -66), (160, 44), "#F39C12", "Level up!", 22,
               active=False),
        # Banner and popup, hidden until someone shows them.
        obj("topBanner", "TopBanner", [rect((0.5, 1), (0, -140), (460, 64)),
                                       image("#1B2631E6", raycast=False, sprite="rounded"), group(0.0, live=False)],
            [obj("topBannerText", "Text", [rect(stretch=True), text("", 30)])]),
        obj("topPopup", "TopPopup", [rect((0.5, 1), (0, -220), (460, 120)),
                                     image("#2E86DE", raycast=False, sprite="rounded"), group(0.0, live=False)],
            [obj("topPopupTop", "Top", [rect((0.5, 1), (0, -10), (440, 50), pivot=(0.5, 1)), text("", 30)]),
             obj("topPopupBottom", "Bottom", [rect((0.5, 0), (0, 10), (440, 44), pivot=(0.5, 0)), text("", 24)])]),
        obj("questWindow", "QuestWindow", [rect(stretch=True), comp("QuestWindow")]),
        settings_panel(),
    ]
    if onboarding:
        children.append(teleport_onboarding())
    return obj("mainCanvas", "MainCanvas", [
        comp("Canvas", referenceResolution=[540, 960], matchWidthOrHeight=0.5),
        rect(stretch=True),
        group(),
        comp("CanvasManager", **fields),
    ], children)


# ----------------------------------------------------------------------------- the managers

def first_run_player():
    """The profile a first run starts with: nothing carried, five empty ally slots."""
    items = [{"key": k, "value": "0", "name": None} for k in ("cash", "skulls", "gems", "wood", "food")]
    allies = [{"allyNpcId": "-%d" % n, "uniqueAllyId": "-%d" % n, "hp": 0} for n in range(1, 6)]
    return {
        "playerId": None, "playerName": None, "playerLevel": 1, "playerExp": 0, "hasUsedPowerModeRvFree": False,
        "inventory": {"items": items}, "attributes": {"values": []}, "lastVisitedArea": 0,
        "allies": {"allies": allies}, "activeHumanSkin": "default", "activeShipSkin": "defaultShip",
        "gameSettings": {"isHapticOn": True, "isMusicOn": True, "isSFX": True},
    }


def boost(id_, name, type_, seconds, **fields):
    """A boost object with the task template its button shows the duration of."""
    task = {"taskId": name, "type": 0, "autoComplete": True, "timeToComplete": seconds,
            "callbackObjectOnCompletion": id_, "callbackMethodOnCompletion": "OnCompleteTask"}
    return obj(id_, name, [comp(type_, templateGameTask=task, **fields)])


def upgrade(display_name, item_id, table):
    """One upgrade a shop sells; its levels come from content/tables/<table>.csv (level 0 = 1000)."""
    return {"displayName": display_name, "shopItemId": item_id, "maxLimitLevel": 20, "itemImage": "",
            "csvFileName": "tables/" + table}


def upgrade_database():
    """The upgrades of the hero's and the ship's shops. Every gameplay scene lists both, so the
    player in it, hero or ship, gets its bought levels applied."""
    return obj("upgrades", "ShopItemDatabase", [comp("ShopItemDatabase", poiItems=[
        {"poiId": "PlayerUpgradeShop", "items": [
            upgrade("Speed", "movementSpeedIncrease", "UpgradeMovementSpeed"),
            upgrade("Damage", "damage", "UpgradeDamage"),
            upgrade("Health Regen", "playerHealthRegen", "UpgradePlayerHealthRegen")]},
        {"poiId": "ShipUpgradeShop", "items": [
            upgrade("Ship Speed", "shipSpeedIncrease", "UpgradeShipSpeed"),
            upgrade("Ship Damage", "shipDamage", "UpgradeShipDamage"),
            upgrade("Ship Health Regen", "shipHealthRegen", "UpgradeShipHealthRegen")]},
    ])])


# The wallet's carry caps: cash and key pickups are refused while this much is carried.
CARRY_CAPS = {0: 100000, 1: 100}


def carrying_settings():
    """The wallet's settings, one per counted currency: its cap, the HUD counter in the right
    column and its icon."""
    return [{"carryableType": ct, "maxCarryCount": CARRY_CAPS.get(ct, 0), "cpUi": "right" + name,
             "currencySprite": sprite, "onPickupPS": [], "onDeductPS": []}
            for ct, name, sprite, _tint in CURRENCIES]


def pickup(template, id_, position, amount):
    """A pickup lying in the scene: a copy of content/templates/<template>.json (its ids prefixed
    by `id_`, so each copy's are its own) at `position`, giving `amount`."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates",
                           template + ".json")) as f:
        o = json.load(f)

    def reid(node):
        node["id"] = id_ + node["id"][0].upper() + node["id"][1:]
        for child in node.get("children", []):
            reid(child)
    reid(o)
    o["id"] = id_
    o.setdefault("transform", {})["position"] = list(position)
    o["components"][0]["fields"]["amountToGive"] = amount
    return o


def managers(area, camera_offset, look_offset, camera_start, extra=()):
    """The managers every gameplay scene holds: the profile (whose creation sets the scene up), the
    game manager of `area`, the wallet, the clock, effects, haptics, music, quests, the two boosts,
    the upgrade database and the camera rig; `extra` are the scene's own (scene specifics,
    transitions, the sea's links)."""
    return [
        obj("profile", "PlayerProfile", [comp("PlayerProfile", csvFileName="tables/PlayerLevels",
                                              csvToJsonFile="tables/PlayerLevels", player=first_run_player())]),
        obj("gameManager", "QELGameManager", [comp("QELGameManager", activeArea=area, playerPrefab="Hero",
                                                   playerShipPrefab="Ship", playerCarryMultiple="wallet",
                                                   cameraFollow="cameraRig", globalTimescale=1)]),
        obj("wallet", "PlayerCarryMultiple", [comp("PlayerCarryMultiple", carryingSettings=carrying_settings())]),
        obj("gameClock", "GameClock", [comp("TimeManager"),
                                       comp("TaskManager", gameTasks={"persistent": [CHEST_TIMER_TASK]}),
                                       comp("PersistentResourceManager"), chest_manager()]),
        obj("fx", "FXManager", [comp("FXManager", cashPickup="CashPickup", skullPickup="SkullPickup",
                                     lootGlow="LootGlow", lootGlowGreen="LootGlowGreen",
                                     audioSource="soundFxSource", levelMusic="MusicLoop", playMusic=True,
                                     musicVolume=0.5, cashInSound="CashPickup", levelUpSound="LevelUp",
                                     keySound="CashPickup", swordSound=["SwordSwing"],
                                     badgePickupSound="CashPickup", spendCashSound="CashPickup",
                                     lighthouseUnlockSound="LevelUp", chopSound="SwordSwing",
                                     playerGunBullet="PlayerGunBullet", npcBloodFx="NpcBloodFx",
                                     onShipHitFX="ShipHitFx", onShipDeathFX="ShipDeathFx")],
            [obj("soundFxSource", "SoundFxSource", [comp("AudioSource", volume=1, loop=False, playOnAwake=False)],
                 active=False)]),
        obj("haptics", "HapticsManager", [comp("HapticsManager")]),
        obj("music", "MusicPlayer", [comp("MusicPlayer")]),
        obj("missions", "MissionManager", [comp("MissionManager", qw="questWindow")]),
        boost("doubleCoinsBoost", "DoubleCoins", "DoubleCoins", 300),
        # Until the boost runs the player's health is the level's, not twice it.
        boost("powerModeBoost", "PowerMode", "PowerMode", 30, hpMultiplier=1),
        upgrade_database(),
        # The rig trails the player from above and behind; its camera looks where the rig points it.
        obj("cameraRig", "CameraRig", [comp("CameraFollow", offset=list(camera_offset),
                                            offsetOfTarget=list(look_offset), smoothSpeed=0.125)],
            position=camera_start, children=[
                obj("mainCamera", "Main Camera", [comp("Camera", fieldOfView=45,
                                                       backgroundColor=[0.49, 0.78, 0.9, 1])], tag="MainCamera"),
            ]),
    ] + list(extra)


# ----------------------------------------------------------------------------- writing

def _write(o, indent, out):
    """One object a line (its children indented below it), so a diff shows which object changed."""
    pad = " " * indent
    head = {k: v for k, v in o.items() if k != "children"}
    line = json.dumps(head, ensure_ascii=False, separators=(", ", ": "))
    if "children" not in o:
        out.append(pad + line)
        return
    out.append(pad + line[:-1] + ', "children": [')
    for k, child in enumerate(o["children"]):
        _write(child, indent + 2, out)
        if k + 1 < len(o["children"]):
            out[-1] += ","
    out.append(pad + "]}")


def write_scene(path, objects):
    lines = ['{"objects": [']
    for k, o in enumerate(objects):
        _write(o, 2, lines)
        if k + 1 < len(objects):
            lines[-1] += ","
    lines.append("]}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(path, encoding="utf-8") as f:
        json.load(f)  # what it wrote parses


# ----------------------------------------------------------------------------- the world chest

# The world chest's tiers: (ChestTier, inventory id, material of its crate, crate size).
WORLD_CHESTS = [(0, "chest_T0", "Crate", 0.8), (1, "chest_T1", "FlagBlue", 0.9), (2, "chest_T2", "Sail", 1.0),
                (3, "chest_T3", "FlagRed", 1.1)]


def picked_up_chest_dialog():
    """The picked-up-chest dialog the world chest carries (hidden) until it reaches the player: a
    screen canvas of its own, over everything."""
    return obj("chestDialog", "PickedUpChestCanvas", [
        comp("Canvas", referenceResolution=[540, 960], matchWidthOrHeight=0.5, sortOrder=10), rect(stretch=True),
        comp("OnPickedUpChestCanvas", onConfirmButton="chestDialogOpen", onDeclineButton="chestDialogDecline",
             onFirstOkButton="chestDialogOk", chestImage="chestDialogImage", chestNameText="chestDialogName",
             firstTimeButtons="chestDialogFirst", firstTimeHandTut="chestDialogHand", anyTimeButtons="chestDialogLater"),
    ], [
        obj("chestDialogDim", "Dim", [rect(stretch=True), image("#000000B0")]),
        panel("chestDialogPanel", "Panel", (0.5, 0.5), (0, 40), (460, 520), "#3B2A14", [
            obj("chestDialogName", "Name", [rect((0.5, 1), (0, -30), (420, 60), pivot=(0.5, 1)),
                                            text("Small Chest", 40, color="#F5C542")]),
            obj("chestDialogImage", "Picture", [rect((0.5, 0.5), (0, 50), (200, 200)),
                                                image("#FFFFFF", raycast=False, sprite="icon_chest")]),
            obj("chestDialogFirst", "FirstChest", [rect(stretch=True)], [
                obj("chestDialogExplain", "Explain", [rect((0.5, 0), (0, 140), (420, 80), pivot=(0.5, 0)),
                                                      text("Chests unlock over time. Open your first one!", 26)]),
                button("chestDialogOk", "Ok", (0.5, 0), (0, 40), (240, 80), "#27AE60", "OK", 32),
                panel("chestDialogHand", "HandPointer", (0.5, 0), (90, 60), (48, 48), "#FFFFFF", sprite="ring"),
            ], active=False),
            obj("chestDialogLater", "LaterChest", [rect(stretch=True)], [
                button("chestDialogOpen", "OpenNow", (0.5, 0), (0, 120), (320, 86), "#F39C12", "Open now (ad)", 30),
                button("chestDialogDecline", "Decline", (0.5, 0), (0, 30), (220, 64), "#7F8C8D", "Keep it", 26,
                       active=False),
            ], active=False),
        ]),
    ], active=False)


def chest_pickup_template():
    """The chest a boss drops: a trigger the hero touches, one crate per tier (Init shows its
    tier's), and the dialog it opens on arrival."""
    crates = [mesh("chestMesh%d" % tier, "Crate" + str(tier), "Box", material, (0, size / 2, 0),
                   scale=(size, size, size)) for tier, _, material, size in WORLD_CHESTS]
    for crate in crates:
        crate["active"] = False
    pairs = [{"chestId": inventory_id, "ct": tier, "chestMesh": "chestMesh%d" % tier, "chestImg": "icon_chest"}
             for tier, inventory_id, _, _ in WORLD_CHESTS]
    return obj("chestPickup", "ChestPickup", [
        comp("SphereCollider", isTrigger=True, radius=1.5),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("ChestPickup", pickupCarryableType=5, moveToTargetOffset=[0, 1, 0], moveToTargetSpeed=4, distanceAtWhichItsConsideredPickedUp=0.6,
             chestPairs=pairs, canvasObj="chestDialog", onPickedUpChestCanvas="chestDialog"),
    ], crates + [picked_up_chest_dialog()])
