#!/usr/bin/env python3
"""Writes content/levels/mission02.json .. mission20.json.

Missions 2 to 10 play in the desert town, 11 to 20 in the snow base. Each
level is laid out from its mission number alone (a fixed pseudo-random
sequence per mission), so every run writes the same bytes. mission01.json is
hand-made and left as it is; the curve below starts from it.

Layout, in level space (metres; the player runs along +Z):
  - the player starts at (0, 0, -54); the route has 3 to 6 cover points,
    each a sandbag or concrete wall 1.2 m high with the middle position
    0.8 m behind its back face and the left and right positions 0.8 m
    beyond its ends;
  - each cover point's enemy positions stand in a staggered row ahead of
    it, each with a low crate or sandbag pile (top at most 1.1 m) on the
    player's side: it hides the soldier's legs and body but not his head,
    so soldier and player see each other over it;
  - buildings line the street beyond |x| = 16 and props stand where they
    block no line of sight, no run from point to point, no spawn point and
    no air-drop point;
  - the helicopter target point of a cover point lies in the open behind its
    enemies; the last one (for the last point's bombing runs) further on.

Difficulty grows with the mission: soldiers from 14 at mission 1 to 40 at
mission 20, and the enemy tuning (health, fire rate, damage, clip sizes,
reload time) from the shipped defaults to the values at mission 20.

Usage: tools/levelgen/levelgen.py [--check]
  --check  write nothing; exit 1 when a file on disk differs from what
           would be written.
"""

import json
import math
import os
import sys

LEVELS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                          "levels")

FIRST_GENERATED = 2
LAST_MISSION = 20
SNOW_FROM = 11

PLAYER_START_Z = -54.0
GROUND_HALF_X = 30.0
GROUND_HALF_Z = 60.0
WALL_HEIGHT = 1.2
WALL_DEPTH = 0.6
MAIN_BEHIND_WALL = 1.1  # wall centre ahead of the middle position
SIDE_BEYOND_WALL = 0.8  # side positions beyond the wall's ends
ENEMY_MAX_X = 12.5
BUILDING_INNER_X = 16.0
HEAD = 1.6  # eye height used for the line-of-sight checks
CRATE_GAP = 0.45  # between a soldier's body (radius 0.4) and his crate


class Sequence:
    """A small linear congruential generator: the same numbers on every
    Python, unlike the library's generators across versions."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) % (1 << 32)

    def unit(self):
        self.state = (self.state * 1664525 + 1013904223) % (1 << 32)
        return self.state / float(1 << 32)

    def range(self, low, high):
        return low + (high - low) * self.unit()

    def pick(self, items):
        return items[min(int(self.unit() * len(items)), len(items) - 1)]


def r2(v):
    """Two decimals, written without a trailing .0 for whole numbers."""
    v = round(v, 2)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def lerp(a, b, t):
    return a + (b - a) * t


# ---------------------------------------------------------------- curve


def progress(mission):
    return (mission - 1) / float(LAST_MISSION - 1)


def cover_point_count(mission):
    if mission <= 3:
        return 3
    if mission <= 7:
        return 4
    if mission <= 12:
        return 5
    return 6


def total_soldiers(mission):
    return int(round(lerp(14, 38, progress(mission))))


def waves_for(total):
    """One cover point's wave list: a helicopter wave of 2 to 4, then
    walking waves of at most 3."""
    heli = max(2, min(4, int(round(total * 0.4))))
    rest = total - heli
    count = (rest + 2) // 3
    waves = [heli]
    for i in range(count):
        waves.append(rest // count + (1 if i < rest % count else 0))
    return waves


def wave_lists(mission):
    n = cover_point_count(mission)
    total = total_soldiers(mission)
    shares = [total // n + (1 if k >= n - total % n else 0) for k in range(n)]
    return [waves_for(s) for s in shares]


def enemy_tuning(mission):
    t = progress(mission)
    return {
        "health": r2(lerp(100, 125, t)),
        "fireRate": r2(lerp(1.0, 0.8, t)),
        "damage": r2(lerp(10, 11, t)),
        "ammoSize": int(round(lerp(3, 5, t))),
        "clipSize": int(round(lerp(3, 6, t))),
        "reloadTime": r2(lerp(1.5, 1.2, t)),
    }


# ---------------------------------------------------------------- geometry helpers


# How the game dresses a box, by the stem of its name (boxes not named here
# are drawn as plain cubes): the collider is the box either way.
LOOKS = {"Sandbags": "sandbags", "SandbagPile": "sandbags", "Crate": "crates",
         "AmmoCrate": "crates", "SupplyCrate": "crates", "CrateStack": "crates",
         "ConcreteBarrier": "concrete", "ConcreteBlock": "concrete", "Wreck": "wreck"}


def box(name, x, y, z, sx, sy, sz, color, yaw=0.0):
    out = {"name": name}
    look = LOOKS.get(name.rstrip("0123456789_"))
    if look:
        out["look"] = look
    out.update({"position": [r2(x), r2(y), r2(z)], "size": [r2(sx), r2(sy), r2(sz)],
                "yaw": r2(yaw), "color": [r2(c) for c in color]})
    return out


def ground_box(name, x, z, sx, sy, sz, color, yaw=0.0):
    """A box standing on the ground (its base at y 0)."""
    return box(name, x, sy * 0.5, z, sx, sy, sz, color, yaw)


def footprint(b, inflate=0.0):
    """Axis-aligned x/z bounds of a box's footprint (turned by its yaw)."""
    x, _, z = b["position"]
    sx, _, sz = b["size"]
    a = math.radians(b["yaw"])
    hx = 0.5 * (abs(math.cos(a)) * sx + abs(math.sin(a)) * sz) + inflate
    hz = 0.5 * (abs(math.sin(a)) * sx + abs(math.cos(a)) * sz) + inflate
    return (x - hx, x + hx, z - hz, z + hz)


def overlaps(a, b):
    return a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]


def point_in(fp, x, z):
    return fp[0] <= x <= fp[1] and fp[2] <= z <= fp[3]


def segment_hits_rect(p, q, fp):
    """True when the 2D segment p-q passes through the rectangle fp."""
    t0, t1 = 0.0, 1.0
    d = (q[0] - p[0], q[1] - p[1])
    for axis, low, high in ((0, fp[0], fp[1]), (1, fp[2], fp[3])):
        if abs(d[axis]) < 1e-9:
            if p[axis] < low or p[axis] > high:
                return False
            continue
        a = (low - p[axis]) / d[axis]
        b = (high - p[axis]) / d[axis]
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


# ---------------------------------------------------------------- themes

DESERT = {
    "ground": [0.78, 0.66, 0.46],
    "wall": [[0.62, 0.55, 0.40], [0.55, 0.50, 0.42], [0.70, 0.60, 0.44]],
    "wallNames": ["Sandbags", "MudWall", "Sandbags"],
    "crate": [[0.45, 0.33, 0.20], [0.52, 0.40, 0.24], [0.64, 0.56, 0.40]],
    "crateNames": ["Crate", "AmmoCrate", "SandbagPile"],
    "buildings": [[0.80, 0.70, 0.55], [0.72, 0.62, 0.50], [0.66, 0.58, 0.48], [0.84, 0.74, 0.60]],
    "buildingNames": ["House", "Shop", "Warehouse", "Mosque", "Inn"],
    "roof": [0.58, 0.48, 0.36],
    "props": [("Barrel", [0.7, 1.0, 0.7], [0.42, 0.30, 0.18]),
              ("CrateStack", [1.6, 1.8, 1.4], [0.50, 0.38, 0.22]),
              ("Wreck", [2.0, 1.3, 4.2], [0.35, 0.30, 0.27]),
              ("MarketStall", [3.0, 2.2, 2.0], [0.74, 0.42, 0.30]),
              ("WaterTank", [2.0, 2.6, 2.0], [0.60, 0.58, 0.52])],
}

SNOW = {
    "ground": [0.90, 0.92, 0.95],
    "wall": [[0.62, 0.64, 0.66], [0.70, 0.72, 0.74], [0.56, 0.58, 0.52]],
    "wallNames": ["ConcreteBarrier", "Sandbags", "ConcreteBarrier"],
    "crate": [[0.34, 0.38, 0.26], [0.40, 0.44, 0.30], [0.60, 0.62, 0.64]],
    "crateNames": ["SupplyCrate", "AmmoCrate", "ConcreteBlock"],
    "buildings": [[0.46, 0.50, 0.44], [0.55, 0.58, 0.60], [0.40, 0.44, 0.40], [0.62, 0.64, 0.66]],
    "buildingNames": ["Barracks", "Hangar", "Depot", "CommandPost", "Garage"],
    "roof": [0.86, 0.88, 0.92],
    "props": [("FuelDrum", [0.7, 1.0, 0.7], [0.55, 0.18, 0.14]),
              ("Container", [2.4, 2.5, 5.8], [0.30, 0.40, 0.48]),
              ("Wreck", [2.2, 1.4, 4.6], [0.30, 0.31, 0.32]),
              ("SnowPile", [3.0, 1.0, 2.4], [0.96, 0.97, 0.99]),
              ("Generator", [1.8, 1.6, 1.2], [0.42, 0.46, 0.36])],
}


# ---------------------------------------------------------------- level


class Level:
    def __init__(self, mission):
        self.mission = mission
        self.rnd = Sequence(mission)
        self.theme = SNOW if mission >= SNOW_FROM else DESERT
        self.cover_walls = []  # the player's walls and the soldiers' crates
        self.buildings = []  # buildings and props
        self.points = []
        self.managers = []
        self.targets = []
        self.sight_lines = []  # 2D segments that must stay clear of tall boxes
        self.paths = []  # 2D segments of the player's runs
        self.keep_clear = []  # (x, z, radius): spawn and drop points, positions

    def all_boxes(self):
        return self.cover_walls + self.buildings

    def route(self):
        n = cover_point_count(self.mission)
        first, last = (-31.1, 28.9) if n == 3 else (-35.0, 31.0)
        spacing = (last - first) / (n - 1)
        xs = []
        for k in range(n):
            side = -1 if (k + self.mission) % 2 else 1
            xs.append(r2(side * self.rnd.range(0.0, 5.5)))
        return [(xs[k], r2(first + k * spacing)) for k in range(n)], spacing

    def add_cover_point(self, k, x, z):
        width = self.rnd.pick([3.6, 4.0, 4.4])
        style = self.rnd.pick([0, 1, 2])
        wall_z = z + MAIN_BEHIND_WALL
        self.cover_walls.append(
            ground_box("%s%d" % (self.theme["wallNames"][style], k + 1), x, wall_z, width,
                       WALL_HEIGHT, WALL_DEPTH, self.theme["wall"][style]))
        reach = width * 0.5 + SIDE_BEYOND_WALL
        # Now and then one side is closed (a point the player leans out of on
        # one side only); never both.
        closed = self.rnd.unit()
        left_open = not (0.82 <= closed < 0.91)
        right_open = not (closed >= 0.91)
        last = k == cover_point_count(self.mission) - 1
        self.points.append({
            "position": [x, 0, z], "yaw": 0, "prorityIndex": k + 1,
            "isSlideOffset": not last, "isJump": True,
            "leftCover": {"position": [r2(x - reach), 0, z], "isAvailable": left_open,
                          "isJump": False},
            "rightCover": {"position": [r2(x + reach), 0, z], "isAvailable": right_open,
                           "isJump": False},
        })
        own = [(x, z), (x - reach, z), (x + reach, z)]
        for px, pz in own:
            self.keep_clear.append((px, pz, 1.5))
        return own

    def enemy_row(self, k, x, z, spacing, count, next_main):
        """Staggered enemy positions ahead of cover point k, each with its
        crate on the player's side, kept off the run to the next point."""
        near = 5.5 + 0.1 * max(0.0, spacing - 13.0)
        far = min(near + 3.0, 11.5)
        far = min(far, spacing - 3.2) if next_main is not None else far
        low, high = max(-ENEMY_MAX_X, x - 11.5), min(ENEMY_MAX_X, x + 11.5)
        step = (high - low) / (count - 1)
        positions = []
        for j in range(count):
            ex = low + j * step + self.rnd.range(-0.35, 0.35)
            ez = z + (near if j % 2 == 0 else far) + self.rnd.range(-0.6, 0.6)
            if next_main is not None:
                # Off the straight run to the next point, so the crates leave
                # the player's way open.
                t = (ez - z) / (next_main[1] - z)
                path_x = lerp(x, next_main[0], t)
                if abs(ex - path_x) < 2.4:
                    ex = path_x + (2.4 if ex >= path_x else -2.4)
            ex = max(-ENEMY_MAX_X, min(ENEMY_MAX_X, ex))
            positions.append((r2(ex), r2(ez)))
        return positions

    def add_crates(self, k, positions, player):
        """Each soldier's crate between him and the player's middle
        position, turned to face it."""
        for j, (ex, ez) in enumerate(positions):
            style = self.rnd.pick([0, 1, 2])
            width = self.rnd.range(1.3, 1.7)
            height = [1.0, 0.9, 0.8][style] + self.rnd.range(0.0, 0.1)
            depth = 0.8 if style < 2 else 0.6
            dx, dz = player[0] - ex, player[1] - ez
            length = math.hypot(dx, dz)
            dx, dz = dx / length, dz / length
            reach = 0.4 + CRATE_GAP + depth * 0.5
            yaw = math.degrees(math.atan2(dx, dz))
            self.cover_walls.append(
                ground_box("%s%d_%d" % (self.theme["crateNames"][style], k + 1, j + 1),
                           ex + dx * reach, ez + dz * reach, width, height, depth,
                           self.theme["crate"][style], yaw))

    def add_waves(self, k, waves, x, z, positions_xz):
        last = k == cover_point_count(self.mission) - 1
        # Walking waves come in a little behind the enemy row, so they are
        # not long on the run under fire; placed once all crates stand.
        spawn_z = max(p[1] for p in positions_xz) + 5.0
        spawn_x = x + self.rnd.range(-3.0, 3.0)
        self.managers.append({
            "wavesEnemy": waves,
            "spawnPoint": {"position": [spawn_x, 0, spawn_z], "yaw": 180},
            "enemyPositions": [[ex, 0, ez] for ex, ez in positions_xz],
        })
        mx = sum(p[0] for p in positions_xz) / len(positions_xz)
        mz = max(p[1] for p in positions_xz) + 2.5
        self.targets.append({"position": [r2(mx), 0, r2(mz)], "yaw": 180})
        self.keep_clear.append((mx, mz, 3.0))
        if last:
            tz = min(z + 26.0, GROUND_HALF_Z - 3.0)
            self.targets.append({"position": [0, 0, r2(tz)], "yaw": 180})
            self.keep_clear.append((0.0, tz, 3.0))

    def build_route(self):
        route, spacing = self.route()
        lists = wave_lists(self.mission)
        prev_positions = [(0.0, PLAYER_START_Z)]
        for k, (x, z) in enumerate(route):
            own = self.add_cover_point(k, x, z)
            for p in prev_positions:
                self.paths.append((p, own[0]))
            next_main = route[k + 1] if k + 1 < len(route) else None
            waves = lists[k]
            count = min(8, max(4, waves[0] + max(waves[1:] + [0]) + 1))
            positions = self.enemy_row(k, x, z, spacing, count, next_main)
            self.add_crates(k, positions, (x, z))
            for ex, ez in positions:
                self.keep_clear.append((ex, ez, 1.2))
                for px, pz in own:
                    self.sight_lines.append(((ex, ez), (px, pz)))
            self.add_waves(k, waves, x, z, positions)
            prev_positions = own
        for manager in self.managers:
            self.place_spawn(manager["spawnPoint"])

    def clearance(self, x, z):
        gap = min(x + GROUND_HALF_X, GROUND_HALF_X - x, z + GROUND_HALF_Z, GROUND_HALF_Z - z)
        for b in self.all_boxes():
            fp = footprint(b)
            dx = max(fp[0] - x, 0.0, x - fp[1])
            dz = max(fp[2] - z, 0.0, z - fp[3])
            gap = min(gap, math.hypot(dx, dz))
        return gap

    def place_spawn(self, spawn):
        """Moves a spawn point to the nearest spot with 1.5 m of room."""
        x0, _, z0 = spawn["position"]
        for ring in range(0, 12):
            for step in range(max(1, ring * 6)):
                a = 2.0 * math.pi * step / max(1, ring * 6)
                x = x0 + 0.5 * ring * math.sin(a)
                z = z0 + 0.5 * ring * math.cos(a)
                if self.clearance(x, z) >= 1.5:
                    spawn["position"] = [r2(x), 0, r2(z)]
                    self.keep_clear.append((x, z, 2.5))
                    return
        raise RuntimeError("mission %d: no room for a spawn point near %s" % (self.mission,
                                                                              spawn["position"]))

    def free_for(self, candidate, tall):
        fp = footprint(candidate, 0.6)
        for b in self.all_boxes():
            if overlaps(fp, footprint(b, 0.4)):
                return False
        for (x, z, r) in self.keep_clear:
            if overlaps(fp, (x - r, x + r, z - r, z + r)):
                return False
        for p, q in self.paths:
            if segment_hits_rect(p, q, footprint(candidate, 1.2)):
                return False
        if tall:
            for p, q in self.sight_lines:
                if segment_hits_rect(p, q, footprint(candidate, 0.5)):
                    return False
        return True

    def add_buildings(self):
        names = self.theme["buildingNames"]
        for side in (-1, 1):
            z = -GROUND_HALF_Z + self.rnd.range(1.0, 6.0)
            i = 0
            while True:
                depth = self.rnd.range(8.0, 15.0)
                if z + depth > GROUND_HALF_Z - 1.0:
                    break
                width = self.rnd.range(6.0, 11.0)
                height = self.rnd.range(4.0, 8.5)
                inner = BUILDING_INNER_X + self.rnd.range(0.0, 3.0)
                cx = side * (inner + width * 0.5)
                cz = z + depth * 0.5
                color = self.rnd.pick(self.theme["buildings"])
                name = "%s%s%d" % (self.rnd.pick(names), "L" if side < 0 else "R", i + 1)
                self.buildings.append(ground_box(name, cx, cz, width, height, depth, color))
                # A flat roof a little wider than the walls.
                self.buildings.append(
                    box(name + "Roof", cx, height + 0.15, cz, width + 0.6, 0.3, depth + 0.6,
                        self.theme["roof"]))
                z += depth + self.rnd.range(3.0, 7.0)
                i += 1

    def add_props(self):
        placed = 0
        tries = 0
        target = 10 + self.mission // 2
        while placed < target and tries < 400:
            tries += 1
            name, size, color = self.rnd.pick(self.theme["props"])
            x = self.rnd.range(-GROUND_HALF_X + 3.0, GROUND_HALF_X - 3.0)
            z = self.rnd.range(-GROUND_HALF_Z + 3.0, GROUND_HALF_Z - 3.0)
            yaw = self.rnd.pick([0, 0, 15, 30, 90, -20])
            candidate = ground_box("%s%d" % (name, placed + 1), x, z, size[0], size[1], size[2],
                                   color, yaw)
            if self.free_for(candidate, tall=True):
                self.buildings.append(candidate)
                placed += 1

    def document(self):
        self.build_route()
        self.add_buildings()
        self.add_props()
        theme = "Desert" if self.theme is DESERT else "Snow"
        return {
            "name": "Level%d" % self.mission,
            "playerStart": {"position": [0, 0, r2(PLAYER_START_Z)], "yaw": 0},
            "coverPoints": self.points,
            "waveManagers": self.managers,
            "targetPoints": self.targets,
            "enemy": enemy_tuning(self.mission),
            "geometry": {
                "ground": {"name": "Ground" + theme, "position": [0, -0.5, 0],
                           "size": [GROUND_HALF_X * 2, 1, GROUND_HALF_Z * 2],
                           "color": self.theme["ground"]},
                "coverWalls": self.cover_walls,
                "buildings": self.buildings,
            },
        }


# ---------------------------------------------------------------- output


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def render(doc):
    """One entry a line, in the layout of the hand-made mission01.json."""
    out = ["{"]
    out.append('  "name": %s,' % compact(doc["name"]))
    out.append('  "playerStart": %s,' % compact(doc["playerStart"]))
    for key in ("coverPoints", "waveManagers", "targetPoints"):
        out.append('  "%s": [' % key)
        items = doc[key]
        for i, item in enumerate(items):
            out.append("    %s%s" % (compact(item), "," if i + 1 < len(items) else ""))
        out.append("  ],")
    out.append('  "enemy": %s,' % compact(doc["enemy"]))
    g = doc["geometry"]
    out.append('  "geometry": {')
    out.append('    "ground": %s,' % compact(g["ground"]))
    for key, tail in (("coverWalls", ","), ("buildings", "")):
        out.append('    "%s": [' % key)
        for i, item in enumerate(g[key]):
            out.append("      %s%s" % (compact(item), "," if i + 1 < len(g[key]) else ""))
        out.append("    ]%s" % tail)
    out.append("  }")
    out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for mission in range(FIRST_GENERATED, LAST_MISSION + 1):
        text = render(Level(mission).document())
        path = os.path.normpath(os.path.join(LEVELS_DIR, "mission%02d.json" % mission))
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    for path in stale:
        print("out of date: " + path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
