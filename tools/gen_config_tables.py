#!/usr/bin/env python3
"""Writes the game's balance tables: assets/config/cfg_ArrowSpend.csv, cfg_Level.csv, cfg_Ta.csv.

Run from anywhere: python3 tools/gen_config_tables.py [--out DIR]. The build does not run it;
its output is committed. Every cell is a whole number inside int32.

Model. A player whose arrows are at level L is expected at stage N(L) = 1 + (L - 1) * 3999 / 998,
so level 999 matches stage 4000; its inverse is L(N) = 1 + (N - 1) * 998 / 3999.

cfg_ArrowSpend (levels 1..999), arrow kind k = 1..7 (arrow positions 0..6):
  atk{k}(L)  = round(KIND_ATK[k] * 100 * L * exp(ATK_GROWTH * (L - 1))), ATK_GROWTH = ln(5) / 998,
               so kind 1 goes from 100 at level 1 to about 500,000 at level 999 (the pet-forest
               bosses' fixed hit points are then within reach of the stages that open them, and
               the stage table has room below the int32 limit for the bonus growth M(N) below);
               forced to rise by at least 1 per level.
  type{k}    = the IdleResType that pays the next level, one per kind (KIND_PAY):
               gold (0) for kinds 1, 2, 3, 5; kill points (2) for kinds 4 and 7; diamonds (1) for 6.
  num{k}(L)  gold:        round(KIND_PRICE[k] * KILLS_PER_S * T(L) * N(L)^1.35)
                          the gold of T(L) seconds of kills at the matching stage (a kill pays
                          N^1.35 gold), with T(L) = 6 + 4194 * ((L - 1) / 998)^2.2 seconds
                          (6 s at level 1, 32 s at level 100, 15 minutes at level 500, 70
                          minutes at level 999: the late levels pace the weeks of play);
             kill points: round(KIND_PRICE[k] * KILLS_PER_S * T(L)) (one point per kill);
             diamonds:    round(10 + L / 4) (10 at level 1, 260 at level 999).
               A price never falls from one level to the next. 22 * num1 for pet levels 1..499
               (the pet level price) stays inside int32, as does every price.

cfg_Level (stages 1..4000):
  D(N)      = VOLLEYS_PER_S * 1.2 * S(N), the damage per second expected at stage N:
              VOLLEYS_PER_S = 5 volleys a second (the bow's 1 s clip played at its base speed 5,
              one release per loop), 1.2 for the bonus slots, and S(N) the attack of the first
              arrow at L(N) plus that of each kind unlocked by a stage milestone m so far (stages
              10, 20, 50, 80, 120; the diamond arrow is only bought). A kind unlocked at m starts
              at level 1 and is phased in: it is taken at level 1 + (L(N) - 1) * min(1, (N - m) / m),
              reaching the first arrow's level at stage 2m, so the table has no wall at a
              milestone.
  M(N)      = 1 + BONUS_GROWTH * ((N - 1) / 3999)^1.2, BONUS_GROWTH = 22: what the model leaves
              out and a real player has on top of arrow levels (the fan narrowed to one line, the
              damage boost, weapons, runes, the battle pet, offline rewards), growing from 1 at
              stage 1 to 23 at stage 4000; it paces the later stages over weeks of sessions.
  hp(N)     = max(hp(N - 1) + 1, round(M(N) * D(N) / KILLS_PER_S)): the expected player kills
              about KILLS_PER_S idle monsters a second, so one who keeps upgrading keeps killing.
  bosshp(N) = BOSS_MULTIPLE * hp(N): a wave of ten must die in 30 s, which needs about
              10 * 8 / 30 = 2.7 idle kills' worth of damage a second (less below stage 41, where
              the wave is scaled by 0.6 to 0.9).
  bossnum   = 10 (a wave's size; read, used by no rule).
  The tower reads rows 10..1000 and spawns 20 * bosshp as an int32 product: it stays inside int32.

cfg_Ta (floors 1..100), same columns, loaded by nothing: the tower floor f as the game plays it,
  hp = hp(10 f), bosshp = 20 * bosshp(10 f), bossnum = 3.

--simulate prints the stage that a rough greedy player model reaches over play time (arrows
only: no weapons, runes, pets, boosts or diamond arrow; challenges at 80 % of the ideal damage).
With the numbers below: about stage 280 after 1 hour, 1400 after a day, 3900 after 400 hours.
"""

import argparse
import math
import os

INT32_MAX = 2**31 - 1

LEVELS = 999
STAGES = 4000
FLOORS = 100

ATK_BASE = 100.0
ATK_GROWTH = math.log(5.0) / 998.0
BONUS_GROWTH = 22.0
VOLLEYS_PER_S = 5.0  # the bow's 1 s clip (assets/scenes/game.json) at its base speed 5
KILLS_PER_S = 3.0
BOSS_MULTIPLE = 8

GOLD, DIAMOND, KILLS = 0, 1, 2
# Per kind 1..7 (plain, damage, lucky, endless blade, alchemy, diamond, other).
KIND_ATK = [1.0, 1.5, 1.3, 1.8, 2.5, 3.0, 3.0]
KIND_PAY = [GOLD, GOLD, GOLD, KILLS, GOLD, DIAMOND, KILLS]
KIND_PRICE = [1.0, 1.5, 1.5, 1.5, 2.0, 1.0, 2.5]
MILESTONE_KINDS = [(1, 10), (2, 20), (3, 50), (4, 80), (6, 120)]  # (kind position, stage)


def stage_of_level(level):
    return 1.0 + (level - 1) * (STAGES - 1) / (LEVELS - 1)


def level_of_stage(stage):
    return 1.0 + (stage - 1) * (LEVELS - 1) / (STAGES - 1)


def base_atk(level):
    return ATK_BASE * level * math.exp(ATK_GROWTH * (level - 1))


def seconds_per_level(level):
    return 6.0 + 4194.0 * ((level - 1) / (LEVELS - 1)) ** 2.2


def never_falling(values):
    out = []
    for v in values:
        out.append(v if not out else max(v, out[-1]))
    return out


def rising(values):
    out = []
    for v in values:
        out.append(v if not out else max(v, out[-1] + 1))
    return out


def arrow_spend():
    columns = []
    for k in range(7):
        atk = rising(round(KIND_ATK[k] * base_atk(l)) for l in range(1, LEVELS + 1))
        pay = KIND_PAY[k]
        prices = []
        for l in range(1, LEVELS + 1):
            if pay == GOLD:
                p = KIND_PRICE[k] * KILLS_PER_S * seconds_per_level(l) * stage_of_level(l) ** 1.35
            elif pay == KILLS:
                p = KIND_PRICE[k] * KILLS_PER_S * seconds_per_level(l)
            else:
                p = 10 + l / 4
            prices.append(round(p))
        columns.append((atk, [pay] * LEVELS, never_falling(prices)))
    header = ["id"] + [f"{c}{k + 1}" for k in range(7) for c in ("atk", "type", "num")]
    rows = []
    for i in range(LEVELS):
        row = [i + 1]
        for atk, pay, num in columns:
            row += [atk[i], pay[i], num[i]]
        rows.append(row)
    for row in rows:
        assert all(0 <= v <= INT32_MAX for v in row), row
    assert 22 * max(r[3] for r in rows[:499]) <= INT32_MAX  # pet level price, pet levels 1..499
    return header, rows


def phased_level(stage, milestone):
    """The expected level of a kind unlocked at `milestone`: 1 there, the first arrow's at 2 m."""
    share = min(1.0, (stage - milestone) / milestone)
    return 1.0 + (level_of_stage(stage) - 1.0) * share


def expected_dps(stage):
    attack = KIND_ATK[0] * base_atk(level_of_stage(stage))
    attack += sum(KIND_ATK[k] * base_atk(phased_level(stage, m)) for k, m in MILESTONE_KINDS if stage >= m)
    return attack * VOLLEYS_PER_S * 1.2


def bonus_growth(stage):
    return 1.0 + BONUS_GROWTH * ((stage - 1) / (STAGES - 1)) ** 1.2


def levels():
    hp = rising(round(bonus_growth(n) * expected_dps(n) / KILLS_PER_S) for n in range(1, STAGES + 1))
    rows = [[n, hp[n - 1], BOSS_MULTIPLE * hp[n - 1], 10] for n in range(1, STAGES + 1)]
    for row in rows:
        assert all(0 <= v <= INT32_MAX for v in row), row
    assert all(20 * rows[10 * f - 1][2] <= INT32_MAX for f in range(1, FLOORS + 1))  # tower product
    return ["id", "hp", "bosshp", "bossnum"], rows


def tower(level_rows):
    rows = []
    for f in range(1, FLOORS + 1):
        stage = level_rows[10 * f - 1]
        rows.append([f, stage[1], 20 * stage[2], 3])
    return ["id", "hp", "bosshp", "bossnum"], rows


def write(path, header, rows):
    with open(path, "w", newline="\n", encoding="utf-8") as f:
        f.write(",".join(header) + "\n")
        for row in rows:
            f.write(",".join(str(v) for v in row) + "\n")


def simulate(spend_rows, level_rows, hours=400):
    spend = {r[0]: r for r in spend_rows}
    stages = {r[0]: r for r in level_rows}
    unlocks = {k: m for k, m in MILESTONE_KINDS}
    levels, stage, gold, kills = {0: 1}, 1, 0.0, 0.0
    marks = [1, 2, 5, 10, 24, 48, 100, 200, 400]

    def wave_factor(n):
        return 0.6 if n <= 10 else 0.7 if n <= 20 else 0.85 if n <= 30 else 0.9 if n <= 40 else 1.0

    for second in range(1, hours * 3600 + 1):
        dps = sum(spend[l][1 + 3 * k] for k, l in levels.items()) * VOLLEYS_PER_S * 1.2
        rate = min(dps / stages[stage][1], 20.0)
        gold += rate * stage ** 1.35
        kills += rate
        while stage < STAGES and dps * 30 * 0.8 >= 10 * stages[stage][2] * wave_factor(stage):
            stage += 1
            for k, m in unlocks.items():
                if m == stage:
                    levels.setdefault(k, 1)
        while True:  # buy the cheapest attack per price that the purse allows
            best = None
            for k, l in levels.items():
                if l >= LEVELS:
                    continue
                pay, price = spend[l][2 + 3 * k], spend[l][3 + 3 * k]
                if (pay == GOLD and gold >= price) or (pay == KILLS and kills >= price):
                    value = price / spend[l][1 + 3 * k]
                    if best is None or value < best[0]:
                        best = (value, k, pay, price)
            if not best:
                break
            _, k, pay, price = best
            if pay == GOLD:
                gold -= price
            else:
                kills -= price
            levels[k] += 1
        if marks and second == marks[0] * 3600:
            print(f"{marks.pop(0):4d} h: stage {stage}, arrow levels {dict(sorted(levels.items()))}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "config"))
    parser.add_argument("--simulate", action="store_true", help="print a rough progression model")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    spend_header, spend_rows = arrow_spend()
    write(os.path.join(args.out, "cfg_ArrowSpend.csv"), spend_header, spend_rows)
    level_header, level_rows = levels()
    write(os.path.join(args.out, "cfg_Level.csv"), level_header, level_rows)
    write(os.path.join(args.out, "cfg_Ta.csv"), *tower(level_rows))
    if args.simulate:
        simulate(spend_rows, level_rows)


if __name__ == "__main__":
    main()
