#!/usr/bin/env python3
"""Writes the demo levels, their answer icons, the level list and the progress item.

The levels are authored here rather than by hand in JSON: every stage shares the same shape (a
situation that ends at the answer buttons, a right and a wrong outcome), and the script keeps the
object paths, sequencer timings and snapshot lists consistent. Edit the STORY table and run
    python3 scripts/content/build_levels.py
then `build/tarn-game --check-content content`.
"""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"

# Character animations by index, in the skeleton data's order.
IDLE, WALK, TALK, HAPPY, SAD, DANCE_1, DANCE_2, WAVE = range(8)
KID_Y = -2.0  # the hip, so the soles stand on the floor line of the backgrounds
PPU = 100.0
RESULT_DELAY = 0.05


def ref_asset(path):
    return {"asset": path}


def ref_obj(path, component=None):
    r = {"object": path}
    if component:
        r["component"] = component
    return r


def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def sprite_node(name, art, x, y, order=0, scale=1.0, active=True, feet=True):
    """A world sprite; with feet=True (x, y) is where its bottom edge stands."""
    h = art_size(art)[1] / PPU * scale
    node = {
        "name": name,
        "position": [x, y + (h / 2 if feet else 0), 0],
        "components": [{"type": "SpriteRenderer", "fields": {"_spritePath": art, "_sortingOrder": order}}],
    }
    if scale != 1.0:
        node["scale"] = [scale, scale, 1]
    if not active:
        node["active"] = False
    return node


_sizes = {}


def art_size(art):
    if art not in _sizes:
        text = (CONTENT / art).read_text()
        import re
        m = re.search(r'width="([0-9.]+)" height="([0-9.]+)"', text)
        _sizes[art] = (float(m.group(1)), float(m.group(2)))
    return _sizes[art]


class Stage:
    """One situation: props, the timed steps up to the answer buttons, and the two outcomes."""

    def __init__(self, level, index, title):
        self.level = level
        self.index = index
        self.title = title
        self.name = f"Stage{index + 1}"
        self.path = f"Level/Stages/{self.name}"
        self.props = []
        self.situation = []
        self.right = []
        self.wrong = []
        self.answers = []

    # --- props
    def prop(self, name, art, x, y, order=0, scale=1.0, active=True, feet=True):
        self.props.append(sprite_node(name, art, x, y, order, scale, active, feet))
        return f"{self.path}/Props/{name}"

    # --- steps
    @staticmethod
    def anim(t, index, loop=True):
        return {"time": t, "kind": "Animation",
                "animation": {"skeletonAnimation": ref_obj("Level/Kid", "SkeletonAnimation"),
                              "animationIndex": index, "loop": loop}}

    @staticmethod
    def move(t, path, to, duration, ease="OutQuad"):
        return {"time": t, "kind": "Tween",
                "tween": {"controlObj": ref_obj(path), "origin": "Local", "transformType": "Position",
                          "to": to, "duration": duration, "ease": ease}}

    @staticmethod
    def scale(t, path, to, duration):
        return {"time": t, "kind": "Tween",
                "tween": {"controlObj": ref_obj(path), "transformType": "Scale", "to": to, "duration": duration}}

    @staticmethod
    def turn(t, path, degrees, duration, ease="OutBack"):
        return {"time": t, "kind": "Tween",
                "tween": {"controlObj": ref_obj(path), "origin": "Local", "transformType": "Rotation",
                          "to": [0, 0, degrees], "duration": duration, "ease": ease}}

    @staticmethod
    def calls(t, *entries):
        return {"time": t, "kind": "Callback", "callback": list(entries)}

    def show(self, t, path, active=True):
        return self.calls(t, call(ref_obj(path), "SetActive", active))

    def sound(self, t, clip):
        return self.calls(t, call(ref_obj(f"Level/Sfx/{clip}", "PlayAudio"), "OnPlaySound"))

    def stage_call(self, t, op):
        return self.calls(t, call(ref_obj(self.path, "StageComponent"), op))

    @staticmethod
    def choice(t):
        return {"time": t, "kind": "ShowChoiceButton", "showChoiceButton": {"showChoiceButton": True}}

    def pop_in(self, t, path, size=1.0):
        """Shows an object that waits at scale 0 and pops it to full size."""
        return [self.show(t, path), self.sound(t, "popup"), self.scale(t, path, [size, size, 1], 0.35)]

    def answer(self, icon, correct):
        self.answers.append((icon, correct))

    # --- standard outcomes around the authored ones
    def build_right(self, extra, end=2.4):
        # The answer's callbacks start this outcome before the button reports its click, so the
        # result waits a moment: the row and the progress display must know the clicked button first.
        steps = [self.stage_call(RESULT_DELAY, "OnResultButtonsChoice"), self.sound(0, "right"), self.anim(0.2, HAPPY)]
        steps += extra
        steps += [self.show(end - 0.2, f"{self.path}/Props", False), self.anim(end - 0.2, IDLE),
                  self.stage_call(end, "OnEndStage")]
        return steps

    def build_wrong(self, extra, end=1.8):
        steps = [self.stage_call(RESULT_DELAY, "OnResultButtonsChoice"), self.sound(0, "wrong"), self.anim(0.15, SAD)]
        steps += extra
        steps += [self.stage_call(end, "OnEndStage")]
        return steps

    def node(self):
        def sequencer(name, events, snapshot=False):
            fields = {"_stage": ref_obj(self.path, "StageComponent"), "_events": events}
            if snapshot:
                fields["_restoreSituation"] = {
                    "restoreTransformInfors": [{"saveInfoTransform": ref_obj("Level/Kid", "Transform")}]
                    + [{"saveInfoTransform": ref_obj(f"{self.path}/Props/{p['name']}", "Transform")} for p in self.props],
                    "restoreSkeletonAnimInfors": [{"skeletonAnimation": ref_obj("Level/Kid", "SkeletonAnimation")}],
                }
            return {"name": name, "components": [{"type": "Timeline.SituationSequencer", "fields": fields}]}

        answers = []
        for icon, correct in self.answers:
            outcome = "Right" if correct else "Wrong"
            answers.append({"IsCorrectAnswer": correct, "ChoiceIcon": ref_asset(f"Sprites/Icons/{icon}"),
                            "Response": [call(ref_obj(f"{self.path}/{outcome}", "Timeline.SituationSequencer"), "OnPlay")]})
        situation = [self.show(0, f"{self.path}/Props")] + self.situation
        stage = {"type": "StageComponent", "fields": {
            "_arrButtonsChoiceData": answers,
            "_onShowButtonsChoiceEvent": ref_asset("Events/OnShowButtonsChoice"),
            "_onResultAnswerEvent": ref_asset("Events/OnResultAnswer"),
            "_onSetupEvent": [call(ref_obj(f"{self.path}/Situation", "Timeline.SituationSequencer"), "OnPlay")],
            "_onSecondChanceEvent": [call(ref_obj(f"{self.path}/Situation", "Timeline.SituationSequencer"),
                                          "OnSecondChance")],
        }}
        return {"name": self.name, "components": [stage], "children": [
            sequencer("Situation", situation, snapshot=True),
            sequencer("Right", self.right),
            sequencer("Wrong", self.wrong),
            {"name": "Props", "active": False, "children": self.props},
        ]}


class Level:
    def __init__(self, number, background, picture, kid_start_x=-7.5):
        self.number = number
        self.background = background
        self.picture = picture  # the level list's tile, Sprites/Levels/<picture>
        self.kid_start_x = kid_start_x
        self.stages = []

    def stage(self, title):
        s = Stage(self, len(self.stages), title)
        self.stages.append(s)
        return s

    def template(self):
        sfx = [{"name": clip, "components": [{"type": "PlayAudio", "fields": {"_nameAudio": clip}}]}
               for clip in ("popup", "whoosh", "right", "wrong", "star")]
        level = {"type": "LevelComponent", "fields": {
            "_levelIndex": self.number,
            "_arrStages": [ref_obj(s.path, "StageComponent") for s in self.stages],
            "_stageChoiceData": ref_asset("Levels/StageChoiceData"),
            "_onButtonAnswerClickedEvent": ref_asset("Events/OnButtonAnswerClicked"),
            "_onSecondChanceClickedEvent": ref_asset("Events/OnSecondChanceClicked"),
            "_onStageStartEvent": ref_asset("Events/OnStageStart"),
            "_onGameResultEvent": ref_asset("Events/OnGameResult"),
        }}
        kid = {"name": "Kid", "position": [self.kid_start_x, KID_Y, 0], "components": [
            {"type": "SkeletonAnimation", "fields": {"_skeletonDataAsset": ref_asset("Skeleton/Character"),
                                                      "_animationName": "idle", "_loop": True, "_sortingOrder": 10}}]}
        background = sprite_node("Background", f"art/backgrounds/{self.background}.svg", 0, 0, order=-100, feet=False)
        return {"kind": "template", "root": {
            "name": "Level", "components": [level],
            "children": [background, kid, {"name": "Sfx", "children": sfx},
                         {"name": "Stages", "children": [s.node() for s in self.stages]}]}}


def kid_walks_in(stage, to_x, start=0.0, duration=1.6):
    return [stage.anim(start, WALK), stage.move(start, "Level/Kid", [to_x, KID_Y, 0], duration, "Linear"),
            stage.anim(start + duration, IDLE)]


def rain_drops(stage, x0, count=4):
    paths = []
    for i in range(count):
        paths.append(stage.prop(f"Drop{i}", "art/props/raindrop.svg", x0 - 1.2 + i * 0.8, 3.6 + (i % 2) * 0.4,
                                order=4, active=False, feet=False))
    return paths


def story():
    levels = []

    # Level 1: a rainy walk in the park.
    park = Level(1, "bg_park", "level_2")
    levels.append(park)
    s = park.stage("Rain")
    cloud = s.prop("Cloud", "art/props/cloud_rain.svg", 9, 4.5, order=3, feet=False)
    drops = rain_drops(s, 0.4)
    umbrella = s.prop("Umbrella", "art/icons/icon_umbrella.svg", 0.5, 3.3, order=12, scale=0.0, feet=False)
    s.situation = kid_walks_in(s, 0.0) + [s.sound(0.6, "whoosh"), s.move(0.6, cloud, [0.4, 4.5, 0], 1.4)]
    puddle = s.prop("Puddle", "art/props/puddle.svg", 1.6, -4.5, order=2, scale=0.0)
    for wave in range(2):
        for i, d in enumerate(drops):
            start = 1.6 + wave * 0.7 + i * 0.12
            top = [s.props[1 + i]["position"][0], s.props[1 + i]["position"][1], 0]
            s.situation += [s.show(start, d), s.move(start, d, [top[0], -3.9, 0], 0.55, "InQuad"),
                            s.show(start + 0.55, d, False), s.move(start + 0.56, d, top, 0.01)]
    s.situation += [s.show(1.9, puddle), s.scale(1.9, puddle, [1, 1, 1], 1.2), s.anim(2.3, SAD), s.choice(3.1)]
    s.right = s.build_right(s.pop_in(0.1, umbrella, 1.6) + [s.show(0.1, d, False) for d in drops])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_fan", False), ("icon_umbrella", True), ("icon_ice", False)):
        s.answer(icon, ok)

    s = park.stage("Dog")
    dog = s.prop("Dog", "art/props/dog.svg", 9, -4.2, order=6)
    bone = s.prop("Bone", "art/icons/icon_bone.svg", 2.2, -2.6, order=12, scale=0.0, feet=False)
    s.situation = [s.sound(0.2, "whoosh"), s.move(0.2, dog, [3.0, -4.2 + 1.3, 0], 1.2), s.anim(1.2, WAVE),
                   s.move(1.5, dog, [3.0, -4.2 + 1.9, 0], 0.2), s.move(1.7, dog, [3.0, -4.2 + 1.3, 0], 0.2, "InQuad"),
                   s.anim(2.1, TALK), s.choice(2.4)]
    s.right = s.build_right(s.pop_in(0.1, bone, 0.8) + [
        s.move(0.6, dog, [2.4, -4.2 + 2.1, 0], 0.25), s.move(0.85, dog, [2.4, -4.2 + 1.3, 0], 0.25, "InQuad"),
        s.move(1.3, bone, [2.4, -2.0, 0], 0.3), s.show(1.6, bone, False)])
    s.wrong = s.build_wrong([s.turn(0.2, dog, 12, 0.3), s.turn(0.6, dog, 0, 0.3)])
    for icon, ok in (("icon_bone", True), ("icon_fish", False), ("icon_cake", False)):
        s.answer(icon, ok)

    # Level 2: the kitchen.
    kitchen = Level(2, "bg_kitchen", "level_3")
    levels.append(kitchen)
    s = kitchen.stage("Hungry")
    table = s.prop("Table", "art/props/table.svg", 2.8, -4.1, order=4)
    apple = s.prop("Apple", "art/icons/icon_apple.svg", 2.8, -0.9, order=12, scale=0.0, feet=False)
    s.situation = kid_walks_in(s, -0.6) + [s.anim(1.7, TALK), s.choice(2.6)]
    s.right = s.build_right(s.pop_in(0.1, apple, 0.9) + [s.move(0.9, apple, [0.0, 1.2, 0], 0.5), s.show(1.5, apple, False)])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_hammer", False), ("icon_rope", False), ("icon_apple", True)):
        s.answer(icon, ok)

    s = kitchen.stage("Locked door")
    door = s.prop("Door", "art/props/door.svg", -3.2, -4.1, order=3)
    key = s.prop("Key", "art/icons/icon_key.svg", -1.6, 0.4, order=12, scale=0.0, feet=False)
    s.situation = [s.anim(0, WALK), s.move(0, "Level/Kid", [-0.2, KID_Y, 0], 0.8, "Linear"), s.anim(0.8, TALK),
                   s.turn(1.2, door, 3, 0.15), s.turn(1.35, door, -3, 0.15), s.turn(1.5, door, 0, 0.15), s.choice(2.2)]
    s.right = s.build_right(s.pop_in(0.1, key, 0.8) + [
        s.move(0.6, key, [-2.4, -1.6, 0], 0.4), s.show(1.0, key, False), s.scale(1.0, door, [0.25, 1, 1], 0.5)])
    s.wrong = s.build_wrong([s.turn(0.2, door, 4, 0.15), s.turn(0.35, door, 0, 0.15)])
    for icon, ok in (("icon_magnet", False), ("icon_key", True), ("icon_balloon", False)):
        s.answer(icon, ok)

    s = kitchen.stage("Dark")
    dark = s.prop("Dark", "art/props/darkness.svg", 0, 0, order=20, scale=10.0, active=False, feet=False)
    torch = s.prop("Torch", "art/icons/icon_torch.svg", 1.4, 0.6, order=22, scale=0.0, feet=False)
    moon = s.prop("Moon", "art/icons/icon_moon.svg", 3.2, 7.5, order=21, scale=0.8, feet=False)
    s.situation = [s.move(0.3, moon, [3.2, 5.0, 0], 1.0), s.show(1.2, dark), s.sound(1.2, "whoosh"),
                   s.anim(1.4, SAD), s.choice(2.2)]
    s.right = s.build_right(s.pop_in(0.1, torch, 1.0) + [s.show(0.5, dark, False), s.turn(0.5, torch, -20, 0.4)])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_torch", True), ("icon_ice", False), ("icon_fish", False)):
        s.answer(icon, ok)

    # Level 3: a day at the beach.
    beach = Level(3, "bg_beach", "level_4")
    levels.append(beach)
    s = beach.stage("Hot sun")
    # Grows out of the painted sun of the background until it glares.
    sun = s.prop("Sun", "art/icons/icon_sun.svg", -2.8, 8.45, order=2, scale=0.0, feet=False)
    ice = s.prop("Ice", "art/icons/icon_ice.svg", 0.9, 1.0, order=12, scale=0.0, feet=False)
    s.situation = kid_walks_in(s, 0.0) + [s.scale(0.4, sun, [1.4, 1.4, 1], 1.6), s.turn(0.4, sun, 90, 1.6, "Linear"),
                                           s.anim(1.9, SAD), s.choice(2.6)]
    s.right = s.build_right(s.pop_in(0.1, ice, 0.8) + [s.move(0.8, ice, [0.2, 1.8, 0], 0.4), s.show(1.3, ice, False)])
    s.wrong = s.build_wrong([s.scale(0.2, sun, [1.7, 1.7, 1], 0.3), s.scale(0.5, sun, [1.4, 1.4, 1], 0.3)])
    for icon, ok in (("icon_coat", False), ("icon_fire", False), ("icon_ice", True)):
        s.answer(icon, ok)

    s = beach.stage("Sandcastle")
    box = s.prop("Castle", "art/props/box.svg", 2.6, -4.4, order=4, scale=0.0)
    bucket = s.prop("Bucket", "art/icons/icon_bucket.svg", 1.2, 0.6, order=12, scale=0.0, feet=False)
    s.situation = [s.anim(0, TALK), s.turn(0.4, "Level/Kid", 0, 0.1), s.anim(1.6, IDLE), s.choice(1.9)]
    s.right = s.build_right(s.pop_in(0.1, bucket, 0.8) + [
        s.move(0.5, bucket, [2.6, -2.8, 0], 0.4), s.show(0.9, bucket, False), s.show(0.9, box),
        s.sound(0.9, "star"), s.scale(0.9, box, [1, 1, 1], 0.4)])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_bell", False), ("icon_bucket", True), ("icon_bicycle", False)):
        s.answer(icon, ok)

    s = beach.stage("Ball in the tree")
    tree = s.prop("Tree", "art/props/tree.svg", 3.2, -4.3, order=3)
    ball = s.prop("Ball", "art/props/ball.svg", 3.5, 0.4, order=5, feet=False)
    ladder = s.prop("Ladder", "art/icons/icon_ladder.svg", 2.2, -2.4, order=6, scale=0.0, feet=False)
    s.situation = [s.move(0.2, ball, [3.5, 0.2, 0], 0.3), s.move(0.5, ball, [3.5, 0.4, 0], 0.3), s.anim(0.4, TALK),
                   s.turn(0.2, tree, 2, 0.3), s.turn(0.5, tree, 0, 0.3), s.choice(2.0)]
    s.right = s.build_right(s.pop_in(0.1, ladder, 1.4) + [
        s.move(0.8, ball, [1.0, -3.7, 0], 0.6, "OutBounce"), s.sound(1.0, "star")], end=2.6)
    s.wrong = s.build_wrong([s.turn(0.2, tree, -3, 0.2), s.turn(0.4, tree, 0, 0.2)])
    for icon, ok in (("icon_shovel", False), ("icon_flower", False), ("icon_ladder", True)):
        s.answer(icon, ok)
    # Level 4: at home in the living room.
    home = Level(4, "bg_home", "level_1")
    levels.append(home)
    s = home.stage("The cat wants to play")
    cat = s.prop("Cat", "art/props/cat.svg", 8.5, -4.3, order=6)
    ball = s.prop("Ball", "art/props/ball.svg", 0.9, -1.2, order=12, scale=0.0, feet=False)
    s.situation = kid_walks_in(s, -1.2) + [s.sound(0.5, "whoosh"), s.move(0.5, cat, [2.6, -4.3 + 1.4, 0], 1.3),
                                            s.turn(1.9, cat, 8, 0.2), s.turn(2.1, cat, 0, 0.2), s.anim(1.7, TALK),
                                            s.choice(2.5)]
    s.right = s.build_right(s.pop_in(0.1, ball, 1.0) + [
        s.move(0.6, ball, [2.0, -3.7, 0], 0.5, "OutBounce"), s.move(1.1, cat, [2.2, -4.3 + 2.0, 0], 0.2),
        s.move(1.3, cat, [2.2, -4.3 + 1.4, 0], 0.2, "InQuad"), s.sound(1.2, "star")])
    s.wrong = s.build_wrong([s.move(0.3, cat, [3.4, -4.3 + 1.4, 0], 0.4)])
    for icon, ok in (("icon_hammer", False), ("icon_ball", True), ("icon_fire", False)):
        s.answer(icon, ok)

    s = home.stage("Party time")
    table = s.prop("Table", "art/props/table.svg", 2.6, -4.2, order=4)
    cake = s.prop("Cake", "art/icons/icon_cake.svg", 2.6, -1.7, order=5, scale=0.7, feet=False)
    balloon = s.prop("Balloon", "art/icons/icon_balloon.svg", 0.9, 0.8, order=12, scale=0.0, feet=False)
    s.situation = [s.anim(0, TALK), s.scale(0.2, cake, [0.8, 0.8, 1], 0.3), s.scale(0.5, cake, [0.7, 0.7, 1], 0.3),
                   s.anim(1.4, WAVE), s.choice(2.0)]
    s.right = s.build_right(s.pop_in(0.1, balloon, 1.1) + [s.move(0.7, balloon, [0.9, 3.2, 0], 1.2, "InOutQuad")])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_balloon", True), ("icon_shovel", False), ("icon_ice", False)):
        s.answer(icon, ok)

    s = home.stage("Cold day")
    coat = s.prop("Coat", "art/icons/icon_coat.svg", -1.2, 0.4, order=12, scale=0.0, feet=False)
    flake = s.prop("Cold", "art/icons/icon_ice.svg", 2.6, 3.6, order=3, scale=0.6, feet=False)
    s.situation = [s.move(0.2, flake, [2.2, 2.6, 0], 1.0), s.turn(0.2, flake, 45, 1.0, "Linear"), s.anim(0.6, SAD),
                   s.turn(1.2, "Level/Kid", 3, 0.1), s.turn(1.3, "Level/Kid", -3, 0.1), s.turn(1.4, "Level/Kid", 0, 0.1),
                   s.choice(1.9)]
    s.right = s.build_right(s.pop_in(0.1, coat, 1.0) + [s.move(0.6, coat, [-1.2, -0.6, 0], 0.4), s.show(1.0, coat, False),
                                                        s.show(0.4, flake, False)])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_fan", False), ("icon_ice", False), ("icon_coat", True)):
        s.answer(icon, ok)

    # Level 5: the park at night.
    night = Level(5, "bg_park_night", "level_6")
    levels.append(night)
    s = night.stage("Lost in the dark")
    dark = s.prop("Dark", "art/props/darkness.svg", 0, 0, order=20, scale=10.0, feet=False)
    moon = s.prop("Moon", "art/icons/icon_moon.svg", -3.0, 7.5, order=21, scale=0.8, feet=False)
    torch = s.prop("Torch", "art/icons/icon_torch.svg", 1.4, 0.6, order=22, scale=0.0, feet=False)
    s.situation = kid_walks_in(s, 0.0) + [s.move(0.3, moon, [-3.0, 5.0, 0], 1.2), s.anim(1.8, SAD), s.choice(2.4)]
    s.right = s.build_right(s.pop_in(0.1, torch, 1.0) + [s.show(0.5, dark, False), s.turn(0.5, torch, -20, 0.4)])
    s.wrong = s.build_wrong([])
    for icon, ok in (("icon_bell", False), ("icon_torch", True), ("icon_rope", False)):
        s.answer(icon, ok)

    s = night.stage("A hungry cat")
    cat = s.prop("Cat", "art/props/cat.svg", -8.5, -4.3, order=6)
    fish = s.prop("Fish", "art/icons/icon_fish.svg", -1.0, -1.0, order=12, scale=0.0, feet=False)
    s.situation = [s.sound(0.2, "whoosh"), s.move(0.2, cat, [-2.6, -4.3 + 1.4, 0], 1.2), s.anim(1.4, TALK),
                   s.turn(1.6, cat, -8, 0.2), s.turn(1.8, cat, 0, 0.2), s.choice(2.3)]
    s.right = s.build_right(s.pop_in(0.1, fish, 0.9) + [s.move(0.6, fish, [-2.4, -2.6, 0], 0.4), s.show(1.0, fish, False),
                                                        s.move(1.1, cat, [-2.6, -4.3 + 2.0, 0], 0.2),
                                                        s.move(1.3, cat, [-2.6, -4.3 + 1.4, 0], 0.2, "InQuad")])
    s.wrong = s.build_wrong([s.move(0.3, cat, [-3.6, -4.3 + 1.4, 0], 0.4)])
    for icon, ok in (("icon_bone", False), ("icon_bicycle", False), ("icon_fish", True)):
        s.answer(icon, ok)
    return levels


def write(path, document):
    file = CONTENT / (path + ".json")
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(json.dumps(document, indent=2) + "\n")


def main():
    levels = story()
    icons = sorted({icon for level in levels for stage in level.stages for icon, _ in stage.answers})
    for icon in icons:
        write(f"Sprites/Icons/{icon}", {"kind": "asset", "type": "Sprite",
                                         "fields": {"_texture": f"art/icons/{icon}.svg"}})
    for level in levels:
        write(f"Levels/Level_{level.number:02d}", level.template())
    write("Levels/LevelsContainer", {"kind": "asset", "type": "LevelsContainerSO", "fields": {
        "_levels": [{"template": f"Levels/Level_{level.number:02d}"} for level in levels]}})
    write("Sprites/Levels/LevelSpriteContainer", {"kind": "asset", "type": "SpriteDataContainerSO", "fields": {
        "description": "One picture per level of Levels/LevelsContainer, in the same order, for the level list.",
        "container": [{"name": f"Level {level.number}", "image": {"asset": f"Sprites/Levels/{level.picture}"}}
                      for level in levels]}})


if __name__ == "__main__":
    main()
