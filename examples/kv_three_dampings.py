"""K_v against speed for three values of the mesh damping, on one chart.

    PYTHONPATH=build/release/python python3 examples/kv_three_dampings.py [essai.toml]

Draws kv_amortissement.png (matplotlib: apt install python3-matplotlib). KINEVAR_EXAMPLE_SPEEDS
sets the number of speeds (60 by default) for a quicker look.
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import kinevar

case = kinevar.Case.load(sys.argv[1]) if len(sys.argv) > 1 else kinevar.Case.defaults()
speeds = np.geomspace(300, 10000, int(os.environ.get("KINEVAR_EXAMPLE_SPEEDS", "60")))

# One sweep of three curves: the family shares its grid and its workers.
s = kinevar.sweep(case, speeds=speeds, direction="up", refine=False,
                  vary=("pinionDampingCoef", [0.05, 0.1, 0.2]),
                  progress=lambda f: print(f"\r{f:5.0%}", end="", flush=True))
print()

table = s.table
fig, ax = plt.subplots(figsize=(9, 5))
for zeta in np.unique(table["curve"]):
    rows = table["curve"] == zeta
    ax.plot(table["speed_rpm"][rows], table["kv"][rows], marker="o", markersize=3, label=f"ζ = {zeta}")
ax.set_xscale("log")
ax.set_xlabel("Vitesse du pignon [tr/min]")
ax.set_ylabel("Facteur dynamique K_v")
ax.set_title("K_v(n) pour trois amortissements d'engrènement")
ax.grid(True, which="both", alpha=0.3)
ax.legend()
fig.savefig("kv_amortissement.png", dpi=120, bbox_inches="tight")
for zeta in np.unique(table["curve"]):
    highest = max((p for p in s.peaks if p["curve"] == zeta), key=lambda p: p["kv"])
    print(f"ζ = {zeta} : K_v le plus haut {highest['kv']:.3f} à {highest['speed_rpm']:.0f} tr/min")
print("kv_amortissement.png")
