"""Runs one sound recipe through sox into a 16-bit mono PCM WAV file at 22050 Hz.

Usage: sox_recipe.py SOX RECIPE.sox OUT.wav
A recipe holds the effect chain that follows the output file on sox's command line (usually
starting with "synth"), spread over lines at will; '#' starts a comment. sox runs with -R so
its noise and dither are the same on every build.
"""
import os
import shlex
import subprocess
import sys


def main():
    sox, recipe, out = sys.argv[1:4]
    words = []
    with open(recipe, encoding="utf-8") as f:
        for line in f:
            words += shlex.split(line, comments=True)
    if not words:
        sys.exit(recipe + ": empty recipe")
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    command = [sox, "-R", "-V1", "-n", "-r", "22050", "-b", "16", "-c", "1",
               "-e", "signed-integer", out] + words
    result = subprocess.run(command)
    if result.returncode != 0:
        sys.exit(recipe + ": sox failed")


if __name__ == "__main__":
    main()
