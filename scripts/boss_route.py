#!/usr/bin/env python3
"""Finds the route of the boss test stage (tests/stages/boss.input).

The duck walks right to the pit that holds the boss; each time the headless
runner shows him a little past the pit after a landing on the body, the
script turns him round there, so that he crosses the pit again and drops
onto the body once more. It stops when the trace shows him walking out of
the stage (the boss beaten) and writes the input script.

    scripts/boss_route.py BUILD/game/wobbert2 tests/stages/boss.stage OUT.input
"""
import json
import os
import subprocess
import sys
import tempfile

PIT_LEFT, PIT_RIGHT = 4800, 4960  # the pit's columns 60 and 61, quarter pixels
MARGIN = 60                       # how far past the pit he turns
LEAVING = 9                       # the duck's mode once the boss has fallen away


def boss_hit(tick):
    # Only a boss hit plays this crash.
    return any(s[0] == 'wavCrate' and s[1] == -750 for s in tick['sounds'])


def play(program, stage, events, frames, folder):
    script = os.path.join(folder, 'route.input')
    trace = os.path.join(folder, 'route.jsonl')
    with open(script, 'w') as f:
        f.writelines(f'{t} {e}\n' for t, e in events)
    subprocess.run([program, '--headless', '--date', '2024-06-12', '--stage', stage, '--as', 'training:0',
                    '--frames', str(frames), '--input', script, '--trace', trace],
                   stderr=subprocess.DEVNULL, check=True)
    with open(trace) as f:
        return [json.loads(line) for line in f]


def main():
    program, stage, out = sys.argv[1:4]
    events = [(30, 'down Right')]
    going, last = 'Right', 30
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(40):
            ticks = play(program, stage, events, last + 900, folder)
            if any(t['hero']['mode'] == LEAVING for t in ticks):
                break
            hits = [t['t'] for t in ticks if boss_hit(t)]
            after = max(hits, default=0)
            turn = None
            for t in ticks:
                x = t['hero']['x']
                if t['t'] <= max(last + 5, after):
                    continue
                if (going == 'Right' and x > PIT_RIGHT + MARGIN) or (going == 'Left' and x < PIT_LEFT - MARGIN):
                    turn = t['t']
                    break
            if turn is None:
                sys.exit('no place to turn: the route is stuck')
            other = 'Left' if going == 'Right' else 'Right'
            events += [(turn, f'up {going}'), (turn, f'down {other}')]
            going, last = other, turn
        else:
            sys.exit('the boss was not beaten')
    with open(out, 'w') as f:
        f.write("# The boss stage's route: walk right past the entrance to the pit, then\n"
                "# turn each time the duck has crossed it, so he drops onto the body again;\n"
                "# made by scripts/boss_route.py driving the headless runner.\n")
        f.writelines(f'{t} {e}\n' for t, e in events)


if __name__ == '__main__':
    main()
