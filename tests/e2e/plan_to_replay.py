"""Turns a play plan into a replay file of the game.

A plan is a list of lines "STEPS KEYS # comment": for STEPS game steps of 0.01 s the keys are
held (names: left, right, up, down, fire, enter, escape; joined with "+"; "-" for none). The
controls of each step are worked out as the game reads them from a keyboard: Up also jumps,
fire (Ctrl) also accepts, a control "went down" on the first step it is held, and "any key"
tells of the read before the latest one, as the keyboard's roll-over does.

Usage: plan_to_replay.py PLAN OUT.rep [--seed N] [--map NAME]
"""
import sys

BITS = ["left", "right", "up", "down", "jump", "fire", "escape", "any", "accept",
        "leftPressed", "rightPressed", "upPressed", "downPressed", "jumpPressed",
        "firePressed", "escapePressed", "anyPressed", "acceptPressed"]
KEYS = ("left", "right", "up", "down", "fire", "enter", "escape")


def parse(path):
    steps = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        count, _, keys = line.partition(" ")
        keys = keys.strip() or "-"
        held = set() if keys == "-" else set(keys.split("+"))
        unknown = held - set(KEYS)
        if not count.isdigit() or int(count) <= 0 or unknown:
            sys.exit("%s:%d: bad line: %s" % (path, number, line))
        steps.extend([frozenset(held)] * int(count))
    return steps


def controls(steps):
    masks = []
    previous = frozenset()
    any_before = False       # some key was down at the read before the previous one
    any_pressed_before = False
    for held in steps:
        c = dict.fromkeys(BITS, False)
        for name in ("left", "right", "up", "down", "fire", "escape"):
            c[name] = name in held
            c[name + "Pressed"] = name in held and name not in previous
        c["jump"], c["jumpPressed"] = c["up"], c["upPressed"]
        c["accept"] = c["fire"] or "enter" in held
        c["acceptPressed"] = c["firePressed"] or ("enter" in held and "enter" not in previous)
        # The roll-over before a read describes the read before it.
        c["any"], c["anyPressed"] = any_before, any_pressed_before
        any_before = bool(held)
        any_pressed_before = bool(held - previous)
        masks.append(sum(1 << i for i, name in enumerate(BITS) if c[name]))
        previous = held
    return masks


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    plan, out = args[0], args[1]
    seed, map_name = "1", None
    rest = args[2:]
    while rest:
        option = rest.pop(0)
        if option == "--seed" and rest:
            seed = rest.pop(0)
        elif option == "--map" and rest:
            map_name = rest.pop(0)
        else:
            sys.exit(__doc__)
    masks = controls(parse(plan))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("vorn-replay 1\nseed %s\n" % seed)
        if map_name:
            f.write("map %s\n" % map_name)
        f.write("steps\n")
        run_mask, run_count = None, 0
        for mask in masks + [None]:
            if mask != run_mask and run_count:
                f.write("%d %05x\n" % (run_count, run_mask))
                run_count = 0
            run_mask = mask
            run_count += 1


if __name__ == "__main__":
    main()
