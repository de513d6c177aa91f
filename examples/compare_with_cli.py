"""A first check: kinevar.run gives the files of kinevar-cli run, byte for byte, and its arrays
hold the files' columns.

    PYTHONPATH=build/release/python python3 examples/compare_with_cli.py [essai.toml]

Runs build/release/bin/kinevar-cli (or KINEVAR_CLI) beside the module, into a temporary folder.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

import kinevar

cli = os.environ.get("KINEVAR_CLI", os.path.join("build", "release", "bin", "kinevar-cli"))
source = sys.argv[1:2]
case = kinevar.Case.load(source[0]) if source else kinevar.Case.defaults()

with tempfile.TemporaryDirectory() as folder:
    python_base = os.path.join(folder, "python")
    cli_base = os.path.join(folder, "cli")
    r = kinevar.run(case)
    r.save(python_base)
    subprocess.run([cli, "run", *source, "-o", cli_base], check=True, capture_output=True)

    same = True
    for suffix in ("_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt", "_cas.toml"):
        with open(python_base + suffix, "rb") as a, open(cli_base + suffix, "rb") as b:
            equal = a.read() == b.read()
        same = same and equal
        print(f"{suffix:14} {'identique' if equal else 'DIFFÉRENT'}")

    # The displacement file: a time and eight values a row, 7 decimals.
    rows = []
    with open(cli_base + "_dep.txt", encoding="cp1252") as f:
        for line in f:
            try:
                rows.append([float(c) for c in line.split()])
            except ValueError:
                pass
    rows = np.array([row for row in rows if len(row) == 9])
    gap = np.max(np.abs(r.displacement - rows[:, 1:]))
    print(f"écart des déplacements au fichier : {gap:.1e} (le fichier arrondit à 5e-08)")
    print(f"K_v du run : {r.figures['kv']:.4f}")
sys.exit(0 if same else 1)
