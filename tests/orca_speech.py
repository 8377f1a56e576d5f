# SPDX-License-Identifier: MIT
"""Starts Orca with its default settings and writes each line it speaks to a file at once.

Orca logs every utterance to its "speech" log, "SPEECH OUTPUT: '...'"; a file handler on that
log writes each line as it comes, where Orca's own debug file is written only when its buffer
fills. Orca refuses to start beside another process of the user named "orca"; this one runs
in a session of its own (its own buses, home and X server), so it takes another name and
leaves any other Orca of the user alone.
    orca_speech.py SPEECH_LOG"""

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


def main():
    handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    speech = logging.getLogger("speech")
    speech.setLevel(logging.INFO)
    speech.addHandler(handler)
    sys.argv = ["orca"]
    if os.environ.get("ORCA_DEBUG_FILE"):
        sys.argv += ["--debug", "--debug-file=" + os.environ["ORCA_DEBUG_FILE"]]
    launcher = load_orca_launcher()
    set_name = launcher.setProcessName
    launcher.setProcessName = lambda _name: set_name(PROCESS_NAME)
    launcher.otherOrcas = lambda: []
    sys.exit(launcher.main())


if __name__ == "__main__":
    main()
