"""Turns one ABC tune into a standard MIDI file with abc2midi, and fails on its errors.

Usage: abc_tune.py ABC2MIDI TUNE.abc OUT.mid
abc2midi reports some faults of the notation only in its output and still exits with 0, so
its messages are read: any "Error" fails the build.
"""
import subprocess
import sys


def main():
    abc2midi, tune, out = sys.argv[1:4]
    result = subprocess.run([abc2midi, tune, "-o", out, "-silent"],
                            capture_output=True, text=True)
    messages = result.stdout + result.stderr
    if result.returncode != 0 or "Error" in messages:
        sys.stderr.write(messages)
        sys.exit(tune + ": abc2midi failed")
    if "Warning" in messages:
        sys.stderr.write(messages)


if __name__ == "__main__":
    main()
