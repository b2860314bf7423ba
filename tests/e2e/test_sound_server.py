#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end: the game's sound on a real sound server, tarvo inside tmux at 80 x 25.

Usage: test_sound_server.py path/to/tarvo

Starts a private PulseAudio server (user mode, a null sink; no sound card), plays a short
scripted game through SDL's pulseaudio driver while the game records itself with --wav, and
records the sink's monitor with parec. Checks:
  - heard as recorded: the monitor holds the recording's sounds, one for one, each starting
    within 1 ms of its place after aligning the first onset and lasting as long within 1 ms,
    with the same tones in it (zero crossings); a sound after a silence long enough for the
    device to close comes at most 20 ms late and whole, and the sounds after it keep their
    spacing;
  - gapless under load: the same with every core busy (stress-ng), and the board's rolling
    digits are one sound of 156 x 3 ticks in the recording and at the monitor;
  - the server killed mid-game: the game plays on (the guess is shown, the recording keeps
    the timing), the sound comes back on a new server at the next sound, and the game tells
    after the end that the device went away.
The server is stopped at the end whatever happens. A check against the monitor that fails
is run once more, since a machine that is very busy can starve the sound server itself.
A build with a sanitizer (TARVO_SANITIZED in the environment) leaves out the loaded run.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sound_server import (Failure as SoundFailure, MonitorRecording, PulseServer,  # noqa: E402
                          available, crossings, read_wav, sounds)
from tmux_session import (Failure, Tmux, at, cases_main, check, check_ended_cleanly,  # noqa: E402
                          start_on_board, wait_until)

MUSIC_CLOCK_HZ = 1193182 / 2048
ROLLING_DIGITS_S = 4 * 39 * 3 / MUSIC_CLOCK_HZ  # 4 positions of f = 200 .. 4000 step 100
CLOSE_AFTER_S = 3.0  # the device closes after this much silence
TOLERANCE_S = 0.001
REOPEN_LATE_S = 0.020
MONITOR_THRESHOLD = 300  # of 32767: the game plays at a fifth of full scale


def play_game(tmux, work, tarvo, server, guesses, between):
    """Starts the game with the server's sound and --wav, enters a name and the guesses with
    `between[i]` seconds of quiet before guess i; returns the recording's path."""
    wav = os.path.join(work, "game.wav")
    tmux.env.update(server.environment())
    tmux.env["SDL_AUDIODRIVER"] = "pulseaudio"
    # Under AddressSanitizer: what PulseAudio's own library keeps is not the game's leak.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pulse-leaks.supp")
    tmux.env["LSAN_OPTIONS"] = f"suppressions={suppressions}"
    start_on_board(tmux, work, tarvo, "--wav", wav)
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    time.sleep(1.0)  # the device settles before the first sound
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    for n, (guess, quiet) in enumerate(zip(guesses, between), start=1):
        time.sleep(quiet)
        type_guess(tmux, n, guess)
    time.sleep(1.0)
    return wav


def type_guess(tmux, n, guess):
    tmux.keys(guess, literal=True)
    tmux.keys("Enter")
    wait_until(f"guess {n} in the history", lambda: guess in tmux.lines()[6 + n], tmux)


def quit_game(tmux, work):
    tmux.keys("Escape")
    wait_until("the quit confirmation",
               lambda: at(tmux.lines(), 25, 21, 14) == "Are you sure ?", tmux)
    tmux.keys("y", literal=True)
    check_ended_cleanly(tmux, work)


def compare(recorded, heard, loaded):
    """The monitor's sounds against the recording's (both lists of (start, end) seconds, and
    the samples for the tones)."""
    (rec_sounds, rec, rec_rate), (mon_sounds, mon, mon_rate) = recorded, heard
    check(len(rec_sounds) >= 3, f"the recording holds too few sounds: {rec_sounds}")
    check(len(mon_sounds) == len(rec_sounds),
          f"{len(rec_sounds)} sounds recorded, {len(mon_sounds)} at the monitor:\n"
          f" recorded {fmt(rec_sounds)}\n heard    {fmt(mon_sounds)}")
    digits = rec_sounds[0]
    check(abs(digits[1] - digits[0] - ROLLING_DIGITS_S) < 2 / rec_rate,
          f"the rolling digits last {digits[1] - digits[0]:.5f} s, not {ROLLING_DIGITS_S:.5f}"
          f"{' (loaded)' if loaded else ''}: a gap between back-to-back tones")
    offset = mon_sounds[0][0] - rec_sounds[0][0]
    session_offset = offset
    for i, (r, m) in enumerate(zip(rec_sounds, mon_sounds)):
        if i > 0 and r[0] - rec_sounds[i - 1][1] > CLOSE_AFTER_S + 0.5:
            # The device closed in the silence and opened again for this sound.
            late = (m[0] - offset) - r[0]
            check(-TOLERANCE_S <= late <= REOPEN_LATE_S,
                  f"sound {i} after the device opened again is {late * 1000:+.2f} ms late")
            session_offset = m[0] - r[0]
        place = (m[0] - session_offset) - r[0]
        check(abs(place) <= TOLERANCE_S,
              f"sound {i} starts {place * 1000:+.2f} ms from its place:\n"
              f" recorded {fmt(rec_sounds)}\n heard    {fmt(mon_sounds)}")
        length = (m[1] - m[0]) - (r[1] - r[0])
        check(abs(length) <= TOLERANCE_S, f"sound {i} lasts {length * 1000:+.2f} ms longer")
        # The same tones: zero crossings of the whole sound, within 1 %.
        want = crossings(rec, rec_rate, r[0], r[1])
        got = crossings(mon, mon_rate, m[0], m[1])
        check(abs(got - want) <= max(4, want // 100),
              f"sound {i} has {got} zero crossings at the monitor, {want} recorded")


def fmt(found):
    return " ".join(f"{a:.4f}-{b:.4f}" for a, b in found)


def with_server(work, run):
    """run(server) with a fresh server in a fresh folder, stopped whatever happens."""
    folder = os.path.join(work, f"pulse-{time.monotonic_ns()}")
    os.makedirs(folder)
    server = PulseServer(folder)
    try:
        server.start()
        return run(server)
    except SoundFailure as failure:
        raise Failure(str(failure)) from None
    finally:
        server.stop()


def heard_as_recorded(work, tarvo, loaded):
    work = tempfile.mkdtemp(dir=work)

    def run(server):
        tmux = Tmux(f"tarvo-sound-{os.getpid()}-{time.monotonic_ns() % 100000}")
        monitor = MonitorRecording(server, os.path.join(work, "monitor.raw"))
        stress = None
        try:
            if loaded:
                stress = subprocess.Popen(["stress-ng", "--cpu", str(os.cpu_count() or 2),
                                           "--timeout", "60s", "--quiet"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.3)
            # Two guesses close together, then a silence that closes the device, then two
            # more in the new session.
            wav = play_game(tmux, work, tarvo, server, ["1234", "5678", "1357", "2468"],
                            [1.0, 0.8, CLOSE_AFTER_S + 1.5, 0.8])
            quit_game(tmux, work)
        finally:
            if stress is not None:
                stress.terminate()
                stress.wait()
            monitor.stop()
            tmux.kill()
        rec, rec_rate = read_wav(wav)
        mon, mon_rate = monitor.samples()
        compare((sounds(rec, rec_rate, 0), rec, rec_rate),
                (sounds(mon, mon_rate, MONITOR_THRESHOLD), mon, mon_rate), loaded)
    with_server(work, run)


def server_killed(work, tarvo):
    work = tempfile.mkdtemp(dir=work)
    folder = os.path.join(work, "pulse-killed")
    os.makedirs(folder)
    first = PulseServer(folder)
    second = PulseServer(folder)
    tmux = Tmux(f"tarvo-sound-{os.getpid()}-{time.monotonic_ns() % 100000}")
    try:
        first.start()
        wav = play_game(tmux, work, tarvo, first, ["1234"], [1.0])
        first.kill()  # as a crash: no goodbye to the clients
        time.sleep(0.5)
        type_guess(tmux, 2, "5678")  # the game plays on, silently
        time.sleep(1.0)
        second.start()
        monitor = MonitorRecording(second, os.path.join(work, "monitor.raw"))
        try:
            time.sleep(1.5)  # past the pause after a failed opening
            type_guess(tmux, 3, "1357")  # the next sound opens the device on the new server
            time.sleep(1.0)
        finally:
            monitor.stop()
        quit_game(tmux, work)
        screen = "\n".join(tmux.lines())
        check("tarvo: the audio device went away" in screen,
              f"no word of the lost device after the end:\n{screen}")
    except SoundFailure as failure:
        raise Failure(str(failure)) from None
    finally:
        tmux.kill()
        first.stop()
        second.stop()
    rec, rec_rate = read_wav(wav)
    rec_sounds = sounds(rec, rec_rate, 0)
    check(len(rec_sounds) == 4, f"the recording holds {fmt(rec_sounds)}: not the digits and "
          "three guesses")
    mon, mon_rate = monitor.samples()
    mon_sounds = sounds(mon, mon_rate, MONITOR_THRESHOLD)
    check(len(mon_sounds) == 1, f"the new server heard {fmt(mon_sounds)}, not the third guess")
    r, m = rec_sounds[3], mon_sounds[0]
    check(abs((m[1] - m[0]) - (r[1] - r[0])) <= TOLERANCE_S,
          f"the third guess lasts {m[1] - m[0]:.4f} s on the new server, {r[1] - r[0]:.4f} s "
          "recorded")


def once_more(case):
    """A case run again once when its first run fails."""
    def run(work, tarvo):
        try:
            case(work, tarvo)
        except Failure as failure:
            print(f"first run failed, once more: {failure}", file=sys.stderr)
            case(work, tarvo)
    return run


def main():
    if not available():
        print("skipped: pulseaudio and parec (pulseaudio-utils) are not installed")
        return 77
    cases = [once_more(lambda work, tarvo: heard_as_recorded(work, tarvo, False)),
             once_more(server_killed)]
    if os.environ.get("TARVO_SANITIZED"):
        print("built with a sanitizer: no run with every core busy")
    elif shutil.which("stress-ng"):
        cases.append(once_more(lambda work, tarvo: heard_as_recorded(work, tarvo, True)))
    else:
        print("stress-ng is not installed: no run with every core busy")
    return cases_main(__doc__, "tarvo-sound-", cases)


if __name__ == "__main__":
    sys.exit(main())
