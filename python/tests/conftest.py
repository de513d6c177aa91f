"""What the tests of the kinevar module share: the command line beside it and the test data."""

import os
import subprocess

import pytest

CLI = os.environ.get("KINEVAR_CLI", "kinevar-cli")
DATA = os.environ.get("KINEVAR_TEST_DATA", os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data"))


def data(path):
    return os.path.join(DATA, path)


def cli(*arguments):
    """Runs kinevar-cli; returns (exit code, standard output, standard error)."""
    done = subprocess.run([CLI, *arguments], capture_output=True, text=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    return done.returncode, done.stdout, done.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


@pytest.fixture
def folder(tmp_path):
    return str(tmp_path)
