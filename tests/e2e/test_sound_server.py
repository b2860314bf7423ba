#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end: the game's sound on a real sound server, tarvo inside tmux at 80 x 25.

Usage: test_sound_server.py path/to/tarvo

On each of three set-ups, a private PulseAudio server (user mode, a null sink; no sound card)
through SDL's pulseaudio driver, and a private PipeWire (a session bus, pipewire,
wireplumber, pipewire-pulse and a null sink) through SDL's pulseaudio driver and through its
pipewire driver, plays a short scripted game while the game records itself with --wav, and
records the sink's monitor with parec. Checks:
  - heard as recorded: the monitor holds the recording's sounds, one for one, each starting
    within 1 ms of its place after aligning the first onset and lasting as long within 1 ms,
    with the same tones in it (zero crossings); a sound after a silence long enough for the
    device to close comes at most 20 ms late and whole, and the sounds after it are in
    their places again;
  - under load: the same with every core busy (stress-ng), the sound after the silence at
    most 40 ms late, and the board's rolling digits one sound of 156 x 3 ticks in the
    recording; where the game says after the end that the sound dropped out, a tone may
    have a gap at the monitor, but the sounds after the next silence are in their places;
  - the server killed mid-game: the game plays on (the guess is shown, the recording keeps
    the timing), the sound comes back on a new server at the next sound, and the game tells
    after the end that the device went away;
  - the server halted (SIGSTOP) while the device is closed, then a guess typed: the game
    plays on while the opening waits, ends when asked within the time check_ended_cleanly
    gives, and says after the end that it did not wait for the server;
  - the server killed during the win tune: the sound is back within a note of the server's
    return, the first notes at most 35 ms late while the new stream settles, every note
    after them in its place and whole, and no sound of the tone that was cut off.
The servers are stopped at the end whatever happens. A check against the monitor that fails
is run once more, since a machine that is very busy can starve the sound server itself.
A build with a sanitizer (TARVO_SANITIZED in the environment) leaves out the loaded run and
allows the first notes after the device opened again 50 ms rather than 20.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sound_server import (Failure as SoundFailure, MonitorRecording,  # noqa: E402
                          PipeWireServer, PulseServer, available, crossings,
                          pipewire_available, read_wav, sounds)
from tmux_session import (Failure, Tmux, at, cases_main, check, check_ended_cleanly,  # noqa: E402
                          start_on_board, wait_until)

MUSIC_CLOCK_HZ = 1193182 / 2048
ROLLING_DIGITS_S = 4 * 39 * 3 / MUSIC_CLOCK_HZ  # 4 positions of f = 200 .. 4000 step 100
CLOSE_AFTER_S = 3.0  # the device closes after this much silence
TOLERANCE_S = 0.001
REOPEN_LATE_S = 0.020
if os.environ.get("TARVO_SANITIZED"):
    # A sanitizer slows the game several times over: the first notes after the device opened
    # again come later for it (24-26 ms seen), which times the sanitizer, not the game. The
    # places of the notes once the pace is found keep their 1 ms.
    REOPEN_LATE_S = 0.050
# With every core busy, the opening itself waits for time on a core, and so does the sound
# server: 21 ms seen on a machine of two cores. The places of the notes after it keep 1 ms.
LOADED_REOPEN_LATE_S = 0.040
# On a server that came back, the connection and the stream are made anew: the first notes
# heard may come later than after a reopening on the same server (up to 25 ms seen through
# pipewire-pulse, one run in six or so). The notes after the settling keep 1 ms.
RETURN_LATE_S = 0.035
MONITOR_THRESHOLD = 300  # of 32767: the game plays at a fifth of full scale
SETTLING_S = 0.3  # after a device opens, its pace is found within 16 buffers (160 ms)
RETURN_WITHIN_S = 0.6  # a note of the win tune (0.17 s), the opening and the monitor's start


class Setup:
    """A sound server and the SDL driver that reaches it."""

    def __init__(self, name, server_class, driver):
        self.name, self.server_class, self.driver = name, server_class, driver

    def server(self, folder):
        return self.server_class(folder)


def start_game(tmux, work, tarvo, setup, server):
    """Starts the game with the server's sound and --wav and enters a name; returns the
    recording's path."""
    wav = os.path.join(work, "game.wav")
    tmux.env.update(server.environment())
    tmux.env["SDL_AUDIODRIVER"] = setup.driver
    # Under AddressSanitizer: what PulseAudio's own library keeps is not the game's leak.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pulse-leaks.supp")
    tmux.env["LSAN_OPTIONS"] = f"suppressions={suppressions}"
    start_on_board(tmux, work, tarvo, "--wav", wav)
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    time.sleep(1.0)  # the device settles before the first sound
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    return wav


def play_game(tmux, work, tarvo, setup, server, guesses, between):
    """start_game, then the guesses with `between[i]` seconds of quiet before guess i;
    returns the recording's path."""
    wav = start_game(tmux, work, tarvo, setup, server)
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


DROPOUT_GAP_S = 0.015  # the most a dropout cuts out of a tone


def joined(found, gap):
    """Sounds closer than `gap` joined, with whether each holds such a join."""
    out = []
    for a, b in found:
        if out and a - out[-1][0][1] < gap:
            out[-1] = ((out[-1][0][0], b), True)
        else:
            out.append(((a, b), False))
    return [s for s, _ in out], [j for _, j in out]


def compare(recorded, heard, loaded, dropped_out=False):
    """The monitor's sounds against the recording's (both lists of (start, end) seconds, and
    the samples for the tones). Where the game said that the sound dropped out, a tone may
    have a gap at the monitor, and last longer by it, but every sound after a silence still
    starts in its place."""
    (rec_sounds, rec, rec_rate), (mon_sounds, mon, mon_rate) = recorded, heard
    gapped = [False] * len(mon_sounds)
    if dropped_out:
        mon_sounds, gapped = joined(mon_sounds, DROPOUT_GAP_S)
    check(len(rec_sounds) >= 3, f"the recording holds too few sounds: {rec_sounds}")
    check(len(mon_sounds) == len(rec_sounds),
          f"{len(rec_sounds)} sounds recorded, {len(mon_sounds)} at the monitor:\n"
          f" recorded {fmt(rec_sounds)}\n heard    {fmt(mon_sounds)}")
    digits = rec_sounds[0]
    check(abs(digits[1] - digits[0] - ROLLING_DIGITS_S) < 2 / rec_rate,
          f"the rolling digits last {digits[1] - digits[0]:.5f} s, not {ROLLING_DIGITS_S:.5f}"
          f"{' (loaded)' if loaded else ''}: a gap between back-to-back tones")
    offset = mon_sounds[0][0] - rec_sounds[0][0]
    for i, (r, m) in enumerate(zip(rec_sounds, mon_sounds)):
        if i > 0 and r[0] - rec_sounds[i - 1][1] > CLOSE_AFTER_S + 0.5:
            # The device closed in the silence and opened again for this sound, which may
            # come a little late while the device's pace is found; the sounds after it are
            # in their places again.
            late = (m[0] - offset) - r[0]
            most = max(REOPEN_LATE_S, LOADED_REOPEN_LATE_S) if loaded else REOPEN_LATE_S
            check(-TOLERANCE_S <= late <= most,
                  f"sound {i} after the device opened again is {late * 1000:+.2f} ms late")
            check(loaded or abs((m[1] - m[0]) - (r[1] - r[0])) <= TOLERANCE_S,
                  f"sound {i} after the device opened again lasts "
                  f"{((m[1] - m[0]) - (r[1] - r[0])) * 1000:+.2f} ms longer")
            continue
        place = (m[0] - offset) - r[0]
        check(abs(place) <= TOLERANCE_S,
              f"sound {i} starts {place * 1000:+.2f} ms from its place:\n"
              f" recorded {fmt(rec_sounds)}\n heard    {fmt(mon_sounds)}")
        if gapped[i]:
            continue
        length = (m[1] - m[0]) - (r[1] - r[0])
        check(abs(length) <= TOLERANCE_S, f"sound {i} lasts {length * 1000:+.2f} ms longer")
        # The same tones: zero crossings of the whole sound, within 1 %.
        want = crossings(rec, rec_rate, r[0], r[1])
        got = crossings(mon, mon_rate, m[0], m[1])
        check(abs(got - want) <= max(4, want // 100),
              f"sound {i} has {got} zero crossings at the monitor, {want} recorded")


def fmt(found):
    return " ".join(f"{a:.4f}-{b:.4f}" for a, b in found)


def with_server(work, setup, run):
    """run(server) with a fresh server in a fresh folder, stopped whatever happens."""
    folder = os.path.join(work, f"server-{time.monotonic_ns()}")
    os.makedirs(folder)
    server = setup.server(folder)
    try:
        server.start()
        return run(server)
    except SoundFailure as failure:
        raise Failure(str(failure)) from None
    finally:
        server.stop()


def heard_as_recorded(work, tarvo, setup, loaded):
    work = tempfile.mkdtemp(dir=work)

    def run(server):
        tmux = Tmux(f"tarvo-sound-{os.getpid()}-{time.monotonic_ns() % 100000}")
        monitor = MonitorRecording(server, os.path.join(work, "monitor.raw"))
        stress = None
        try:
            if loaded:
                # One worker for every core the test may use.
                cores = len(os.sched_getaffinity(0))
                stress = subprocess.Popen(["stress-ng", "--cpu", str(cores),
                                           "--timeout", "60s", "--quiet"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.3)
            # Two guesses close together, then a silence that closes the device, then two
            # more in the new session.
            wav = play_game(tmux, work, tarvo, setup, server, ["1234", "5678", "1357", "2468"],
                            [1.0, 0.8, CLOSE_AFTER_S + 1.5, 0.8])
            quit_game(tmux, work)
            after = "\n".join(tmux.lines())
        finally:
            if stress is not None:
                stress.terminate()
                stress.wait()
            monitor.stop()
            tmux.kill()
        rec, rec_rate = read_wav(wav)
        mon, mon_rate = monitor.samples()
        dropped_out = "the sound dropped out" in after
        compare((sounds(rec, rec_rate, 0), rec, rec_rate),
                (sounds(mon, mon_rate, MONITOR_THRESHOLD), mon, mon_rate), loaded, dropped_out)
    with_server(work, setup, run)


def server_twice(work, setup):
    """A fresh folder, a server and its successor in the same folder (so that the game finds
    the second where the first was), and a tmux for the game."""
    work = tempfile.mkdtemp(dir=work)
    folder = os.path.join(work, "server")
    os.makedirs(folder)
    tmux = Tmux(f"tarvo-sound-{os.getpid()}-{time.monotonic_ns() % 100000}")
    return work, setup.server(folder), setup.server(folder), tmux


def server_killed(work, tarvo, setup):
    work, first, second, tmux = server_twice(work, setup)
    try:
        first.start()
        wav = play_game(tmux, work, tarvo, setup, first, ["1234"], [1.0])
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


def server_stops_answering(work, tarvo, setup):
    work = tempfile.mkdtemp(dir=work)

    def run(server):
        tmux = Tmux(f"tarvo-sound-{os.getpid()}-{time.monotonic_ns() % 100000}")
        try:
            start_game(tmux, work, tarvo, setup, server)
            time.sleep(CLOSE_AFTER_S + 1.0)  # the device closes in the silence
            server.freeze(True)
            try:
                type_guess(tmux, 1, "1234")  # opening the device waits; the game plays on
                time.sleep(1.0)
                quit_game(tmux, work)  # and ends when asked, whatever the device does
                screen = "\n".join(tmux.lines())
            finally:
                server.freeze(False)
        finally:
            tmux.kill()
        check("tarvo: the sound server did not answer as the game ended" in screen,
              f"no word of the server that did not answer after the end:\n{screen}")
    with_server(work, setup, run)


def win_to_tune(tmux):
    """Shows the secret (F3, Y) and types it: the win screen's tune begins."""
    tmux.keys("F3")
    wait_until("the prompt", lambda: "Are you sure ?" in at(tmux.lines(), 25, 21, 30), tmux)
    tmux.keys("y", literal=True)
    wait_until("the revealed secret", lambda: at(tmux.lines(), 4, 16, 4).isdigit(), tmux)
    secret = at(tmux.lines(), 4, 16, 4)
    tmux.keys(secret, literal=True)
    tmux.keys("Enter")
    wait_until("the greeting", lambda: "Bravooo" in at(tmux.lines(), 6, 26, 16), tmux,
               deadline=15)


def matching(recorded, heard_sounds):
    """The index of the recorded sound that the monitor's second sound is, found by the
    tones (zero crossings) of the monitor's sounds from there on; None when none fits.
    Both are (samples, rate, sounds)."""
    (rec, rec_rate, rec_sounds), (mon, mon_rate, mon_sounds) = recorded, heard_sounds
    heard = [crossings(mon, mon_rate, a, b) for a, b in mon_sounds[1:6]]
    for k in range(1, len(rec_sounds) - len(heard) + 1):
        tones = [crossings(rec, rec_rate, a, b) for a, b in rec_sounds[k:k + len(heard)]]
        if all(abs(h - t) <= max(4, t // 100) for h, t in zip(heard, tones)):
            return k
    return None


def killed_during_tune(work, tarvo, setup):
    work, first, second, tmux = server_twice(work, setup)
    monitor = None
    try:
        first.start()
        wav = start_game(tmux, work, tarvo, setup, first)
        win_to_tune(tmux)
        time.sleep(1.5)
        first.kill()  # in the middle of a note
        time.sleep(1.0)
        second.start()
        monitor = MonitorRecording(second, os.path.join(work, "monitor.raw"))
        time.sleep(3.0)
        monitor.stop()
        tmux.keys("F2")
        wait_until("the quit prompt", lambda: "Are you sure ?" in at(tmux.lines(), 25, 21, 30),
                   tmux)
        tmux.keys("y", literal=True)
        check_ended_cleanly(tmux, work)
        screen = "\n".join(tmux.lines())
        check("tarvo: the audio device went away" in screen
              and "until it was back" in screen,
              f"no word of the lost device and its return after the end:\n{screen}")
    except SoundFailure as failure:
        raise Failure(str(failure)) from None
    finally:
        if monitor is not None:
            monitor.stop()
        tmux.kill()
        first.stop()
        second.stop()
    rec, rec_rate = read_wav(wav)
    rec_sounds = sounds(rec, rec_rate, 0)
    mon, mon_rate = monitor.samples()
    mon_sounds = sounds(mon, mon_rate, MONITOR_THRESHOLD)
    check(len(mon_sounds) >= 6, f"the tune is not back on the new server: {fmt(mon_sounds)}")
    check(mon_sounds[0][0] <= RETURN_WITHIN_S,
          f"the first sound on the new server comes {mon_sounds[0][0]:.3f} s after it started")
    k = matching((rec, rec_rate, rec_sounds), (mon, mon_rate, mon_sounds))
    check(k is not None, f"the notes heard are not the tune's:\n heard {fmt(mon_sounds)}")
    check(k - 1 + len(mon_sounds) <= len(rec_sounds), "the monitor heard more than was recorded")
    # Aligned by the last whole note, long after the device's pace was found. The notes of
    # the first moments after the return may come a little late, while that pace is found
    # (as after a silence), never early; the rest are in their places. The first sound may
    # have begun before the monitor did, the last may be cut by the monitor's end.
    pairs = list(zip(mon_sounds, rec_sounds[k - 1:]))
    offset = pairs[-2][0][0] - pairs[-2][1][0]
    settled_after = mon_sounds[0][0] + SETTLING_S
    for i, (m, r) in enumerate(pairs):
        late = m[1] - offset - r[1] if i == 0 else m[0] - offset - r[0]
        most = max(REOPEN_LATE_S, RETURN_LATE_S) if m[0] < settled_after else TOLERANCE_S
        check(-TOLERANCE_S <= late <= most,
              f"sound {i} on the new server, {fmt([m])}, is {late * 1000:+.2f} ms from the "
              f"note recorded at {fmt([(r[0] + offset, r[1] + offset)])}")
        length = (m[1] - m[0]) - (r[1] - r[0])
        whole = 0 < i < len(pairs) - 1
        check(length <= TOLERANCE_S and (not whole or length >= -TOLERANCE_S),
              f"sound {i} on the new server lasts {length * 1000:+.2f} ms longer than recorded")


def once_more(case):
    """A case run again once when its first run fails."""
    def run(work, tarvo):
        try:
            case(work, tarvo)
        except Failure as failure:
            print(f"first run failed, once more: {failure}", file=sys.stderr)
            case(work, tarvo)
    return run


def on(setup, case, *args):
    def run(work, tarvo):
        print(f"{setup.name}: {case.__name__}", flush=True)
        case(work, tarvo, setup, *args)
    return once_more(run)


def main():
    if not available():
        print("skipped: pulseaudio and parec (pulseaudio-utils) are not installed")
        return 77
    setups = [Setup("PulseAudio", PulseServer, "pulseaudio")]
    if pipewire_available():
        setups += [Setup("PipeWire through pipewire-pulse", PipeWireServer, "pulseaudio"),
                   Setup("PipeWire through SDL's pipewire driver", PipeWireServer, "pipewire")]
    else:
        print("skipped: pipewire, wireplumber, pipewire-pulse or dbus-daemon is not installed")
        return 77
    loaded = not os.environ.get("TARVO_SANITIZED") and shutil.which("stress-ng")
    if os.environ.get("TARVO_SANITIZED"):
        print("built with a sanitizer: no run with every core busy")
    elif not loaded:
        print("stress-ng is not installed: no run with every core busy")
    cases = []
    for setup in setups:
        cases += [on(setup, heard_as_recorded, False), on(setup, server_killed),
                  on(setup, killed_during_tune), on(setup, server_stops_answering)]
        if loaded:
            cases.append(on(setup, heard_as_recorded, True))
    return cases_main(__doc__, "tarvo-sound-", cases)


if __name__ == "__main__":
    sys.exit(main())
