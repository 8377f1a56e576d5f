# SPDX-License-Identifier: MIT
"""Starts Orca with its default settings and writes each line it speaks to a file at once.

Orca 43 logs every utterance to its "speech" log, "SPEECH OUTPUT: '...'"; later versions
only into their debug output. Either way each line is written here as it comes, as Orca 43
logs it, where Orca's own debug file is written only when its buffer fills. Orca refuses to
start beside another process of the user named "orca"; this one runs in a session of its own
(its own buses, home and X server), so it takes another name and leaves any other Orca of the
user alone.
    orca_speech.py SPEECH_LOG

With ORCA_LISTENING set, that file is made when Orca has asked for every event it handles and
starts to handle them: a program started from then on is seen from its first window. With
ORCA_DEBUG_FILE set, Orca's whole debug output goes to that file as well."""

import importlib.machinery
import importlib.util
import logging
import os
import sys

PROCESS_NAME = "pomppeli-orca"


def load_orca_launcher():
    loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
    found = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(found)
    loader.exec_module(launcher)
    return launcher


def log_speech(speech, path):
    """Later Orcas log what they speak only into their debug output, at a level that would
    slow them down a great deal: their speech functions are wrapped instead, each writing the
    line that the debug output would have."""
    log = open(path, "a", encoding="utf-8", buffering=1)

    def writing(speak, line):
        def wrapped(*args, **kwargs):
            log.write(f"SPEECH OUTPUT: '{line(*args)}'\n")
            return speak(*args, **kwargs)
        return wrapped

    speech._speak = writing(speech._speak, lambda text, *_: text)
    speech.speak_character = writing(speech.speak_character, lambda character, *_: character)
    speech.speak_key_event = writing(
        speech.speak_key_event,
        lambda event, *_: f"{event.get_key_name()} {event.get_locking_state_string()}".strip())


def write_spoken_lines(path):
    from orca import speech

    if hasattr(speech, "log"):  # Orca 43 and older
        handler = logging.FileHandler(path, encoding="utf-8")
        handler.setFormatter(logging.Formatter("%(message)s"))
        log = logging.getLogger("speech")
        log.setLevel(logging.INFO)
        log.addHandler(handler)
    else:
        log_speech(speech, path)
    if os.environ.get("ORCA_DEBUG_FILE"):
        sys.argv += ["--debug", "--debug-file=" + os.environ["ORCA_DEBUG_FILE"]]


def mark_when_listening(path):
    """Makes `path` as Orca enters its event loop: Orca 43 through pyatspi's registry, later
    versions through Atspi's loop itself."""
    import pyatspi
    from gi.repository import Atspi

    def marked(enter_loop):
        def enter(*args, **kwargs):
            open(path, "w").close()
            return enter_loop(*args, **kwargs)
        return enter

    pyatspi.Registry.start = marked(pyatspi.Registry.start)
    Atspi.event_main = marked(Atspi.event_main)


def main():
    speech_log = sys.argv[1]
    sys.argv = ["orca"]
    launcher = load_orca_launcher()
    write_spoken_lines(speech_log)
    if os.environ.get("ORCA_LISTENING"):
        mark_when_listening(os.environ["ORCA_LISTENING"])
    set_name = launcher.setProcessName
    launcher.setProcessName = lambda _name: set_name(PROCESS_NAME)
    launcher.otherOrcas = lambda: []
    sys.exit(launcher.main())


if __name__ == "__main__":
    main()
