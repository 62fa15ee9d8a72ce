#!/usr/bin/env python3
"""Starts a program with GLACIER_LAUNCHED_AT set to the moment of starting it (CLOCK_MONOTONIC
nanoseconds), so the game's start-up times (--frame-stats) count from the launch itself, loading
and linking the program included.

    launch.py PROGRAM [ARGS...]
"""
import os
import sys
import time

os.environ["GLACIER_LAUNCHED_AT"] = str(time.monotonic_ns())
os.execvp(sys.argv[1], sys.argv[1:])
