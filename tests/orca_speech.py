# SPDX-License-Identifier: MIT
"""Starts Orca with its default settings and writes each line it speaks to a file at once.

Orca logs every utterance to its "speech" log, "SPEECH OUTPUT: '...'"; a file handler on that
log writes each line as it comes, where Orca's own debug file is written only when its buffer
fills.
    orca_speech.py SPEECH_LOG"""

import logging
import os
import runpy
import sys


def main():
    handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    speech = logging.getLogger("speech")
    speech.setLevel(logging.INFO)
    speech.addHandler(handler)
    sys.argv = ["orca"]
    if os.environ.get("ORCA_DEBUG_FILE"):
        sys.argv += ["--debug", "--debug-file=" + os.environ["ORCA_DEBUG_FILE"]]
    runpy.run_path("/usr/bin/orca", run_name="__main__")


if __name__ == "__main__":
    main()
